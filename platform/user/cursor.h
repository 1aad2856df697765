// The software cursor: cursor objects with AND and XOR masks and a hot spot, the standard
// cursors, and the overlay that the backend lays over the screen (never into it).
#pragma once

#include "backends/backend.h"
#include "kernel/handle_table.h"

#include <w16/user.h>

#include <array>

namespace w16 {

struct CursorObject final : HandleObject {
    CURSORIMAGE image{};
};

class CursorState {
  public:
    HCURSOR standard(WORD id); // 0 for an unknown id
    CursorOverlay overlay() const;
    HCURSOR current = 0;
    int showCount = 0;
    bool overlayChanged = true;

  private:
    std::array<HCURSOR, 12> m_standard{};
};

CursorState& cursorState();
// The image of a standard cursor id, drawn from its pixel map; false for unknown ids.
bool standardCursorImage(WORD id, CURSORIMAGE& out);

} // namespace w16
