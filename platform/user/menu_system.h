// The system menu: Restore, Move, Size, Minimize, Maximize and Close (Move and Close for
// windows without a sizing frame or boxes), its items enabled by the window's state.
#pragma once

#include <w16/menus.h>
#include <w16/user.h>

namespace w16 {

// The window's system menu copy (made on first use) with the items set for its state
// now; 0 without WS_SYSMENU.
HMENU systemMenuForTracking(HWND hwnd);
bool isSystemMenu(HMENU menu);

} // namespace w16
