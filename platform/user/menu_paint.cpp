/*
 * Paints menus from the rectangles that layoutMenuBar and layoutPopup stored in the items, so
 * layout has to run first. Both entry points fill the background and frame lines, then go through
 * the items and put the highlight down before the text. Small helpers draw the text, tick and
 * arrow; colours are asked from GetSysColor at paint time, so a changed system colour shows at the
 * next paint.
 */
#include "user/menu_paint.h"

#include <w16/gdi.h>

namespace w16 {

namespace {

// The brush is created and deleted within the call, so no GDI object is left over however many
// strips a menu needs.
void fill(HDC dc, const Rect& r, COLORREF c) {
    if (r.isEmpty()) return;
    HBRUSH b = CreateSolidBrush(c);
    RECT rr = r.toRECT();
    FillRect(dc, &rr, b);
    DeleteObject(b);
}

void text(HDC dc, const std::string& s, Rect r, UINT align, COLORREF colour) {
    if (s.empty()) return;
    SetTextColor(dc, colour);
    RECT rr = r.toRECT();
    DrawText(dc, s.c_str(), static_cast<int>(s.size()), &rr, align | DT_SINGLELINE | DT_VCENTER);
}

// Grayed text: a light copy one pixel down and right under the gray text.
void itemText(HDC dc, const std::string& s, const Rect& r, UINT align, bool grayed, bool hilite) {
    if (grayed) {
        if (!hilite) text(dc, s, r.translated(1, 1), align, GetSysColor(COLOR_BTNHIGHLIGHT));
        text(dc, s, r, align, GetSysColor(COLOR_GRAYTEXT));
        return;
    }
    text(dc, s, r, align, GetSysColor(hilite ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
}

// The check mark: a tick of two-pixel strokes.
void checkMark(HDC dc, int x, int y, COLORREF c) {
    static constexpr const char* kRows[7] = {"......#", ".....##", "#...##.", "##.##..",
                                             ".###...", "..#....", "......."};
    for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 7; ++col)
            if (kRows[row][col] == '#') SetPixel(dc, x + col, y + row, c);
}

// Four one-pixel columns, each two pixels shorter than the one before, make a triangle pointing
// right: with cy at 10 they cover rows 7 to 13, 8 to 12, 9 to 11 and row 10.
void arrow(HDC dc, int x, int cy, COLORREF c) {
    for (int i = 0; i < 4; ++i)
        fill(dc, {x + i, cy - 3 + i, x + i + 1, cy + 4 - i}, c);
}

COLORREF itemColour(const MenuItem& it) {
    if (it.flags & MF_GRAYED) return GetSysColor(COLOR_GRAYTEXT);
    return GetSysColor((it.flags & MF_HILITE) ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
}

} // namespace

void paintMenuBarItems(const Menu& menu, const MenuFontDC& mdc, const Rect& bar) {
    HDC dc = mdc.dc();
    if (!dc) return;
    fill(dc, {bar.left, bar.top, bar.right, bar.bottom - 1}, GetSysColor(COLOR_MENU));
    fill(dc, {bar.left, bar.bottom - 1, bar.right, bar.bottom}, GetSysColor(COLOR_WINDOWFRAME));
    // Transparent mode keeps DrawText from painting a background box over the fills made before
    // it.
    SetBkMode(dc, TRANSPARENT);
    for (const MenuItem& it : menu.items) {
        if (it.isSeparator() || it.rect.isEmpty()) continue;
        bool hilite = it.flags & MF_HILITE;
        if (hilite) fill(dc, it.rect, GetSysColor(COLOR_HIGHLIGHT));
        itemText(dc, splitMenuText(it.text).label, it.rect, DT_CENTER, it.flags & MF_GRAYED,
                 hilite);
    }
}

void paintPopup(const Menu& menu, const MenuFontDC& mdc, SIZE size) {
    HDC dc = mdc.dc();
    if (!dc) return;
    MenuMetrics mm = menuMetrics();
    Rect all{0, 0, size.cx, size.cy};
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    fill(dc, all, GetSysColor(COLOR_MENU));
    fill(dc, {0, 0, size.cx, 1}, frame);
    fill(dc, {0, size.cy - 1, size.cx, size.cy}, frame);
    fill(dc, {0, 0, 1, size.cy}, frame);
    fill(dc, {size.cx - 1, 0, size.cx, size.cy}, frame);
    SetBkMode(dc, TRANSPARENT);
    for (const MenuItem& it : menu.items) {
        const Rect& r = it.rect;
        // Items of the first column start at x = 1, so a break flag on the very first item draws
        // no line; for later columns the line goes into the spare pixel that layoutPopup left
        // before r.left.
        if ((it.flags & MF_MENUBARBREAK) && r.left > 1)
            fill(dc, {r.left - 1, 1, r.left, size.cy - 1}, frame);
        if (it.isSeparator()) {
            int y = r.top + r.height() / 2;
            fill(dc, {r.left, y, r.right, y + 1}, frame);
            continue;
        }
        bool hilite = it.flags & MF_HILITE;
        if (hilite) fill(dc, r, GetSysColor(COLOR_HIGHLIGHT));
        bool grayed = it.flags & MF_GRAYED;
        COLORREF mark = itemColour(it);
        if (it.flags & MF_CHECKED)
            checkMark(dc, r.left + (mm.checkMargin - 7) / 2, r.top + (r.height() - 7) / 2, mark);
        MenuText t = splitMenuText(it.text);
        // Label and shortcut share this rectangle, one aligned left and one right; the gap counted
        // into the column width by layoutPopup keeps them apart.
        Rect label{r.left + mm.checkMargin, r.top, r.right - mm.arrowMargin, r.bottom};
        itemText(dc, t.label, label, DT_LEFT, grayed, hilite);
        if (!t.shortcut.empty()) itemText(dc, t.shortcut, label, DT_RIGHT, grayed, hilite);
        if (it.isPopup()) arrow(dc, r.right - mm.arrowMargin / 2 - 2, r.top + r.height() / 2, mark);
    }
}

} // namespace w16
