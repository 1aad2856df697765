// DefWindowProc: the platform's default answer to every message it owns.
#include "kernel/instance.h"
#include "user/activation.h"
#include "user/assembly.h"
#include "user/cursor.h"
#include "user/menu_tracking.h"
#include "user/move_size.h"
#include "user/nonclient.h"
#include "user/painting.h"
#include "user/user_state.h"
#include "user/window.h"

#include <w16/gdi.h>

#include <algorithm>
#include <cstring>

namespace w16 {

namespace {

// Supplies the default behaviour for messages that a window procedure passes on. DefWindowProc
// finds the window record, offers the message to the menu code, and then answers by message
// number, with helpers for the longer cases. Mouse presses on the frame become WM_SYSCOMMAND
// messages sent to a window, so its own procedure can see the command before onSysCommand carries
// it out. Text, the active-frame flag and the redraw flag live in the shared Window record,
// without which DefWindowProc answers 0.
void eraseBackground(HWND hwnd, HDC dc, LRESULT& result) {
    Window* w = windowFromHandle(hwnd);
    HBRUSH b = w ? w->cls->background : 0;
    result = 0;
    if (!b) return;
    RECT clip;
    if (GetClipBox(dc, &clip) == 0) return; // ERROR
    // Small values are colour numbers, not brush handles: COLOR_WINDOW is 5, so a class background
    // of 6 paints with GetSysColor(5). Zero has already returned with result 0, which tells the
    // sender that nothing was erased.
    if (b <= COLOR_ENDCOLORS + 1) {
        // A system colour + 1 stands for that colour's brush.
        HBRUSH sys = CreateSolidBrush(GetSysColor(b - 1));
        FillRect(dc, &clip, sys);
        DeleteObject(sys);
    } else {
        FillRect(dc, &clip, b);
    }
    result = 1;
}

LRESULT setCursorFor(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return FALSE;
    // Hit codes are signed 16-bit numbers: HTERROR arrives as 0xFFFE and must become -2 to match
    // its case.
    auto hit = static_cast<std::int16_t>(LOWORD(lParam));
    UINT mouse = HIWORD(lParam);
    if (isChildStyle(*w) && w->parent)
        if (SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    CursorState& cs = cursorState();
    auto pick = [&](WORD id) { SetCursor(cs.standard(id)); };
    switch (hit) {
    case HTERROR:
        if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN || mouse == WM_MBUTTONDOWN)
            MessageBeep(0);
        pick(32512);
        return TRUE;
    case HTCLIENT:
        // A class without a cursor leaves the current one alone and answers FALSE, so the program
        // can set its own; the desktop window is the exception.
        if (w->cls->cursor)
            SetCursor(w->cls->cursor);
        else if (w == windowFromHandle(desktopHandle()))
            pick(32512);
        else
            return FALSE;
        return TRUE;
    case HTLEFT:
    case HTRIGHT:
        pick(32644);
        return TRUE;
    case HTTOP:
    case HTBOTTOM:
        pick(32645);
        return TRUE;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
        pick(32642);
        return TRUE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        pick(32643);
        return TRUE;
    }
    pick(32512);
    return TRUE;
}

void onNcButtonDown(HWND hwnd, WPARAM hit) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return;
    HWND top = topLevelOf(hwnd);
    switch (static_cast<LRESULT>(hit)) {
    case HTCAPTION:
        SendMessage(top, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
        return;
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
        // The eight border codes run on from HTLEFT, so the low digit becomes 1 to 8:
        // HTBOTTOMRIGHT is 17, 17 - 10 + 1 = 8, and the command is 0xF008.
        SendMessage(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(SC_SIZE + (hit - HTLEFT + 1)), 0);
        return;
    case HTMINBUTTON:
        if (trackCaptionButton(hwnd, HTMINBUTTON)) SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return;
    case HTMAXBUTTON:
        if (trackCaptionButton(hwnd, HTMAXBUTTON))
            SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, 0);
        return;
    case HTSYSMENU:
        SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU | HTSYSMENU, 0);
        return;
    }
}

LRESULT onSysCommand(HWND hwnd, WPARAM cmd) {
    // The low four bits carry the edge or hit code, so they are masked off to choose the case:
    // 0xF008 becomes 0xF000, SC_SIZE. trackMoveSize gets the unmasked value, which still holds the
    // edge.
    switch (cmd & 0xFFF0) {
    case SC_MOVE:
    case SC_SIZE:
        trackMoveSize(hwnd, cmd);
        return 0;
    case SC_MINIMIZE:
        ShowWindow(hwnd, SW_MINIMIZE);
        return 0;
    case SC_MAXIMIZE:
        ShowWindow(hwnd, SW_SHOWMAXIMIZED);
        return 0;
    case SC_RESTORE:
        ShowWindow(hwnd, SW_RESTORE);
        return 0;
    case SC_CLOSE:
        // Closing goes through WM_CLOSE, which lets the window's procedure refuse; DefWindowProc
        // destroys the window if the message is passed on to it.
        SendMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    }
    return 0;
}

// The limit counts the ending zero: with max 4, "Hello" gives "Hel" plus the zero and the answer
// 3. A max of 0 must return early, since max - 1 would wrap to a huge count.
LRESULT copyText(const Window& w, WPARAM max, LPARAM lParam) {
    auto* buf = reinterpret_cast<char*>(lParam);
    if (!buf || max == 0) return 0;
    std::size_t n = std::min<std::size_t>(w.text.size(), max - 1);
    std::memcpy(buf, w.text.data(), n);
    buf[n] = 0;
    return static_cast<LRESULT>(n);
}

} // namespace

LRESULT desktopProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The whole desktop counts as client area, so no frame hit test is done for it.
    if (msg == WM_NCHITTEST) return HTCLIENT;
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace w16

using namespace w16;

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return 0;
    // Menus come first: when they take the message, r already holds the answer and the switch
    // below must not act on it too.
    if (LRESULT r = 0; menuDefaultHandling(hwnd, msg, wParam, lParam, r)) return r;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
        if (cs && cs->lpszName) w->text = cs->lpszName;
        return TRUE;
    }
    case WM_NCCALCSIZE: {
        auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
        if (p) p->rgrc[0] = defaultClientRect(hwnd, Rect(p->rgrc[0])).toRECT();
        return 0;
    }
    case WM_NCHITTEST:
        return defaultHitTest(hwnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT:
        paintNonClient(hwnd);
        return 0;
    case WM_NCACTIVATE:
        w->ncActive = wParam != 0;
        if (reallyVisible(hwnd)) paintNonClient(hwnd);
        return TRUE;
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        if (hasCaption(w->style) || w->show == ShowState::Minimized) {
            if (reallyVisible(hwnd)) paintNonClient(hwnd);
        }
        return TRUE;
    case WM_GETTEXT:
        return copyText(*w, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Even with nothing drawn, the BeginPaint and EndPaint pair validates the update region;
        // without it WM_PAINT would keep coming.
        if (BeginPaint(hwnd, &ps)) EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: {
        LRESULT r = 0;
        eraseBackground(hwnd, static_cast<HDC>(wParam), r);
        return r;
    }
    case WM_ICONERASEBKGND:
        return 0;
    case WM_SETCURSOR:
        return setCursorFor(hwnd, wParam, lParam);
    case WM_MOUSEACTIVATE:
        if (isChildStyle(*w) && w->parent) {
            LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_ACTIVATE:
        // Activated again, the window gives the focus back to the control that had it.
        if (LOWORD(wParam) != WA_INACTIVE && w->show != ShowState::Minimized) {
            HWND back = focusToRestore(hwnd);
            SetFocus(back ? back : hwnd);
        }
        return 0;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN:
        return TRUE;
    case WM_SYSCOMMAND:
        return onSysCommand(hwnd, wParam);
    case WM_NCLBUTTONDOWN: {
        // The scroll-bar hook may be null. When set, it sees the press first, and a true result
        // means the press is used up.
        auto track = userAssembly().trackWindowScrollBar;
        if (track && track(hwnd, wParam, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
            return 0;
        onNcButtonDown(hwnd, wParam);
        return 0;
    }
    case WM_NCLBUTTONDBLCLK:
        // Tested first because a double click on the frame of a minimized window restores it,
        // whatever the hit code says.
        if (w->show == ShowState::Minimized) {
            SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
        } else if (static_cast<LRESULT>(wParam) == HTCAPTION && (w->style & WS_MAXIMIZEBOX)) {
            SendMessage(hwnd, WM_SYSCOMMAND, IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE, 0);
        } else if (static_cast<LRESULT>(wParam) == HTSYSMENU) {
            SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
        } else if (static_cast<LRESULT>(wParam) == HTMINBUTTON ||
                   static_cast<LRESULT>(wParam) == HTMAXBUTTON) {
            // A quick second press on a caption button is just another press.
            onNcButtonDown(hwnd, wParam);
        }
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 29 of lParam is set while Alt is down. The close is posted, not sent, so this key
        // message finishes before the window can go away.
        if (wParam == VK_F4 && (lParam & (1 << 29))) {
            HWND top = topLevelOf(hwnd);
            if (Window* t = windowFromHandle(top);
                t && (t->style & WS_SYSMENU || hasCaption(t->style)))
                PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_WINDOWPOSCHANGED: {
        auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!wp) return 0;
        // A changed frame can shift or resize the client area even when the window itself stays
        // put, so it forces WM_MOVE and WM_SIZE unless the client flags rule them out.
        const bool frameChanged = (wp->flags & SWP_FRAMECHANGED) != 0;
        if (!(wp->flags & kSwpNoClientMove) && (!(wp->flags & SWP_NOMOVE) || frameChanged))
            SendMessage(
                hwnd, WM_MOVE, 0,
                MAKELPARAM(static_cast<WORD>(w->client.left), static_cast<WORD>(w->client.top)));
        // The WM_MOVE handler may have destroyed the window, so the record is looked up again
        // before it is read.
        w = windowFromHandle(hwnd);
        if (w && !(wp->flags & kSwpNoClientSize) && (!(wp->flags & SWP_NOSIZE) || frameChanged)) {
            WPARAM kind = w->show == ShowState::Minimized   ? SIZE_MINIMIZED
                          : w->show == ShowState::Maximized ? SIZE_MAXIMIZED
                                                            : SIZE_RESTORED;
            SendMessage(hwnd, WM_SIZE, kind,
                        MAKELPARAM(static_cast<WORD>(w->client.width()),
                                   static_cast<WORD>(w->client.height())));
        }
        return 0;
    }
    case WM_CANCELMODE:
        if (GetCapture() == hwnd) ReleaseCapture();
        return 0;
    case WM_SETREDRAW:
        w->redrawOff = wParam == 0;
        return 0;
    case WM_CTLCOLOR: {
        auto dc = static_cast<HDC>(wParam);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return GetStockObject(WHITE_BRUSH);
    }
    }
    return 0;
}
