// Scroll bars: geometry, the 3.1 drawing, window bars and controls, and tracking.
#include "controls/scroll_bar.h"

#include "controls/control_common.h"
#include "user/window.h"

#include <w16/controls.h>

#include <algorithm>
#include <unordered_map>

namespace w16 {

namespace {

// Parts of a bar under the pointer. drawScrollBar compares its pressed argument with these values,
// and kNone draws nothing as pressed.
enum Part { kNone = -1, kUp = 0, kDown = 1, kPageUp = 2, kPageDown = 3, kThumb = 4 };
constexpr UINT kRepeatTimer = 0xFE01;
// In milliseconds: a held arrow or page area sends at the press, again after 400, then about every
// 50 while the pointer stays on it.
constexpr UINT kFirstDelay = 400;
constexpr UINT kRepeatDelay = 50;

// The bars of windows by handle. A record remembers the window object it was made for,
// so a handle that comes back for a new window starts with fresh bars.
struct WindowBars {
    struct Entry {
        const void* window = nullptr;
        ScrollState horizontal, vertical;
    };
    std::unordered_map<HWND, Entry> bars;
};

// The style bits decide whether a window has the bar; its stored state remains when they are
// cleared.
bool hasBar(HWND hwnd, int bar) {
    auto st = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    return bar == SB_VERT ? (st & WS_VSCROLL) != 0 : (st & WS_HSCROLL) != 0;
}

ScrollState* controlScrollState(HWND hwnd) {
    return controlStates<ScrollState>().find(hwnd);
}

// Gives null for a window that is gone and for SB_BOTH, which has no single state. Ask again after
// sending or dispatching messages, since a handler may have destroyed the window.
ScrollState* stateFor(HWND hwnd, int bar) {
    if (!IsWindow(hwnd)) return nullptr;
    if (bar == SB_CTL) return controlScrollState(hwnd);
    if (bar == SB_HORZ || bar == SB_VERT) return windowScrollState(hwnd, bar);
    return nullptr;
}

// Draws at once and does not wait for the next WM_PAINT in the queue, so the bar keeps up with a
// held button.
void redrawBar(HWND hwnd, int bar) {
    if (!IsWindowVisible(hwnd)) return;
    if (bar == SB_CTL) {
        InvalidateRect(hwnd, nullptr, FALSE);
        UpdateWindow(hwnd);
    } else {
        paintWindowScrollBars(hwnd);
    }
}

// The order settles overlaps: at the ends of its travel the thumb covers one line of an arrow, and
// that line counts as the arrow. Without a thumb the shaft is no part at all.
Part partAt(const ScrollParts& p, bool vertical, POINT pt) {
    if (p.up.contains(pt.x, pt.y)) return kUp;
    if (p.down.contains(pt.x, pt.y)) return kDown;
    if (!p.thumb.isEmpty() && p.thumb.contains(pt.x, pt.y)) return kThumb;
    if (!p.shaft.contains(pt.x, pt.y)) return kNone;
    if (p.thumb.isEmpty()) return kNone;
    int at = vertical ? pt.y : pt.x, t = vertical ? p.thumb.top : p.thumb.left;
    return at < t ? kPageUp : kPageDown;
}

// Turns the leading edge of the thumb into a position; adding len / 2 rounds to the nearest. At 40
// of 84 pixels in a range of 0 to 10 this gives (400 + 42) / 84 = 5. Dragging past either end
// gives min or max.
int posFromThumb(const ScrollParts& p, bool vertical, const ScrollState& s, int thumbStart) {
    int len = vertical ? p.shaft.height() - p.thumb.height() : p.shaft.width() - p.thumb.width();
    int origin = vertical ? p.shaft.top : p.shaft.left;
    if (len <= 0 || s.max <= s.min) return s.min;
    int off = std::clamp(thumbStart - origin, 0, len);
    return s.min + (off * (s.max - s.min) + len / 2) / len;
}

struct Tracker {
    HWND barWindow; // the window that holds the bar and the capture
    HWND notify;    // who gets WM_xSCROLL
    HWND control;   // the control for SB_CTL, else 0
    int bar;
    bool vertical;
    Rect screenRect; // the bar on the screen
};

// The position goes in the low word of lParam and the control handle in the high word. Negative
// positions arrive as 16-bit values that the receiver must sign-extend, as the list box does.
void send(const Tracker& t, WORD code, int pos = 0) {
    UINT msg = t.vertical ? WM_VSCROLL : WM_HSCROLL;
    SendMessage(t.notify, msg, code, MAKELPARAM(static_cast<WORD>(pos), t.control));
}

// Meant for the arrows and page areas; kThumb would come out as SB_PAGEDOWN, so track does not ask
// for it.
WORD codeOf(Part p) {
    switch (p) {
    case kUp:
        return SB_LINEUP;
    case kDown:
        return SB_LINEDOWN;
    case kPageUp:
        return SB_PAGEUP;
    default:
        return SB_PAGEDOWN;
    }
}

// A window's own bar lies outside the client area and needs the window DC with window coordinates.
// A control fills its client area from 0, 0.
void drawTracked(const Tracker& t, const ScrollState& shown, int pressed) {
    HDC dc = t.bar == SB_CTL ? GetDC(t.barWindow) : GetWindowDC(t.barWindow);
    if (!dc) return;
    Rect local = t.bar == SB_CTL ? Rect{0, 0, t.screenRect.width(), t.screenRect.height()}
                                 : windowScrollRect(t.barWindow, t.bar);
    drawScrollBar(dc, local, t.vertical, shown, pressed);
    ReleaseDC(t.barWindow, dc);
}

// The messages track swallows, so that other windows do not react to mouse or keys while a bar is
// held.
bool isInput(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_KEYFIRST && m <= WM_KEYLAST) ||
           (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}

// Handles one press from start to finish in its own message loop. The stored position is not
// changed here: the owner receives the scroll codes and is expected to call SetScrollPos.
void track(const Tracker& t, POINT screen) {
    ScrollState* s = stateFor(t.barWindow, t.bar);
    if (!s) return;
    auto local = [&](POINT p) { return POINT{p.x - t.screenRect.left, p.y - t.screenRect.top}; };
    Rect box{0, 0, t.screenRect.width(), t.screenRect.height()};
    ScrollParts parts = scrollParts(box, t.vertical, *s);
    POINT lp = local(screen);
    Part part = partAt(parts, t.vertical, lp);
    if (part == kNone) return;
    // A disabled arrow also disables the page area on its side.
    if ((part == kUp || part == kPageUp) && (s->arrowsDisabled & ESB_DISABLE_LTUP)) return;
    if ((part == kDown || part == kPageDown) && (s->arrowsDisabled & ESB_DISABLE_RTDN)) return;
    // Where inside the thumb it was grabbed; subtracting this during the drag keeps the thumb from
    // jumping to the pointer.
    int grab = t.vertical ? lp.y - parts.thumb.top : lp.x - parts.thumb.left;
    int trackPos = s->pos;
    SetCapture(t.barWindow);
    if (part == kThumb) {
        drawTracked(t, *s, kThumb);
    } else {
        drawTracked(t, *s, part == kUp || part == kDown ? part : kNone);
        send(t, codeOf(part));
        SetTimer(t.barWindow, kRepeatTimer, kFirstDelay, nullptr);
    }
    POINT last = screen;
    MSG m;
    while (true) {
        if (!GetMessage(&m, 0, 0, 0)) {
            // GetMessage has consumed WM_QUIT, so it is posted again for the program's outer loop.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        // Without the capture the button's release may go elsewhere and the loop would miss it.
        if (GetCapture() != t.barWindow) break;
        if (m.message == WM_TIMER && m.hwnd == t.barWindow && m.wParam == kRepeatTimer) {
            // The last notification may have destroyed the window or moved the thumb, so state and
            // parts are worked out again.
            s = stateFor(t.barWindow, t.bar);
            if (!s) break;
            parts = scrollParts(box, t.vertical, *s);
            // Paging stops when the thumb reaches the pointer, because the spot then belongs to
            // another part.
            if (partAt(parts, t.vertical, local(last)) == part) send(t, codeOf(part));
            // Reusing the id replaces the long first delay with the short one.
            SetTimer(t.barWindow, kRepeatTimer, kRepeatDelay, nullptr);
            continue;
        }
        if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
            last = m.pt;
            if (part == kThumb) {
                s = stateFor(t.barWindow, t.bar);
                if (!s) break;
                POINT p = local(last);
                int start = (t.vertical ? p.y : p.x) - grab;
                int pos = posFromThumb(parts, t.vertical, *s, start);
                if (pos != trackPos) {
                    trackPos = pos;
                    // A copy shows the thumb where it is dragged, while the stored position waits
                    // for the owner.
                    ScrollState shown = *s;
                    shown.pos = pos;
                    drawTracked(t, shown, kThumb);
                    // A last change at the release is left to SB_THUMBPOSITION after the loop.
                    if (m.message == WM_MOUSEMOVE) send(t, SB_THUMBTRACK, pos);
                }
            }
            if (m.message == WM_LBUTTONUP) break;
            continue;
        }
        if (m.message == WM_KEYDOWN && m.wParam == VK_ESCAPE) break;
        // Painting and other timers go on while the bar is held.
        if (!isInput(m.message)) DispatchMessage(&m);
    }
    KillTimer(t.barWindow, kRepeatTimer);
    // Released before the closing notifications, so their handlers find the mouse free.
    if (GetCapture() == t.barWindow) ReleaseCapture();
    if (part == kThumb) send(t, SB_THUMBPOSITION, trackPos);
    send(t, SB_ENDSCROLL);
    // Draws from the stored state: the pressed look goes, and a dragged thumb falls back if the
    // owner set no new position.
    if (IsWindow(t.barWindow)) redrawBar(t.barWindow, t.bar);
}

} // namespace

// Drawing and hit testing both take their geometry from here, so they agree on where each part
// lies. The parts are in the same coordinates as r.
ScrollParts scrollParts(const Rect& r, bool vertical, const ScrollState& s) {
    ScrollParts p;
    int len = vertical ? r.height() : r.width();
    int thick = vertical ? r.width() : r.height();
    // A short bar shares its length between the arrows: 20 long and 16 thick gives two arrows of
    // 10.
    int arrow = std::min(thick, len / 2);
    if (vertical) {
        p.up = {r.left, r.top, r.right, r.top + arrow};
        p.down = {r.left, r.bottom - arrow, r.right, r.bottom};
        p.shaft = {r.left, p.up.bottom, r.right, p.down.top};
    } else {
        p.up = {r.left, r.top, r.left + arrow, r.bottom};
        p.down = {r.right - arrow, r.top, r.right, r.bottom};
        p.shaft = {p.up.right, r.top, p.down.left, r.bottom};
    }
    int shaftLen = vertical ? p.shaft.height() : p.shaft.width();
    // The 3.1 thumb is a square; the two lines it shares with the arrows overlap.
    int thumb = thick;
    // The thumb stays empty when there is nothing to scroll, the shaft is too short or both arrows
    // are off; callers test isEmpty.
    if (s.max <= s.min || shaftLen + 2 < thumb || s.arrowsDisabled == ESB_DISABLE_BOTH) return p;
    // A vertical bar 16 wide and 132 high has its shaft from 16 to 116 and a room of 86. In a
    // range of 0 to 100, position 50 puts the thumb at 16 - 1 + 43 = 58, and position 100 at 101,
    // ending one line into the lower arrow.
    int room = shaftLen + 2 - thumb;
    int at = static_cast<int>(static_cast<long long>(std::clamp(s.pos, s.min, s.max) - s.min) *
                              room / (s.max - s.min));
    if (vertical)
        p.thumb = {r.left, p.shaft.top - 1 + at, r.right, p.shaft.top - 1 + at + thumb};
    else
        p.thumb = {p.shaft.left - 1 + at, r.top, p.shaft.left - 1 + at + thumb, r.bottom};
    return p;
}

// Paints from back to front. The thumb comes last because it overlaps an arrow by a line at each
// end of its travel.
void drawScrollBar(HDC dc, const Rect& r, bool vertical, const ScrollState& s, int pressed) {
    if (r.isEmpty()) return;
    ScrollParts p = scrollParts(r, vertical, s);
    fillRect(dc, p.shaft, GetSysColor(COLOR_SCROLLBAR));
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    if (vertical) {
        fillRect(dc, {p.shaft.left, p.shaft.top, p.shaft.left + 1, p.shaft.bottom}, frame);
        fillRect(dc, {p.shaft.right - 1, p.shaft.top, p.shaft.right, p.shaft.bottom}, frame);
    } else {
        fillRect(dc, {p.shaft.left, p.shaft.top, p.shaft.right, p.shaft.top + 1}, frame);
        fillRect(dc, {p.shaft.left, p.shaft.bottom - 1, p.shaft.right, p.shaft.bottom}, frame);
    }
    auto arrowState = [&](UINT disableBit) {
        // An empty range shows both arrows as disabled even when no flag is set.
        return !(s.arrowsDisabled & disableBit) && s.max > s.min ? Enablement::Enabled
                                                                 : Enablement::Disabled;
    };
    auto faceOf = [&](auto part) { return pressed == part ? Face::Pushed : Face::Raised; };
    drawArrowButton(dc, p.up, vertical ? Arrow::Up : Arrow::Left, faceOf(kUp),
                    arrowState(ESB_DISABLE_LTUP));
    drawArrowButton(dc, p.down, vertical ? Arrow::Down : Arrow::Right, faceOf(kDown),
                    arrowState(ESB_DISABLE_RTDN));
    if (!p.thumb.isEmpty()) {
        frameRect(dc, p.thumb, frame);
        Rect in{p.thumb.left + 1, p.thumb.top + 1, p.thumb.right - 1, p.thumb.bottom - 1};
        fillRect(dc, in, GetSysColor(COLOR_BTNFACE));
        COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), sh = GetSysColor(COLOR_BTNSHADOW);
        fillRect(dc, {in.left, in.top, in.right - 1, in.top + 1}, hi);
        fillRect(dc, {in.left, in.top, in.left + 1, in.bottom - 1}, hi);
        // The two-pixel shadow goes over the ends of the one-pixel highlight.
        fillRect(dc, {in.left, in.bottom - 2, in.right, in.bottom}, sh);
        fillRect(dc, {in.right - 2, in.top, in.right, in.bottom}, sh);
    }
}

ScrollState* windowScrollState(HWND hwnd, int bar) {
    if (!IsWindow(hwnd) || (bar != SB_HORZ && bar != SB_VERT)) return nullptr;
    auto& bars = Instance::the<WindowBars>().bars;
    // This happens before the lookup, so it cannot remove the record that is about to be returned.
    if (bars.size() > 1024) {
        // Records of windows that are gone go now and then, so the table stays small.
        std::erase_if(
            bars, [](const auto& kv) { return windowFromHandle(kv.first) != kv.second.window; });
    }
    // Creates the record on first use. Pointers into the map survive its growth, but not the
    // removal of their record.
    WindowBars::Entry& e = bars[hwnd];
    const void* window = windowFromHandle(hwnd);
    if (e.window != window) e = {window, {}, {}};
    return bar == SB_VERT ? &e.vertical : &e.horizontal;
}

// The result is relative to the window's top left corner, as a window DC needs it, and empty when
// the window lacks that bar.
Rect windowScrollRect(HWND hwnd, int bar) {
    if (!hasBar(hwnd, bar)) return {};
    RECT w, c;
    GetWindowRect(hwnd, &w);
    GetClientRect(hwnd, &c);
    POINT o{0, 0};
    ClientToScreen(hwnd, &o);
    Rect client = Rect(c).translated(o.x - w.left, o.y - w.top);
    // A client area set in from the left means there is a border, and the bar shares its line. For
    // a client area from 1, 1 to 184, 101 and a 17-pixel bar, the vertical one runs from 183, 0 to
    // 200, 102.
    int overlap = (client.left > 0) ? 1 : 0;
    if (bar == SB_VERT)
        return {client.right - overlap, client.top - overlap,
                client.right + GetSystemMetrics(SM_CXVSCROLL) - overlap, client.bottom + overlap};
    return {client.left - overlap, client.bottom - overlap, client.right + overlap,
            client.bottom + GetSystemMetrics(SM_CYHSCROLL) - overlap};
}

void paintWindowScrollBars(HWND hwnd) {
    if (!IsWindowVisible(hwnd) || IsIconic(hwnd)) return;
    bool v = hasBar(hwnd, SB_VERT), h = hasBar(hwnd, SB_HORZ);
    if (!v && !h) return;
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    if (v)
        drawScrollBar(dc, windowScrollRect(hwnd, SB_VERT), true, *windowScrollState(hwnd, SB_VERT),
                      kNone);
    if (h)
        drawScrollBar(dc, windowScrollRect(hwnd, SB_HORZ), false, *windowScrollState(hwnd, SB_HORZ),
                      kNone);
    ReleaseDC(hwnd, dc);
}

// False means the hit was not on a bar and the caller should go on with its own handling. True
// comes back after the whole tracking has ended.
bool trackWindowScrollBar(HWND hwnd, WPARAM hit, POINT screen) {
    auto code = static_cast<LRESULT>(hit);
    if (code != HTVSCROLL && code != HTHSCROLL) return false;
    int bar = code == HTVSCROLL ? SB_VERT : SB_HORZ;
    Rect r = windowScrollRect(hwnd, bar);
    if (r.isEmpty()) return false;
    RECT w;
    GetWindowRect(hwnd, &w);
    Tracker t{hwnd, hwnd, 0, bar, bar == SB_VERT, r.translated(w.left, w.top)};
    track(t, screen);
    return true;
}

LRESULT scrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Keeps the state alive if the parent's handler destroys the control during a notification.
    std::shared_ptr<ScrollState> held = controlStates<ScrollState>().hold(hwnd);
    ScrollState* s = held.get();
    auto vertical = [&] { return (GetWindowLong(hwnd, GWL_STYLE) & SBS_VERT) != 0; };
    switch (msg) {
    case WM_CREATE: {
        ScrollState& n = controlStates<ScrollState>().make(hwnd);
        // The bars of a window start from the ScrollState defaults instead.
        n.max = 0;
        return 0;
    }
    case WM_NCDESTROY:
        controlStates<ScrollState>().drop(hwnd);
        break;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (dc && s) {
            RECT c;
            GetClientRect(hwnd, &c);
            controlColors(hwnd, dc, CTLCOLOR_SCROLLBAR);
            // A disabled control is drawn from a copy, so its own arrow flags are still there when
            // it is enabled again.
            ScrollState shown = *s;
            if (!IsWindowEnabled(hwnd)) shown.arrowsDisabled = ESB_DISABLE_BOTH;
            drawScrollBar(dc, Rect(c), vertical(), shown, kNone);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_ENABLE:
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    // A quick second press arrives as a double click and has to scroll like the first.
    case WM_LBUTTONDBLCLK: {
        if (!s) return 0;
        if (GetWindowLong(hwnd, GWL_STYLE) & WS_TABSTOP) SetFocus(hwnd);
        RECT c;
        GetClientRect(hwnd, &c);
        POINT o{0, 0};
        ClientToScreen(hwnd, &o);
        Tracker t{hwnd, GetParent(hwnd), hwnd, SB_CTL, vertical(), Rect(c).translated(o.x, o.y)};
        // track compares this with MSG::pt, which is in screen coordinates.
        POINT pt{GET_X_LPARAM(lParam) + o.x, GET_Y_LPARAM(lParam) + o.y};
        track(t, pt);
        return 0;
    }
    case WM_KEYDOWN: {
        if (!s) return 0;
        // No rectangle is needed, since send uses just the direction and the two handles.
        Tracker t{hwnd, GetParent(hwnd), hwnd, SB_CTL, vertical(), {}};
        WORD code;
        switch (wParam) {
        case VK_UP:
        case VK_LEFT:
            code = SB_LINEUP;
            break;
        case VK_DOWN:
        case VK_RIGHT:
            code = SB_LINEDOWN;
            break;
        case VK_PRIOR:
            code = SB_PAGEUP;
            break;
        case VK_NEXT:
            code = SB_PAGEDOWN;
            break;
        case VK_HOME:
            code = SB_TOP;
            break;
        case VK_END:
            code = SB_BOTTOM;
            break;
        default:
            return 0;
        }
        // As with the mouse, the position stays put until the parent sets it.
        send(t, code);
        send(t, SB_ENDSCROLL);
        return 0;
    }
    case SBM_SETPOS:
        // Sign extension keeps positions below 0 intact in a 16-bit parameter.
        return SetScrollPos(hwnd, SB_CTL, static_cast<std::int16_t>(wParam),
                            static_cast<BOOL>(lParam));
    case SBM_GETPOS:
        return GetScrollPos(hwnd, SB_CTL);
    case SBM_SETRANGE:
        SetScrollRange(hwnd, SB_CTL, static_cast<std::int16_t>(LOWORD(lParam)),
                       static_cast<std::int16_t>(HIWORD(lParam)), wParam);
        return 0;
    case SBM_GETRANGE: {
        int lo = 0, hi = 0;
        GetScrollRange(hwnd, SB_CTL, &lo, &hi);
        return MAKELRESULT(static_cast<WORD>(lo), static_cast<WORD>(hi));
    }
    case SBM_ENABLE_ARROWS:
        return EnableScrollBar(hwnd, SB_CTL, wParam);
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace w16

using namespace w16;

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    ScrollState* s = stateFor(hwnd, bar);
    if (!s) return 0;
    int old = s->pos;
    // std::clamp requires min <= max, hence the test before it.
    s->pos = s->max >= s->min ? std::clamp(pos, s->min, s->max) : s->min;
    if (redraw && s->pos != old) redrawBar(hwnd, bar);
    return old;
}

int GetScrollPos(HWND hwnd, int bar) {
    ScrollState* s = stateFor(hwnd, bar);
    return s ? s->pos : 0;
}

void SetScrollRange(HWND hwnd, int bar, int lo, int hi, BOOL redraw) {
    ScrollState* s = stateFor(hwnd, bar);
    if (!s) return;
    // The range is kept within the 16-bit span the messages can carry.
    lo = std::clamp(lo, -32768, 32767);
    hi = std::clamp(hi, -32768, 32767);
    // The state is complete before the bar is shown or hidden, because the frame change can call
    // back into code that reads it.
    s->min = lo;
    // A reversed range such as 5 to 2 is stored as 5 to 5.
    s->max = std::max(lo, hi);
    s->pos = std::clamp(s->pos, s->min, s->max);
    // ShowScrollBar invalidates the window itself, so redraw plays no part on this path.
    if (bar != SB_CTL && lo == hi && hasBar(hwnd, bar)) {
        ShowScrollBar(hwnd, bar, FALSE);
        return;
    }
    if (bar != SB_CTL && lo != hi && !hasBar(hwnd, bar)) {
        ShowScrollBar(hwnd, bar, TRUE);
        return;
    }
    if (redraw) redrawBar(hwnd, bar);
}

void GetScrollRange(HWND hwnd, int bar, int* lo, int* hi) {
    ScrollState* s = stateFor(hwnd, bar);
    // A hidden window bar answers 0 to 0 although its range is still stored; updateScroll in the
    // list box relies on that.
    bool present = s && (bar == SB_CTL || hasBar(hwnd, bar));
    if (lo) *lo = present ? s->min : 0;
    if (hi) *hi = present ? s->max : 0;
}

void ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    if (!IsWindow(hwnd)) return;
    if (bar == SB_CTL) {
        ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
        return;
    }
    DWORD bits = bar == SB_VERT   ? WS_VSCROLL
                 : bar == SB_HORZ ? WS_HSCROLL
                 : bar == SB_BOTH ? WS_VSCROLL | WS_HSCROLL
                                  : 0;
    if (!bits) return;
    auto st = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    DWORD ns = show ? (st | bits) : (st & ~bits);
    // Ends here when the bar is already as asked, which saves a frame change and a full repaint.
    if (ns == st) return;
    SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG_PTR>(ns));
    // SWP_FRAMECHANGED makes the window work out its client area again; the new style bits alone
    // would not move it.
    SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// The new flags replace the old ones. TRUE means at least one bar changed, so repeating a call
// gives FALSE.
BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows) {
    if (!IsWindow(hwnd)) return FALSE;
    bool changed = false;
    auto apply = [&](int b) {
        if (ScrollState* s = stateFor(hwnd, b); s && s->arrowsDisabled != arrows) {
            s->arrowsDisabled = arrows;
            changed = true;
            redrawBar(hwnd, b);
        }
    };
    // stateFor knows no SB_BOTH, so the two bars are handled one by one.
    if (bar == SB_BOTH) {
        apply(SB_HORZ);
        apply(SB_VERT);
    } else {
        apply(bar);
    }
    return changed ? TRUE : FALSE;
}
