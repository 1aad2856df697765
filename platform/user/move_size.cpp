/*
 * Runs the modal loops that take over after a press on a frame, a caption or a caption button.
 * Each loop captures the mouse and pulls messages itself: input steers the tracking, and
 * everything else is dispatched so that painting and timers go on. A dispatched message may
 * destroy the window, so its handle is looked up again afterwards. A quit message ends the loop
 * and is posted again for the loop outside. Moving and sizing change only an inverted outline
 * until the end, when one SetWindowPos call applies the result.
 */
#include "user/move_size.h"

#include "user/input.h"
#include "user/nonclient.h"
#include "user/user_state.h"
#include "user/window.h"

#include <w16/gdi.h>

#include <algorithm>

namespace w16 {

namespace {

// These values are compared with the low four bits of the size command, so their order is fixed; 0
// is left free for the keyboard.
enum Edge : int { Left = 1, Right, Top, TopLeft, TopRight, Bottom, BottomLeft, BottomRight };

// Inverts a frame of the given thickness on the whole screen; twice removes it.
void invertOutline(const Rect& r, int t) {
    HDC dc = GetDC(0);
    if (!dc) return;
    PatBlt(dc, r.left, r.top, r.width(), t, DSTINVERT);
    PatBlt(dc, r.left, r.bottom - t, r.width(), t, DSTINVERT);
    // The sides leave out the corners, which a second inversion would restore. At a height of 100
    // and thickness 3 they are 94 high.
    PatBlt(dc, r.left, r.top + t, t, r.height() - 2 * t, DSTINVERT);
    PatBlt(dc, r.right - t, r.top + t, t, r.height() - 2 * t, DSTINVERT);
    ReleaseDC(0, dc);
}

// Works from the starting rectangle and the whole offset so far, so clamping errors never add up.
// The edge opposite the dragged one stays put.
Rect resized(const Rect& start, int edge, int dx, int dy, const MINMAXINFO& mmi) {
    Rect r = start;
    bool l = edge == Left || edge == TopLeft || edge == BottomLeft;
    bool rt = edge == Right || edge == TopRight || edge == BottomRight;
    bool t = edge == Top || edge == TopLeft || edge == TopRight;
    bool b = edge == Bottom || edge == BottomLeft || edge == BottomRight;
    auto clampW = [&](int w) {
        // std::clamp needs an upper bound no lower than the lower one, so a maximum below the
        // minimum is raised to it.
        return std::clamp(w, static_cast<int>(mmi.ptMinTrackSize.x),
                          std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
    };
    auto clampH = [&](int h) {
        return std::clamp(h, static_cast<int>(mmi.ptMinTrackSize.y),
                          std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
    };
    // With left 100, right 300, a minimum width of 100 and dx 150, the width 50 is clamped to 100
    // and left stops at 200.
    if (l) r.left = start.right - clampW(start.width() - dx);
    if (rt) r.right = start.left + clampW(start.width() + dx);
    if (t) r.top = start.bottom - clampH(start.height() - dy);
    if (b) r.bottom = start.top + clampH(start.height() + dy);
    return r;
}

bool isInput(UINT m) {
    return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_KEYFIRST && m <= WM_KEYLAST) ||
           (m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK);
}

} // namespace

void trackMoveSize(HWND hwnd, WPARAM cmd) {
    Window* w = windowFromHandle(hwnd);
    if (!w || !reallyVisible(hwnd)) return;
    bool moving = (cmd & 0xFFF0) == SC_MOVE;
    int edge = cmd & 0x0F;
    bool keyboard = edge == 0;
    if (w->show == ShowState::Maximized) return;
    if (!moving && (!(w->style & WS_THICKFRAME) || w->show == ShowState::Minimized)) return;
    // Sizing from the keyboard moves the bottom right corner.
    if (!moving && keyboard) edge = BottomRight;
    MINMAXINFO mmi = defaultMinMaxInfo(hwnd);
    // The window may change the default limits in its handler, or destroy itself there, hence the
    // check that follows.
    SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    if (!windowFromHandle(hwnd)) return;
    Rect start = windowRectOnScreen(hwnd);
    Rect cur = start;
    POINT anchor = inputState().cursorPos;
    int thick = std::max(GetSystemMetrics(SM_CXFRAME) - 1, 2);
    SetCapture(hwnd);
    invertOutline(cur, thick);
    int kdx = 0, kdy = 0;
    bool commit = false;
    MSG m;
    for (;;) {
        if (!GetMessage(&m, 0, 0, 0)) {
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        if (!isInput(m.message)) {
            DispatchMessage(&m);
            if (!windowFromHandle(hwnd)) return;
            continue;
        }
        int dx = 0, dy = 0;
        bool update = false;
        if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
            dx = m.pt.x - anchor.x;
            dy = m.pt.y - anchor.y;
            update = true;
            if (m.message == WM_LBUTTONUP) commit = true;
        } else if (m.message == WM_KEYDOWN) {
            int step = 8;
            switch (m.wParam) {
            case VK_LEFT:
                kdx -= step;
                break;
            case VK_RIGHT:
                kdx += step;
                break;
            case VK_UP:
                kdy -= step;
                break;
            case VK_DOWN:
                kdy += step;
                break;
            case VK_RETURN:
                commit = true;
                break;
            case VK_ESCAPE:
                cur = start;
                commit = false;
                goto done;
            }
            dx = kdx;
            dy = kdy;
            update = true;
        }
        if (update) {
            // Key steps add up in kdx and kdy because the offset is applied to the start, not to
            // the last outline.
            Rect next = moving ? start.translated(dx, dy) : resized(start, edge, dx, dy, mmi);
            if (next != cur) {
                invertOutline(cur, thick);
                cur = next;
                invertOutline(cur, thick);
            }
        }
        if (commit) break;
    }
done:
    invertOutline(cur, thick);
    if (GetCapture() == hwnd) ReleaseCapture();
    (void)keyboard;
    if (!commit || cur == start || !windowFromHandle(hwnd)) return;
    w = windowFromHandle(hwnd);
    // The outline is in screen coordinates, but a child is placed relative to its parent's client
    // area: 150 on screen with an origin of 100 becomes 50.
    POINT o = w->parent ? clientOrigin(w->parent) : POINT{0, 0};
    SetWindowPos(hwnd, 0, cur.left - o.x, cur.top - o.y, cur.width(), cur.height(),
                 SWP_NOZORDER | SWP_NOACTIVATE | (moving ? SWP_NOSIZE : 0));
}

bool trackCaptionButton(HWND hwnd, LRESULT hit) {
    SetCapture(hwnd);
    bool over = true;
    paintCaptionButton(hwnd, hit, true);
    MSG m;
    for (;;) {
        if (!GetMessage(&m, 0, 0, 0)) {
            PostQuitMessage(static_cast<int>(m.wParam));
            over = false;
            break;
        }
        if (!isInput(m.message)) {
            DispatchMessage(&m);
            if (!windowFromHandle(hwnd)) return false;
            continue;
        }
        if (m.message == WM_MOUSEMOVE || m.message == WM_LBUTTONUP) {
            bool now = defaultHitTest(hwnd, m.pt) == hit;
            if (now != over) paintCaptionButton(hwnd, hit, now);
            over = now;
            if (m.message == WM_LBUTTONUP) break;
        }
    }
    if (GetCapture() == hwnd) ReleaseCapture();
    // When the pointer is off the button it has already been painted raised.
    if (over && windowFromHandle(hwnd)) paintCaptionButton(hwnd, hit, false);
    return over;
}

} // namespace w16
