// What a program draws on the bare desktop (the whole-screen drawing of a drag outline or
// a tracking rectangle): the screen outside every window whose pixels are not the
// desktop's own colour, as a few rectangles, so that each can be shown over the host's
// desktop by a thin window of its own and taken away when the drawing is erased.
#pragma once

#include "backends/backend.h"

#include <span>
#include <vector>

namespace w16 {

// The marks inside area: runs of pixels that differ from `desktop` and lie in no window,
// rows with the same run merged into one rectangle (an outline gives its four bands).
// At most `limit` rectangles.
std::vector<RECT> marksOnDesktop(const ScreenPixels& screen, const RECT& area,
                                 std::span<const RECT> windows, std::uint32_t desktop,
                                 std::size_t limit);

} // namespace w16
