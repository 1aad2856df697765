// Clicking the bar: notifications, commands, the pressed look and check buttons.
#include "toolbar_fixture.h"

namespace {
// The id that MakeBar gives the bar; notifications carry it in wParam.
constexpr WPARAM kBarId = 400;
Command Down(WORD id) {
    return {kBarId, id, TBN_BUTTONDOWN};
}
Command Up(WORD id) {
    return {kBarId, id, TBN_BUTTONUP};
}
// An item's command has its own id in wParam and an lParam of 0, so the recorded id and code are
// both 0.
Command Clicked(WORD id) {
    return {id, 0, 0};
}
} // namespace

TEST_F(ToolbarTest, AClickSendsDownUpAndTheCommand) {
    HWND bar = MakeBar({Button(0, 21), Button(1, 22)});
    // Buttons lie 23 apart, so this is x = 8 + 23 + 5 = 36, well inside the second one.
    POINT p = At(bar, ButtonX(1) + 5, 10);
    h.press(p.x, p.y);
    EXPECT_EQ(Send(bar, TB_ISBUTTONPRESSED, 22), TBSTATE_PRESSED);
    h.release(p.x, p.y);
    EXPECT_EQ(commands, (std::vector<Command>{Down(22), Up(22), Clicked(22)}));
    EXPECT_EQ(Send(bar, TB_ISBUTTONPRESSED, 22), 0);
}

// The bar is 27 high, so y = 60 is below it. The bar still gets the moves and the release there
// because the press captured the mouse.
TEST_F(ToolbarTest, DraggingOffAndReleasingSendsNoCommand) {
    HWND bar = MakeBar({Button(0, 21), Button(1, 22)});
    POINT on = At(bar, ButtonX(0) + 5, 10), off = At(bar, ButtonX(0) + 5, 60);
    h.press(on.x, on.y);
    h.moveTo(off.x, off.y);
    EXPECT_EQ(Send(bar, TB_ISBUTTONPRESSED, 21), 0) << "released look off the button";
    h.moveTo(on.x, on.y);
    EXPECT_EQ(Send(bar, TB_ISBUTTONPRESSED, 21), TBSTATE_PRESSED)
        << "pressed again when back on it";
    h.release(off.x, off.y);
    // The release notification goes out wherever the mouse is let go; just the command depends on
    // being over the button.
    EXPECT_EQ(commands, (std::vector<Command>{Down(21), Up(21)}));
    EXPECT_EQ(Send(bar, TB_GETSTATE, 21), TBSTATE_ENABLED);
}

// A disabled button is captured without the pressed bit, so OnButtonUp still sends its
// notification and then returns before the command.
TEST_F(ToolbarTest, DisabledButtonNotifiesButNeverPressesOrCommands) {
    HWND bar = MakeBar({Button(0, 21, 0)});
    POINT p = At(bar, ButtonX(0) + 5, 10);
    h.press(p.x, p.y);
    EXPECT_EQ(Send(bar, TB_ISBUTTONPRESSED, 21), 0);
    h.release(p.x, p.y);
    EXPECT_EQ(commands, (std::vector<Command>{Down(21), Up(21)}));
}

TEST_F(ToolbarTest, SeparatorsAndTheMarginAreNotButtons) {
    HWND bar = MakeBar({Button(0, 21), Separator(10), Button(1, 22)});
    // x = 3 is in the margin left of 8. The other point is 8 + 23 + 3 = 34, inside the separator,
    // which runs from 31 to 41.
    for (int x : {3, ButtonX(1) + 3}) {
        POINT p = At(bar, x, 10);
        h.click(p.x, p.y);
    }
    EXPECT_TRUE(commands.empty());
}

// Item 31 has no group style and toggles by itself. It also ends the run to the left, so checking
// a member of the group 41 to 43 leaves it alone.
TEST_F(ToolbarTest, CheckButtonsToggleAndGroupsKeepOneChecked) {
    BYTE check = TBSTYLE_CHECK, group = TBSTYLE_CHECK | TBSTYLE_GROUP;
    HWND bar =
        MakeBar({Button(0, 31, TBSTATE_ENABLED, check),
                 Button(1, 41, TBSTATE_ENABLED | TBSTATE_CHECKED, group),
                 Button(2, 42, TBSTATE_ENABLED, group), Button(3, 43, TBSTATE_ENABLED, group)});
    POINT toggle = At(bar, ButtonX(0) + 5, 10);
    h.click(toggle.x, toggle.y);
    EXPECT_EQ(Send(bar, TB_ISBUTTONCHECKED, 31), TBSTATE_CHECKED);
    h.advance(1000); // not a double click
    h.click(toggle.x, toggle.y);
    EXPECT_EQ(Send(bar, TB_ISBUTTONCHECKED, 31), 0);

    POINT third = At(bar, ButtonX(3) + 5, 10);
    h.click(third.x, third.y);
    EXPECT_EQ(Send(bar, TB_ISBUTTONCHECKED, 43), TBSTATE_CHECKED);
    // The pass starts at index 3, walks back to index 1 and finds 41 checked there.
    EXPECT_EQ(Send(bar, TB_ISBUTTONCHECKED, 41), 0);
    // Clicking the checked member again: it stays checked and no command goes out.
    commands.clear();
    h.advance(1000);
    h.click(third.x, third.y);
    EXPECT_EQ(Send(bar, TB_ISBUTTONCHECKED, 43), TBSTATE_CHECKED);
    EXPECT_EQ(commands, (std::vector<Command>{Down(43), Up(43)}));

    // By message: checking one unchecks the other; unchecking leaves none.
    Send(bar, TB_CHECKBUTTON, 42, 1);
    // TB_CHECKBUTTON runs the same group pass as a click, so 43 gives way to 42.
    EXPECT_EQ(Send(bar, TB_ISBUTTONCHECKED, 43), 0);
    Send(bar, TB_CHECKBUTTON, 42, 0);
    for (int id : {41, 42, 43})
        EXPECT_EQ(Send(bar, TB_ISBUTTONCHECKED, id), 0) << id;
}

// The bar has no case for a double-click message, so the second press records no capture and its
// release finds the index at -1 and sends nothing.
TEST_F(ToolbarTest, AQuickDoubleClickGivesOneCommand) {
    HWND bar = MakeBar({Button(0, 21)});
    POINT p = At(bar, ButtonX(0) + 5, 10);
    h.doubleClick(p.x, p.y);
    int clicks = 0;
    for (const Command& c : commands)
        clicks += c == Clicked(21);
    // Counts just the item's commands, so the check does not depend on which notifications come
    // with them.
    EXPECT_EQ(clicks, 1);
}

// Deleting item 0 moves the pressed button from index 1 to 0, where the stored index would miss
// it. The deletion cancels the press first, so the release sends neither a notification nor a
// command.
TEST_F(ToolbarTest, ChangingTheBarDuringAPressCancelsTheCapture) {
    HWND bar = MakeBar({Button(0, 21), Button(1, 22)});
    POINT p = At(bar, ButtonX(1) + 5, 10);
    h.press(p.x, p.y);
    EXPECT_EQ(Send(bar, TB_DELETEBUTTON, 0), 1);
    h.release(p.x, p.y);
    EXPECT_EQ(commands, (std::vector<Command>{Down(22)}));
    // A plain enabled state shows that cancelling also cleared the pressed bit.
    EXPECT_EQ(Send(bar, TB_GETSTATE, 22), TBSTATE_ENABLED);
}

TEST_F(ToolbarTest, TheBarFitsItsParentAndForwardsChildMessages) {
    HWND bar = MakeBar({Button(0, 21)});
    RECT parentClient, barRect;
    GetClientRect(parent, &parentClient);
    GetWindowRect(bar, &barRect);
    EXPECT_EQ(barRect.bottom - barRect.top, 27);
    EXPECT_EQ(barRect.right - barRect.left, parentClient.right + 2 * GetSystemMetrics(SM_CXBORDER));
    // The resulting WM_SIZE makes OnSize put the bar back to its full width and height.
    MoveWindow(bar, 5, 5, 50, 50, TRUE);
    GetWindowRect(bar, &barRect);
    EXPECT_EQ(barRect.bottom - barRect.top, 27);

    // With no items the result is the left margin, 8.
    WORD x = GETTBRIGHT(nullptr, 0);
    HWND status = TBMAKESTAT(bar, GetModuleHandle(nullptr), 871, x, 100);
    ASSERT_NE(status, 0);
    EXPECT_EQ(GetDlgCtrlID(status), 871);
    // Plays the part of the child control: the bar passes WM_COMMAND on to the parent with both
    // parameters unchanged, so the child's handle and the code 5 arrive as sent.
    SendMessage(bar, WM_COMMAND, 871, MAKELPARAM(status, 5));
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), (Command{871, status, 5}));
}
