/*
 * Keeps a copy of the screen pixels in a window's rectangle and puts them back on request. The
 * copy lives in the Window, and savedValid tells whether it may be used. saveBitsUnder has to run
 * while the screen still shows what lies beneath, as it reads the pixels directly. A restore uses
 * the copy up, and the discard functions drop it when it no longer matches.
 */
#include "user/save_bits.h"

#include "gdi/screen.h"
#include "user/window.h"

#include <cstring>

namespace w16 {

void saveBitsUnder(HWND hwnd) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return;
    Surface& s = Screen();
    Rect r = windowRectOnScreen(hwnd).intersected(s.bounds());
    w->savedRect = r;
    w->savedBits.assign(static_cast<std::size_t>(r.width()) * r.height(), 0);
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(&w->savedBits[static_cast<std::size_t>(y - r.top) * r.width()],
                    s.row32(y) + r.left, static_cast<std::size_t>(r.width()) * 4);
    // A window entirely off the screen has nothing to keep and counts as having no copy.
    w->savedValid = !r.isEmpty();
}

bool restoreBitsUnder(HWND hwnd) {
    Window* w = windowFromHandle(hwnd);
    if (!w || !w->savedValid) return false;
    w->savedValid = false;
    Surface& s = Screen();
    Rect r = w->savedRect;
    // The copy no longer fits if the screen has become smaller since it was taken.
    if (!s.bounds().contains(r)) return false;
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(s.row32(y) + r.left,
                    &w->savedBits[static_cast<std::size_t>(y - r.top) * r.width()],
                    static_cast<std::size_t>(r.width()) * 4);
    addScreenDamage(r);
    w->savedBits.clear();
    return true;
}

void discardSavedBits(HWND hwnd) {
    if (Window* w = windowFromHandle(hwnd)) {
        w->savedValid = false;
        w->savedBits.clear();
    }
}

void discardSavedBitsUnder(const Rect& r, HWND except) {
    // Only pop-ups above the change hold copies of it; the ones the change concerns are
    // those whose saved rectangle it touches.
    HWND stop = except ? topLevelOf(except) : 0;
    for (HWND h : topLevelWindows()) {
        if (h == stop) break;
        Window* w = windowFromHandle(h);
        if (w && w->savedValid && w->savedRect.intersects(r)) discardSavedBits(h);
    }
}

} // namespace w16
