/*
 * Computes the rectangles of menu items and stores them in the Menu itself, where painting and hit
 * testing read them later. Both layout functions take pixel sizes from menuMetrics and text widths
 * from a MenuFontDC, so text is measured in the font that the DC holds for drawing. menuItemAt
 * searches the rectangles of an earlier layout, so a changed menu has to be laid out again before
 * a point is looked up in it.
 */
#include "user/menu_layout.h"

#include <w16/gdi.h>

#include <algorithm>

namespace w16 {

MenuMetrics menuMetrics() {
    int row = GetSystemMetrics(SM_CYMENU);
    return {7, row, 8, 18, 18, 24};
}

MenuFontDC::MenuFontDC(HDC dc) : m_dc(dc) {
    if (!m_dc) {
        m_dc = GetDC(0);
        m_own = true;
    }
    // The previous font is kept so that the destructor can put it back, which matters when the DC
    // belongs to the caller and outlives this object.
    if (m_dc) m_oldFont = SelectObject(m_dc, GetStockObject(SYSTEM_FONT));
}

MenuFontDC::~MenuFontDC() {
    if (!m_dc) return;
    if (m_oldFont) SelectObject(m_dc, m_oldFont);
    if (m_own) ReleaseDC(0, m_dc);
}

int MenuFontDC::textWidth(const std::string& label) const {
    if (!m_dc || label.empty()) return 0;
    RECT r{0, 0, 0, 0};
    DrawText(m_dc, label.c_str(), static_cast<int>(label.size()), &r, DT_SINGLELINE | DT_CALCRECT);
    return r.right - r.left;
}

int layoutMenuBar(Menu& menu, const MenuFontDC& dc, const Rect& bar) {
    MenuMetrics mm = menuMetrics();
    int x = bar.left, row = 0;
    std::size_t rowStart = 0;
    int helpAt = -1;
    auto finishRow = [&](std::size_t end) {
        // The help item and everything after it on its row move to the right end.
        if (helpAt >= 0 && static_cast<std::size_t>(helpAt) >= rowStart && end > 0) {
            // With bar.right at 300 and the row's last item ending at 200, the items from helpAt
            // on move 100 pixels right; a full or overlong row gives no positive shift and stays
            // put.
            int shift = bar.right - menu.items[end - 1].rect.right;
            if (shift > 0)
                for (std::size_t i = static_cast<std::size_t>(helpAt); i < end; ++i)
                    menu.items[i].rect = menu.items[i].rect.translated(shift, 0);
        }
        rowStart = end;
    };
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        MenuItem& it = menu.items[i];
        int w = dc.textWidth(splitMenuText(it.text).label) + 2 * mm.barPad;
        if (it.isSeparator()) w = mm.barPad;
        bool breakHere = (it.flags & (MF_MENUBREAK | MF_MENUBARBREAK)) && i > rowStart;
        // Requiring i > rowStart keeps an item wider than the bar on a row of its own instead of
        // leaving an empty row before it.
        if (breakHere || (x + w > bar.right && i > rowStart)) {
            finishRow(i);
            ++row;
            x = bar.left;
            helpAt = -1;
        }
        if ((it.flags & MF_HELP) && helpAt < 0) helpAt = static_cast<int>(i);
        int top = bar.top + row * mm.rowHeight;
        it.rect = {x, top, x + w, top + mm.rowHeight - 1};
        x += w;
    }
    finishRow(menu.items.size());
    return (row + 1) * mm.rowHeight;
}

SIZE layoutPopup(Menu& menu, const MenuFontDC& dc) {
    MenuMetrics mm = menuMetrics();
    struct Column {
        std::size_t first, last;
        int label = 0, shortcut = 0;
    };
    std::vector<Column> cols;
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        const MenuItem& it = menu.items[i];
        if (cols.empty() ||
            ((it.flags & (MF_MENUBREAK | MF_MENUBARBREAK)) && i > cols.back().first))
            cols.push_back({i, i});
        Column& c = cols.back();
        c.last = i + 1;
        if (it.isSeparator()) continue;
        MenuText t = splitMenuText(it.text);
        c.label = std::max(c.label, dc.textWidth(t.label));
        c.shortcut = std::max(c.shortcut, dc.textWidth(t.shortcut));
    }
    int x = 1, height = 0;
    for (const Column& c : cols) {
        // A label column of 60 and a shortcut column of 40 give 18 + 60 + 24 + 40 + 18 = 160;
        // without shortcuts the gap goes too, leaving 96.
        int width = mm.checkMargin + c.label + (c.shortcut ? mm.shortcutGap + c.shortcut : 0) +
                    mm.arrowMargin;
        int y = 1;
        for (std::size_t i = c.first; i < c.last; ++i) {
            MenuItem& it = menu.items[i];
            int h = it.isSeparator() ? mm.separator : mm.rowHeight;
            it.rect = {x, y, x + width, y + h};
            y += h;
        }
        height = std::max(height, y);
        x += width + 1; // one pixel for the bar between columns
    }
    if (cols.empty()) return {2 + mm.checkMargin + mm.arrowMargin, 2 + mm.separator};
    // x already counts one pixel past the last column, which becomes the right border; height
    // still needs one for the bottom.
    return {x, height + 1};
}

int menuItemAt(const Menu& menu, POINT p) {
    for (std::size_t i = 0; i < menu.items.size(); ++i)
        if (menu.items[i].rect.contains(p.x, p.y)) return static_cast<int>(i);
    return -1;
}

} // namespace w16
