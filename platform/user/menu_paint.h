// Drawing menus in the 3.1 look: the bar items and the popup items, highlighted items in
// the highlight colours, grayed items etched, check marks, shortcuts and submenu arrows.
#pragma once

#include "user/menu_layout.h"

namespace w16 {

// Draws the bar's rows (laid out already) inside bar; the line under it included.
void paintMenuBarItems(const Menu& menu, const MenuFontDC& dc, const Rect& bar);
// Draws the whole popup (laid out already) into a DC of its window, size being its size.
void paintPopup(const Menu& menu, const MenuFontDC& dc, SIZE size);

} // namespace w16
