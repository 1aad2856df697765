// A bar that lays its buttons out in a grid, as the rate program's palette does, by
// overriding the item rectangle and hit testing: painting, clicks and the idle update
// follow the override.
#include "sample_fixture.h"

namespace {

class CGridBar : public CToolBar {
  public:
    CGridBar() {
        m_cxLeftBorder = 3;
        m_cyTopBorder = 11;
        m_cyBottomBorder = 3;
    }
    int m_nColumns = 2;
    void GetItemRect(int nIndex, LPRECT lpRect) const override {
        int col = nIndex % m_nColumns, row = nIndex / m_nColumns;
        *lpRect = CRect(3 + 23 * col, 11 + 21 * row, 3 + 23 * col + 24, 11 + 21 * row + 22);
    }
    int HitTest(CPoint p) const override {
        if (p.x < 3 || p.y < 11) return -1;
        int col = (p.x - 3) / 23, row = (p.y - 11) / 21;
        int i = col + m_nColumns * row;
        return col < m_nColumns && i < GetCount() ? i : -1;
    }
};

} // namespace

TEST_F(SampleTest, ADerivedBarsLayoutDecidesPaintingClicksAndUpdates) {
    CGridBar grid;
    ASSERT_TRUE(grid.CreateEx(0, CControlBar::BarClassName(), nullptr, WS_POPUP, 700, 200, 53, 78,
                              frame->m_hWnd, 0));
    ASSERT_TRUE(grid.LoadBitmap(IDR_MAINFRAME));
    static const UINT ids[] = {ID_FIRST, ID_PRIORITY, ID_OTHER, ID_POSTCARD};
    ASSERT_TRUE(grid.SetButtons(ids, 4));
    grid.ShowWindow(SW_SHOWNOACTIVATE);
    Run({[&] { grid.SendMessage(WM_IDLEUPDATECMDUI, TRUE); },
         [&] { QueueClick(h.toScreen(grid.m_hWnd, 3 + 23 + 12, 11 + 10)); }});
    EXPECT_EQ(frame->m_commands, std::vector<UINT>{ID_PRIORITY})
        << "the second cell of the first row";
    EXPECT_TRUE(grid.GetButtonStyle(2) & TBBS_DISABLED)
        << "the owner frame has no handler for Other Mail";
    EXPECT_TRUE(grid.GetButtonStyle(0) & TBBS_CHECKED);
    // The fourth button is drawn in the second row, second column.
    EXPECT_EQ(h.clientPixel(grid.m_hWnd, 3 + 23 + 1, 11 + 21), RGB(0, 0, 0));
    EXPECT_EQ(h.clientPixel(grid.m_hWnd, 3 + 23 + 1, 11 + 21 + 1), RGB(255, 255, 255));
    grid.DestroyWindow();
}
