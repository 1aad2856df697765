// Docked bars: the first bar in the child order takes its whole side, each later bar
// what the earlier ones left.
#include "sample_fixture.h"

struct FrameSize {
    int cx, cy;
};

class Layout : public SampleTest, public ::testing::WithParamInterface<FrameSize> {};

TEST_P(Layout, WeightBarTakesTheFullLeftAndTheOtherBarsStackBesideIt) {
    frame->MoveWindow(0, 0, GetParam().cx, GetParam().cy);
    // The rectangles are read only after the messages of the resize have been handled and the bars
    // have their new places.
    h.runUntilIdle();
    CRect client;
    frame->GetClientRect(&client);
    CRect weight = InFrame(frame->m_wndWeightBar);
    CRect tools = InFrame(frame->m_wndToolBar);
    CRect second = InFrame(frame->m_wndSecondBar);
    CRect status = InFrame(frame->m_wndStatusBar);

    // The width comes from the bar itself, so this line pins only its position and height; the
    // check below rules out a bar that has collapsed.
    EXPECT_EQ(weight, CRect(0, 0, weight.Width(), client.bottom));
    EXPECT_GT(weight.Width(), 60);
    EXPECT_EQ(tools, CRect(weight.right, 0, client.right, tools.Height()));
    EXPECT_EQ(tools.Height(), 22 + 3 + 3 + 1); // button, borders, the line under it
    // The second tool bar starts where the first ends and has the same height, so with 29 pixels
    // each the free area begins at 58.
    EXPECT_EQ(second,
              CRect(weight.right, tools.bottom, client.right, tools.bottom + tools.Height()));
    EXPECT_EQ(status.left, weight.right);
    EXPECT_EQ(status.right, client.right);
    EXPECT_EQ(status.bottom, client.bottom);
    CRect free;
    frame->GetFreeClientRect(&free);
    // What no bar has taken is left over: right of the weight bar, below the second tool bar and
    // above the status bar.
    EXPECT_EQ(free, CRect(weight.right, second.bottom, client.right, status.top));
}

INSTANTIATE_TEST_SUITE_P(Sizes, Layout,
                         ::testing::Values(FrameSize{640, 480}, FrameSize{800, 600},
                                           FrameSize{420, 300}));

TEST_F(SampleTest, ABarFirstInTheChildOrderTakesTheWholeTop) {
    // A null insert-after window puts the bar first in the child order, and the flags keep its
    // position and size. Layout follows that order, so RecalcLayout must run before anything is
    // measured.
    frame->m_wndToolBar.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    frame->RecalcLayout();
    CRect client;
    frame->GetClientRect(&client);
    CRect tools = InFrame(frame->m_wndToolBar);
    CRect weight = InFrame(frame->m_wndWeightBar);
    EXPECT_EQ(tools.left, 0);
    EXPECT_EQ(tools.right, client.right);
    // The weight bar now gets only the height that the tool bar left.
    EXPECT_EQ(weight.top, tools.bottom);
    EXPECT_EQ(weight.bottom, client.bottom);
}

TEST_F(SampleTest, AHiddenBarGivesItsPlaceToTheNextOne) {
    // The place is kept so that showing the tool bar again can be checked to restore it exactly.
    CRect second = InFrame(frame->m_wndSecondBar);
    frame->ShowControlBar(&frame->m_wndToolBar, FALSE);
    EXPECT_EQ(InFrame(frame->m_wndSecondBar).top, 0);
    frame->ShowControlBar(&frame->m_wndToolBar, TRUE);
    EXPECT_EQ(InFrame(frame->m_wndSecondBar), second);
}

TEST_F(SampleTest, ToolBarItemsShareEdgesAndSeparatorsKeepTheirWidths) {
    CToolBar& bar = frame->m_wndSecondBar;
    CRect sep0, list, sep2, b3, b4;
    bar.GetItemRect(0, &sep0);
    bar.GetItemRect(1, &list);
    bar.GetItemRect(2, &sep2);
    bar.GetItemRect(3, &b3);
    bar.GetItemRect(4, &b4);
    EXPECT_EQ(sep0.Width(), 6);
    EXPECT_EQ(list.left, sep0.right);
    EXPECT_EQ(list.Width(), 120);
    EXPECT_EQ(sep2.Width(), 12);
    EXPECT_EQ(b3.left, sep2.right);
    EXPECT_EQ(b3.Size(), CSize(24, 22));
    // Neighbouring buttons overlap by one pixel to share a border line: 24 pixels wide, they start
    // 23 apart.
    EXPECT_EQ(b4.left, b3.right - 1);
    // Item 1 is the separator that makes room for the list, and a separator is never a hit, even
    // at its centre.
    EXPECT_EQ(bar.HitTest(list.CenterPoint()), -1);
    EXPECT_EQ(bar.HitTest(b4.CenterPoint()), 4);
    EXPECT_EQ(bar.HitTest(CPoint(b4.right + 30, b4.top)), -1);
    EXPECT_EQ(bar.CommandToIndex(ID_ZONE2), 4);
    EXPECT_EQ(bar.GetItemID(1), 0u); // a separator, whatever id it carries
    // The list on the bar stays where it was put.
    CRect combo;
    frame->m_wndList.GetWindowRect(&combo);
    // GetWindowRect gives screen coordinates, so they are converted to the bar's before being
    // compared with an item's rectangle.
    bar.ScreenToClient(&combo);
    EXPECT_EQ(combo.left, list.left);
}

TEST_F(SampleTest, LoadFrameTakesMenuAcceleratorsIconAndTitleFromOneId) {
    char title[32] = "";
    GetWindowText(frame->m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "Sample") << "the title string up to its newline";
    HMENU menu = GetMenu(frame->m_hWnd);
    ASSERT_NE(menu, 0);
    EXPECT_EQ(GetMenuItemCount(menu), 4);
    EXPECT_NE(frame->m_hAccelTable, 0);
    // The window class the sample prepares, as the rate program does.
    EXPECT_NE(GetClassWord(frame->m_hWnd, GCW_HICON), 0);
    EXPECT_TRUE(GetClassWord(frame->m_hWnd, GCW_STYLE) & CS_DBLCLKS);
    // A class background may be a system colour number plus one in place of a brush handle; the
    // added one keeps colour 0 apart from no brush.
    EXPECT_EQ(GetClassWord(frame->m_hWnd, GCW_HBRBACKGROUND), COLOR_WINDOW + 1);
    EXPECT_EQ(GetClassWord(frame->m_hWnd, GCW_HCURSOR), LoadCursor(0, IDC_ARROW));
    EXPECT_FALSE(frame->GetStyle() & FWS_ADDTOTITLE) << "a frame style, not a window style";
}
