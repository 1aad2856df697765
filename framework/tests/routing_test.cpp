// Commands reach their handler the same way from the menu, a tool bar and an accelerator;
// the frame's handlers come first, then the application's.
#include "sample_fixture.h"

TEST_F(SampleTest, ToolBarClickSendsTheButtonsCommand) {
    Run({[&] { QueueClick(ItemCenter(frame->m_wndToolBar, 4)); }});
    EXPECT_EQ(frame->m_commands, std::vector<UINT>{ID_PRIORITY});
}

TEST_F(SampleTest, MenuItemSendsItsCommand) {
    // P is queued together with Alt+T, so it is already there when the menu opens and picks the
    // item by its letter.
    Run({[&] {
        h.queueKey('T', w16testing::Alt);
        h.queueKey('P');
    }});
    EXPECT_EQ(frame->m_commands, std::vector<UINT>{ID_PRIORITY});
}

TEST_F(SampleTest, AcceleratorSendsItsCommand) {
    Run({[&] { h.queueKey(VK_F1); }});
    EXPECT_EQ(frame->m_commands, std::vector<UINT>{ID_PROGRAM_HELP});
}

TEST_F(SampleTest, ARangeHandlerGetsTheIdOfEachCommand) {
    // Each click is a step of its own, so the first command is finished before the second button
    // is pressed.
    Run({[&] { QueueClick(ItemCenter(frame->m_wndSecondBar, 5)); },
         [&] { QueueClick(ItemCenter(frame->m_wndSecondBar, 3)); }});
    EXPECT_EQ(frame->m_commands, (std::vector<UINT>{ID_ZONE3, ID_ZONE1}));
    // The last click was ID_ZONE1, the lowest of the zone ids, and the list ends on its first
    // entry.
    EXPECT_EQ(frame->m_wndList.GetCurSel(), 0);
}

TEST_F(SampleTest, ACommandTheFrameLacksGoesOnToTheApplication) {
    Run({[&] {
        h.queueKey('H', w16testing::Alt);
        h.queueKey('A');
    }});
    EXPECT_EQ(app.m_nAbouts, 1);
    EXPECT_TRUE(frame->m_commands.empty());
}

TEST_F(SampleTest, ADisabledCommandDoesNotRunFromItsAccelerator) {
    // The flag is cleared before the loop starts, so the command is already disabled when F1
    // arrives.
    frame->m_bHelpEnabled = FALSE;
    Run({[&] { h.queueKey(VK_F1); }});
    EXPECT_TRUE(frame->m_commands.empty());
}

TEST_F(SampleTest, ACommandWithoutAnyHandlerDoesNothingFromItsAccelerator) {
    Run({[&] { h.queueKey(VK_F2); }});
    EXPECT_TRUE(frame->m_commands.empty());
    EXPECT_EQ(app.m_nAbouts, 0);
}

TEST_F(SampleTest, ExitClosesTheMainWindowAndEndsTheLoop) {
    // The handle is copied first, because the window it is read from is gone once Run returns.
    HWND hwnd = frame->m_hWnd;
    Run({[&] {
        h.queueKey('F', w16testing::Alt);
        h.queueKey('X');
    }});
    EXPECT_FALSE(IsWindow(hwnd));
    // TearDown destroys the main window only if this pointer is set, so the null keeps it from
    // doing so a second time.
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(SampleTest, EditChangesInTheWeightBarReachTheFrame) {
    frame->m_wndWeightBar.GetDlgItem(IDC_OUNCES)->SetFocus();
    h.type("12");
    // Each character changes the text once, first to 1 and then to 12, which makes two
    // notifications.
    EXPECT_EQ(frame->m_nWeightChanges, 2);
    CString text;
    frame->m_wndWeightBar.GetDlgItemText(IDC_OUNCES, text);
    EXPECT_EQ(text, "12");
}

TEST_F(SampleTest, ACommandIsRoutedOnlyToTheFirstHandler) {
    // The frame and the application both can answer 57665: the application's runs only
    // because the frame has none, and a query finds it there.
    EXPECT_TRUE(frame->OnCmdMsg(ID_APP_EXIT, fw::CN_COMMAND, nullptr, TRUE));
    // Naming CWnd:: bypasses the virtual call, so the step on to the application is left out and
    // the same query that succeeded above finds nothing.
    EXPECT_FALSE(frame->CWnd::OnCmdMsg(ID_APP_EXIT, fw::CN_COMMAND, nullptr, TRUE));
    EXPECT_FALSE(frame->OnCmdMsg(ID_OTHER, fw::CN_COMMAND, nullptr, TRUE));
}
