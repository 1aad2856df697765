// The static control: text (left, centred, right, simple), filled rectangles, frames and
// icons. '&' marks a mnemonic unless SS_NOPREFIX; the dialog manager moves the focus on.
#include "controls/control_common.h"
#include "controls/control_messages.h"

#include "controls/icon_resource.h"

#include <cstdlib>
#include <string>

namespace w16 {

namespace {

// Paints a static control and answers its messages. staticProc makes one state per window at
// WM_NCCREATE, holds it for the length of each later message and drops it at WM_NCDESTROY. The
// state keeps just the font and icon handles: style and text are read from the window again on
// each paint, so a change there needs only an invalidation. For SS_ICON the window text names an
// icon resource, which is why creation and WM_SETTEXT both load an icon and fit the window to it.
struct Static {
    HFONT font = 0;
    HICON icon = 0;
};

DWORD kindOf(HWND hwnd) {
    return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & SS_TYPEMASK;
}

// Takes the resource name from the window text; empty text gives 0. A leading '#' means a number:
// "#32" parses to 32 and becomes an integer resource, while "#0" and "#70000" fall outside the
// 16-bit ids and give 0.
HICON loadIconFor(HWND hwnd) {
    char text[256] = {};
    GetWindowText(hwnd, text, sizeof text);
    if (!text[0]) return 0;
    auto inst = static_cast<HINSTANCE>(GetWindowWord(hwnd, GWW_HINSTANCE));
    if (text[0] == '#') {
        long id = std::strtol(text + 1, nullptr, 10);
        if (id > 0 && id < 65536) return loadIconResource(inst, MAKEINTRESOURCE(id));
        return 0;
    }
    return loadIconResource(inst, text);
}

void paintText(HWND hwnd, HDC dc, const Static& s, DWORD style, const RECT& c) {
    HBRUSH brush = controlColors(hwnd, dc, CTLCOLOR_STATIC);
    DWORD kind = style & SS_TYPEMASK;
    FillRect(dc, &c, brush);
    char buf[1024];
    int n = GetWindowText(hwnd, buf, sizeof buf);
    HGDIOBJ old = SelectObject(dc, controlFont(s.font));
    SetBkMode(dc, TRANSPARENT);
    // Must follow controlColors, where the parent can choose a text colour; set afterwards, the
    // gray wins on a disabled control.
    if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    UINT fmt = DT_EXPANDTABS;
    if (kind == SS_CENTER)
        fmt |= DT_CENTER | DT_WORDBREAK;
    else if (kind == SS_RIGHT)
        fmt |= DT_RIGHT | DT_WORDBREAK;
    else if (kind == SS_LEFT)
        fmt |= DT_WORDBREAK;
    else
        fmt |= DT_SINGLELINE; // SS_SIMPLE, SS_LEFTNOWORDWRAP
    if (style & SS_NOPREFIX) fmt |= DT_NOPREFIX;
    RECT r = c;
    DrawText(dc, buf, n, &r, fmt);
    if (old) SelectObject(dc, old);
}

void paint(HWND hwnd, Static& s) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT c;
    GetClientRect(hwnd, &c);
    auto style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    Rect r(c);
    switch (style & SS_TYPEMASK) {
    case SS_BLACKRECT:
        fillRect(dc, r, GetSysColor(COLOR_WINDOWFRAME));
        break;
    case SS_GRAYRECT:
        fillRect(dc, r, GetSysColor(COLOR_BACKGROUND));
        break;
    case SS_WHITERECT:
        fillRect(dc, r, GetSysColor(COLOR_WINDOW));
        break;
    case SS_BLACKFRAME:
        frameRect(dc, r, GetSysColor(COLOR_WINDOWFRAME));
        break;
    case SS_GRAYFRAME:
        frameRect(dc, r, GetSysColor(COLOR_BACKGROUND));
        break;
    case SS_WHITEFRAME:
        frameRect(dc, r, GetSysColor(COLOR_WINDOW));
        break;
    case SS_ICON: {
        HBRUSH brush = controlColors(hwnd, dc, CTLCOLOR_STATIC);
        FillRect(dc, &c, brush);
        if (s.icon) DrawIcon(dc, 0, 0, s.icon);
        break;
    }
    // Draws nothing but still passes through BeginPaint and EndPaint, which validate the update
    // region; otherwise WM_PAINT would keep coming.
    case SS_USERITEM:
        break;
    default:
        paintText(hwnd, dc, s, style, c);
        break;
    }
    EndPaint(hwnd, &ps);
}

void fitIcon(HWND hwnd) {
    SetWindowPos(hwnd, 0, 0, 0, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

LRESULT staticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        controlStates<Static>().make(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    // The shared_ptr keeps the state alive until this message returns, even if a nested
    // WM_NCDESTROY drops it meanwhile. A window without a state gets default handling.
    std::shared_ptr<Static> s = controlStates<Static>().hold(hwnd);
    if (!s) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CREATE:
        if (kindOf(hwnd) == SS_ICON) {
            s->icon = loadIconFor(hwnd);
            if (s->icon) fitIcon(hwnd);
        }
        return 0;
    case WM_NCDESTROY:
        controlStates<Static>().drop(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_PAINT:
        paint(hwnd, *s);
        return 0;
    // Claims the background is erased so that it is not painted twice: the text and icon kinds
    // fill their whole client area in WM_PAINT.
    case WM_ERASEBKGND:
        return 1;
    case WM_SETTEXT: {
        // The default handler has to store the new text first, because loadIconFor reads it back
        // from the window.
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        if (kindOf(hwnd) == SS_ICON) {
            s->icon = loadIconFor(hwnd);
            if (s->icon) fitIcon(hwnd);
        }
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SETFONT:
        s->font = static_cast<HFONT>(wParam);
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return s->font;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case STM_SETICON: {
        HICON old = s->icon;
        s->icon = static_cast<HICON>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case STM_GETICON:
        return s->icon;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace w16
