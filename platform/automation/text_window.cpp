/*
 * Finds the window a text was drawn in by comparing the origin of its DC with the screen corners
 * of visible windows. Top-level windows are tried in turn, each with its descendants, and the
 * first tree with a match decides.
 */
#include "automation/text_window.h"

#include "user/painting.h"
#include "user/window.h"

#include <w16/gdi.h>
#include <w16/user.h>

namespace w16 {

HWND windowOfText(HDC hdc, POINT ref) {
    DWORD org = GetDCOrg(hdc);
    // The halves are signed: 0xFFF6 is -10, for a window partly off the screen.
    POINT origin{static_cast<std::int16_t>(LOWORD(org)), static_cast<std::int16_t>(HIWORD(org))};
    HWND sameOrigin = 0, holding = 0;
    for (HWND top : topLevelWindows()) {
        std::vector<HWND> tree = descendants(top);
        tree.insert(tree.begin(), top);
        // Later windows of the walk are deeper: the last match is the innermost.
        for (HWND h : tree) {
            if (!reallyVisible(h)) continue;
            Rect client = clientRectOnScreen(h), whole = windowRectOnScreen(h);
            bool clientDC = client.left == origin.x && client.top == origin.y;
            bool windowDC = whole.left == origin.x && whole.top == origin.y;
            if (!clientDC && !windowDC) continue;
            // Kept for a text whose reference point is covered or clipped in the windows that
            // match.
            if (!sameOrigin) sameOrigin = h;
            WindowArea area = windowDC ? WindowArea::Whole : WindowArea::Client;
            if (visibleRegion(h, area).contains(ref.x, ref.y)) holding = h;
        }
        if (holding) return holding;
        if (sameOrigin) return sameOrigin;
    }
    return WindowFromPoint(ref);
}

} // namespace w16
