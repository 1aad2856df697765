// The popup window of the menu loop: it only paints; the loop owns the input.
#include "user/menu_layout.h"
#include "user/menu_paint.h"
#include "user/menu_state.h"
#include "user/menu_tracking.h"
#include "user/window.h"

#include <w16/gdi.h>

namespace w16 {

namespace {

constexpr const char* kPopupClass = "#32768";

LRESULT popupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        // BeginPaint and EndPaint run even when no tracker or menu is found, because they validate
        // the window; without them WM_PAINT would keep coming back.
        MenuTracker* t = menuState().tracker;
        Menu* m = t ? menuFromHandle(t->menuOfPopupWindow(hwnd)) : nullptr;
        if (dc && m) {
            MenuFontDC mdc(dc);
            // The size is worked out again at each paint rather than taken from the tracker.
            SIZE size = layoutPopup(*m, mdc);
            paintPopup(*m, mdc, size);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    // A click must not activate the popup, or its owner would lose the activation while the menu
    // is open.
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_NCHITTEST:
        return HTCLIENT;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

const char* menuPopupClass() {
    MenuState& s = menuState();
    // The flag in menuState() keeps the class from being added twice.
    if (!s.popupClass) {
        WNDCLASS wc{};
        wc.style = CS_GLOBALCLASS | CS_SAVEBITS;
        wc.lpfnWndProc = popupProc;
        wc.lpszClassName = kPopupClass;
        classRegistry().add(wc, true);
        s.popupClass = true;
    }
    return kPopupClass;
}

} // namespace w16
