/*
 * Finds the pixels of an area that no window covers and that differ from the desktop colour, and
 * returns them as rectangles. Each row is cut into uncovered spans, then into runs of differing
 * pixels. A run continues a rectangle from the row above only when both its edges match; otherwise
 * it starts a new one.
 */
#include "backends/sdl/desktop_marks.h"

#include <algorithm>

namespace w16 {
namespace {

struct Span {
    int left, right;
};

// The parts of row y in [left, right) that no window covers.
std::vector<Span> uncovered(int y, int left, int right, std::span<const RECT> windows) {
    std::vector<Span> free{{left, right}};
    for (const RECT& w : windows) {
        if (y < w.top || y >= w.bottom) continue;
        std::vector<Span> next;
        for (Span s : free) {
            if (w.right <= s.left || w.left >= s.right) {
                next.push_back(s);
                continue;
            }
            // A window inside the span leaves a piece on each side: [0, 10) less [3, 6) gives [0,
            // 3) and [6, 10).
            if (w.left > s.left) next.push_back({s.left, w.left});
            if (w.right < s.right) next.push_back({w.right, s.right});
        }
        free = std::move(next);
        if (free.empty()) break;
    }
    return free;
}

} // namespace

std::vector<RECT> marksOnDesktop(const ScreenPixels& screen, const RECT& area,
                                 std::span<const RECT> windows, std::uint32_t desktop,
                                 std::size_t limit) {
    // Clipped so that no pixel outside the screen is read; an area wholly outside comes out empty
    // and the loop does nothing.
    RECT a{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, screen.width),
           std::min(area.bottom, screen.height)};
    std::vector<RECT> done, open; // open: rectangles that reached the row above
    // The top byte takes no part in the comparison, here or in the pixels below.
    desktop &= 0xFFFFFF;
    for (int y = a.top; y < a.bottom && a.left < a.right; ++y) {
        const std::uint32_t* row = screen.pixels + static_cast<std::ptrdiff_t>(y) * screen.stride;
        std::vector<Span> runs;
        for (Span s : uncovered(y, a.left, a.right, windows)) {
            for (int x = s.left; x < s.right;) {
                if ((row[x] & 0xFFFFFF) == desktop) {
                    ++x;
                    continue;
                }
                int start = x;
                while (x < s.right && (row[x] & 0xFFFFFF) != desktop)
                    ++x;
                runs.push_back({start, x});
            }
        }
        std::vector<RECT> next;
        for (Span r : runs) {
            auto same = std::find_if(open.begin(), open.end(), [&](const RECT& o) {
                return o.left == r.left && o.right == r.right && o.bottom == y;
            });
            if (same != open.end()) {
                RECT grown = *same;
                grown.bottom = y + 1;
                next.push_back(grown);
                // Taken out of open, so that what is left there after the runs has ended above
                // this row.
                open.erase(same);
            } else {
                next.push_back({r.left, y, r.right, y + 1});
            }
        }
        done.insert(done.end(), open.begin(), open.end());
        open = std::move(next);
        // Open rectangles count too, since each of them ends up in done.
        if (done.size() + open.size() > limit) break;
    }
    done.insert(done.end(), open.begin(), open.end());
    if (done.size() > limit) done.resize(limit);
    return done;
}

} // namespace w16
