/*
 * Builds a bar of glyph buttons with a drop-down list set into it, and swaps both when another
 * kind of choice is wanted. CreateZoneBar has to succeed first, since Refill does nothing without
 * a window. Refill takes a fill's bitmap, items and list entries from one table, which keeps the
 * two orders in step. WindowProc turns a pick in the list into a command to the owner, numbered by
 * its place in the list.
 */
#include "zone_bar.h"

#include "res/resource.h"

#include <vector>

#include <w16/gdi.h>

namespace {

constexpr UINT kListId = 102;
constexpr int kListWidth = 160;
constexpr int kListDropHeight = 160;

// One item from the fourth on: a command with its glyph, or (id 0) a separator of a width.
struct Item {
    UINT id;
    int glyphOrWidth;
};

// Buttons that stand for a choice carry ids rising from 33000 in the order of the entries, because
// a list pick is sent by its index. Items may outnumber entries: a gap and ID_FINDCOUNTRY have
// none.
struct FillTable {
    UINT bitmap;
    std::vector<Item> items;
    std::vector<const char*> entries;
};

// The fill is the index itself, so the tables must stand in the order of the enum. They are built
// once, on the first call, so the returned reference stays good.
const FillTable& TableOf(CZoneBar::Fill fill) {
    static const FillTable tables[] = {
        {115,
         {{33000, 0},
          {33001, 1},
          {33002, 2},
          {0, 6},
          {33003, 3},
          {33004, 4},
          {33005, 5},
          {33006, 6},
          {33007, 7},
          {33008, 8}},
         {"Regular Letter/Flats", "ZIP+4 Letters", "Barcoded", "Presorted Letter/Flats",
          "Presorted carrier Route", "Presorted ZIP+4 Barcoded", "Presorted ZIP+4 Letters",
          "Presorted 3-Digit Bar", "Presorted 5-Digit Bar"}},
        {114,
         {{33000, 0}, {33001, 1}, {33002, 2}, {33003, 3}},
         {"Same day Airport", "Custom Designed", "Next & 2nd PO to PO",
          "Next & 2nd PO to Address"}},
        {IDB_ZONES,
         {{33000, 0},
          {33001, 1},
          {33002, 2},
          {33003, 3},
          {33004, 4},
          {33005, 5},
          {33006, 6},
          {33007, 7}},
         {"Zone 1", "Zone 2", "Zone 3", "Zone 4", "Zone 5", "Zone 6", "Zone 7", "Zone 8"}},
        {IDB_ZONES,
         {{33000, 8},
          {33001, 0},
          {33002, 1},
          {33003, 2},
          {33004, 3},
          {33005, 4},
          {33006, 5},
          {33007, 6},
          {33008, 7}},
         {"Local", "Zone 1", "Zone 2", "Zone 3", "Zone 4", "Zone 5", "Zone 6", "Zone 7", "Zone 8"}},
        {IDB_ZONES,
         {{33000, 8}, {33001, 0}, {33002, 1}, {33003, 2}, {33004, 3}, {33005, 4}},
         {"Local", "Zone 1", "Zone 2", "Zone 3", "Zone 4", "Zone 5"}},
        {116,
         {{33000, 0},
          {33001, 1},
          {33002, 2},
          {33003, 3},
          {33004, 4},
          {33005, 5},
          {0, 12},
          {ID_FINDCOUNTRY, 6}},
         {"Canada", "Mexico", "Western Hemisphere", "Europe", "Asia - Africa", "Pacific Rim"}},
    };
    return tables[fill];
}

} // namespace

CZoneBar::~CZoneBar() {
    if (m_listFont) ::DeleteObject(m_listFont);
}

BOOL CZoneBar::CreateZoneBar(CWnd* pParent) {
    if (!Create(pParent, WS_CHILD | WS_VISIBLE | CBRS_TOP, ID_TOGGLEZONEBAR) ||
        !LoadBitmap(IDB_ZONES))
        return FALSE;
    static const UINT initial[] = {0, 0, 0, 33000, 33001, 33002, 33003, 33004, 33005, 33006, 33007};
    if (!SetButtons(initial, 11)) return FALSE;
    // Items 0 to 2 are gaps and the list's place, so item 3 gets glyph 0 and item 10 glyph 7.
    for (int i = 3; i < 11; ++i)
        SetButtonInfo(i, initial[i], TBBS_BUTTON, i - 3);
    SetButtonInfo(1, kListId, TBBS_SEPARATOR, kListWidth);
    SetButtonInfo(2, 0, TBBS_SEPARATOR, 12);
    // Item 1 must have its 160-pixel width before this, as the list takes its left and right edges
    // from it. The height of a drop-down list includes its opened part.
    CRect place;
    GetItemRect(1, &place);
    place.top = 1;
    place.bottom = 1 + kListDropHeight;
    if (!m_wndList.Create(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, place, this,
                          kListId))
        return FALSE;
    m_wndList.AddString("Zone 1");
    m_listFont = ::CreateFont(-13, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, VARIABLE_PITCH | FF_SWISS,
                              "MS Sans Serif");
    if (m_listFont) m_wndList.SetFont(m_listFont, TRUE);
    // These replace the values the base constructor read from the profile: rounded tips, no fly-by
    // text.
    SetBoxStyle(1);
    SetFlyBy(0);
    return TRUE;
}

void CZoneBar::Refill(Fill fill) {
    if (!m_hWnd) return;
    const FillTable& table = TableOf(fill);
    LoadBitmap(table.bitmap);
    const int count = 3 + static_cast<int>(table.items.size());
    SetButtons(nullptr, count);
    SetButtonInfo(0, 0, TBBS_SEPARATOR, 6);
    SetButtonInfo(1, kListId, TBBS_SEPARATOR, kListWidth);
    SetButtonInfo(2, 0, TBBS_SEPARATOR, 12);
    for (int i = 3; i < count; ++i) {
        const Item& item = table.items[static_cast<size_t>(i - 3)];
        if (item.id == 0)
            SetButtonInfo(i, 0, TBBS_SEPARATOR, item.glyphOrWidth);
        else
            SetButtonInfo(i, item.id, TBBS_BUTTON, item.glyphOrWidth);
    }
    Invalidate(TRUE);
    // The list was made without a sorting style, so entries keep the table's order and their
    // indexes match the commands.
    m_wndList.ResetContent();
    for (const char* entry : table.entries)
        m_wndList.AddString(entry);
}

LRESULT CZoneBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && m_wndList.m_hWnd &&
        static_cast<HWND>(LOWORD(lParam)) == m_wndList.m_hWnd && HIWORD(lParam) == CBN_SELCHANGE) {
        const int sel = m_wndList.GetCurSel();
        CWnd* owner = GetOwner();
        // With nothing selected the index is negative and no command goes out. The third entry
        // sends ID_CHOICE0 + 2, with a zero notification code beside the bar's handle.
        if (sel >= 0 && owner && owner->m_hWnd)
            owner->SendMessage(WM_COMMAND, static_cast<WPARAM>(ID_CHOICE0 + sel),
                               MAKELPARAM(m_hWnd, 0));
        return 0;
    }
    return CToolTipBar::WindowProc(message, wParam, lParam);
}
