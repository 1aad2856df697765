// Where menu items go: the rows of a menu bar (wrapping when the window is narrow, the
// MF_HELP item and those after it pushed to the right end) and the columns of a popup
// (check mark margin, label, right-aligned shortcut text, submenu arrow).
#pragma once

#include "user/menu.h"

namespace w16 {

struct MenuMetrics {
    int barPad;      // space on each side of a bar item's text
    int rowHeight;   // SM_CYMENU: one bar line, one popup item
    int separator;   // height of a popup separator
    int checkMargin; // left margin of a popup holding the check mark
    int arrowMargin; // right margin holding the submenu arrow
    int shortcutGap; // between the longest label and the shortcut column
};
MenuMetrics menuMetrics();

// A DC with the menu font selected, for measuring and drawing; released on scope exit.
class MenuFontDC {
  public:
    explicit MenuFontDC(HDC dc = 0); // 0: a screen DC of its own
    ~MenuFontDC();
    MenuFontDC(const MenuFontDC&) = delete;
    MenuFontDC& operator=(const MenuFontDC&) = delete;
    HDC dc() const { return m_dc; }
    // Width of a label without its '&' markers.
    int textWidth(const std::string& label) const;

  private:
    HDC m_dc = 0;
    bool m_own = false;
    HGDIOBJ m_oldFont = 0;
};

// Lays the bar's items out in rows inside bar (window coordinates, top and width used);
// returns the height of all rows (at least one row).
int layoutMenuBar(Menu& menu, const MenuFontDC& dc, const Rect& bar);
// Lays a popup's items out in client coordinates; returns the window size (border included).
SIZE layoutPopup(Menu& menu, const MenuFontDC& dc);
// The item under a point in the coordinates of the last layout; -1 when none.
int menuItemAt(const Menu& menu, POINT p);

} // namespace w16
