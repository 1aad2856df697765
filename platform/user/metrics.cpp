// System metrics of the 3.1 look on the virtual screen, and the beep.
#include "user/host_services.h"
#include "user/input.h"
#include "user/user_state.h"

#include <w16/user.h>

using namespace w16;

// Apart from the screen and full-screen sizes, every answer is a fixed pixel count or flag, and an
// index with no case gives 0. The frame code takes its layout from these values for painting, hit
// testing and client rectangles alike, so a change here moves all three together.
int GetSystemMetrics(int index) {
    SIZE s = host::screenSize();
    switch (index) {
    case SM_CXSCREEN:
        return s.cx;
    case SM_CYSCREEN:
        return s.cy;
    case SM_CXVSCROLL:
        return 17;
    case SM_CYHSCROLL:
        return 17;
    case SM_CYCAPTION:
        return 20;
    case SM_CXBORDER:
        return 1;
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
        return 4;
    case SM_CYDLGFRAME:
        return 4;
    case SM_CYVTHUMB:
        return 17;
    case SM_CXHTHUMB:
        return 17;
    case SM_CXICON:
        return 32;
    case SM_CYICON:
        return 32;
    case SM_CXCURSOR:
        return 32;
    case SM_CYCURSOR:
        return 32;
    case SM_CYMENU:
        return 18;
    case SM_CXFULLSCREEN:
        return s.cx;
    case SM_CYFULLSCREEN:
        // The 20 is the SM_CYCAPTION value written out, so the two have to change together; a
        // screen 480 high gives 460.
        return s.cy - 20;
    case SM_CYKANJIWINDOW:
        return 0;
    case SM_MOUSEPRESENT:
        return 1;
    case SM_CYVSCROLL:
        return 17;
    case SM_CXHSCROLL:
        return 17;
    case SM_DEBUG:
        return 0;
    case SM_SWAPBUTTON:
        return 0;
    case SM_CXMIN:
        return 100;
    case SM_CYMIN:
        return 27;
    case SM_CXSIZE:
        return 18;
    case SM_CYSIZE:
        return 18;
    // The four pixels are painted as an outer line, a band of two and an inner line.
    case SM_CXFRAME:
        return 4;
    case SM_CYFRAME:
        return 4;
    case SM_CXMINTRACK:
        return 100;
    case SM_CYMINTRACK:
        return 27;
    case SM_CXDOUBLECLK:
        return 4;
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXICONSPACING:
        return 72;
    case SM_CYICONSPACING:
        return 72;
    case SM_MENUDROPALIGNMENT:
        return 0;
    case SM_PENWINDOWS:
        return 0;
    case SM_DBCSENABLED:
        return 0;
    case SM_CMETRICS:
        // The constant is itself the number of metrics, so it is returned as the answer.
        return SM_CMETRICS;
    }
    return 0;
}

UINT GetDoubleClickTime() {
    return inputState().doubleClickTime;
}

void SetDoubleClickTime(UINT ms) {
    // Zero brings back the default of 500 ms.
    inputState().doubleClickTime = ms ? ms : 500;
}

BOOL MessageBeep(UINT) {
    userState().backend().beep();
    return TRUE;
}
