/*
 * Walks down the window tree under the pointer to find what a wheel turn scrolls, then posts one
 * WM_VSCROLL there for each line.
 */
#include "user/wheel_target.h"

#include "user/window.h"

#include <w16/user.h>

#include <cstdlib>
#include <vector>

namespace w16 {
namespace {
constexpr WORD kLineUp = 0;   // SB_LINEUP
constexpr WORD kLineDown = 1; // SB_LINEDOWN
} // namespace

HWND wheelTargetAt(POINT pt) {
    HWND found = 0;
    std::vector<HWND> level = topLevelWindows();
    for (;;) {
        HWND hit = 0;
        for (HWND h : level) {
            Window* w = windowFromHandle(h);
            if (!w || !(w->style & WS_VISIBLE) || !windowRectOnScreen(h).contains(pt.x, pt.y))
                continue;
            hit = h;
            break;
        }
        if (!hit) return found ? found : GetFocus();
        Window* w = windowFromHandle(hit);
        // An inner scrolling window replaces an outer one; a deeper child without a scroll bar
        // leaves the last one found in place.
        if (w->style & WS_VSCROLL) found = hit;
        level = w->children;
    }
}

void postWheelLines(POINT pointer, int lines) {
    if (!lines) return;
    HWND target = wheelTargetAt(pointer);
    if (!target) return;
    for (int i = 0; i < std::abs(lines); ++i)
        PostMessage(target, WM_VSCROLL, lines > 0 ? kLineUp : kLineDown, 0);
}

} // namespace w16
