// The menu bar in the non-client area: its height (SM_CYMENU per row), drawing, the item
// under a point, and the menu of a window from its creation to its destruction.
#pragma once

#include "gdi/rect.h"

#include <w16/menus.h>
#include <w16/user.h>

namespace w16 {

// Height of the window's bar for a bar width; 0 when the window shows no bar.
int menuBarHeight(HWND hwnd, int barWidth);
// The bar's rectangle in window coordinates (empty without a bar).
Rect menuBarRect(HWND hwnd);
// Draws the bar into a window DC (the non-client painter).
void paintMenuBar(HWND hwnd, HDC windowDC, const RECT& bar);
// Draws the bar now, through a DC of its own.
void redrawMenuBar(HWND hwnd);
// The bar item under a screen point, -1 when none (layout refreshed first).
int menuBarItemAt(HWND hwnd, POINT screen);
// The screen rectangle of a bar item (layout refreshed first); empty when none.
Rect menuBarItemRect(HWND hwnd, int index);

// A new top-level window without a menu of its own gets its class's menu.
HMENU classMenuFor(HWND hwnd);
// A window is going away: its menu and its system menu copy go with it.
void menuWindowGone(HWND hwnd);

} // namespace w16
