// The pointer image a backend lays over the screen: its own copy of the masks, the screen
// rectangles a change of it leaves to redraw, and a pixel with the image laid in.
#pragma once

#include "backends/backend.h"

#include <cstdint>
#include <vector>

namespace w16 {

// The pixel p (0xRRGGBB) at x, y of the screen with the cursor laid over it.
std::uint32_t WithCursor(std::uint32_t p, int x, int y, const CursorOverlay& cursor);

class CursorTracker {
  public:
    // Takes the cursor of a present; when it moved, changed image or was shown or hidden,
    // the rectangles it left and now covers are added to dirty.
    void update(const CursorOverlay& cursor, std::vector<RECT>& dirty);
    // The cursor as last given, its masks pointing at the copy kept here.
    const CursorOverlay& overlay() const { return m_cursor; }

  private:
    CursorOverlay m_cursor;
    std::uint8_t m_and[128]{};
    std::uint8_t m_xor[128]{};
    RECT m_rect{};
};

} // namespace w16
