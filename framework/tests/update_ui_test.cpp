// Update handlers decide check marks and enabled states: for a popup when it opens, for
// bar buttons on idle; a command with neither handler nor update handler is disabled.
#include "sample_fixture.h"

namespace {
// The position counts from 0 along the menu bar: the tests open popup 1 with Alt+T and popup 2
// with Alt+M.
HMENU Popup(CSampleFrame* f, int pos) {
    return GetSubMenu(GetMenu(f->m_hWnd), pos);
}
UINT State(HMENU m, UINT id) {
    return GetMenuState(m, id, MF_BYCOMMAND);
}
} // namespace

TEST_F(SampleTest, OpeningAPopupAsksTheUpdateHandlersOfItsItems) {
    frame->m_nClass = ID_PRIORITY;
    UINT first = 0, priority = 0, other = 0;
    Run({[&] {
        h.queueKey('T', w16testing::Alt);
        // The states are read in the wait callback, while the popup is open, because its update
        // handlers run at opening and not before.
        h.onWait([&] {
            HMENU type = Popup(frame, 1);
            first = State(type, ID_FIRST);
            priority = State(type, ID_PRIORITY);
            other = State(type, ID_OTHER);
            // One Escape closes the popup and the other leaves the menu bar, so that the program's
            // own loop can go on and end.
            h.queueKey(VK_ESCAPE);
            h.queueKey(VK_ESCAPE);
        });
    }});
    EXPECT_FALSE(first & MF_CHECKED);
    EXPECT_TRUE(priority & MF_CHECKED);
    EXPECT_FALSE(priority & MF_GRAYED);
    EXPECT_TRUE(other & MF_GRAYED) << "no handler, no update handler";
}

TEST_F(SampleTest, ChecksFollowTheStateEachTimeThePopupOpens) {
    UINT before = 0, after = 0;
    // The inner callback runs after openMail has returned. It writes through out to the caller's
    // variable, which must therefore live until Run is done.
    auto openMail = [&](UINT& out) {
        h.queueKey('M', w16testing::Alt);
        h.onWait([&] {
            out = State(Popup(frame, 2), ID_POSTCARD);
            h.queueKey(VK_ESCAPE);
            h.queueKey(VK_ESCAPE);
        });
    };
    // m_nKind starts as 1, a letter, so the post card is unchecked at first; the middle step sets
    // 0 and the second opening must show the check.
    Run({[&] { openMail(before); }, [&] { frame->m_nKind = 0; }, [&] { openMail(after); }});
    EXPECT_FALSE(before & MF_CHECKED);
    EXPECT_TRUE(after & MF_CHECKED);
}

TEST_F(SampleTest, IdleUpdatesCheckAndDisableTheToolBarButtons) {
    // The step only changes the state; the idle pass that follows it sets the button styles, so
    // they can be read once Run has returned.
    Run({[&] { frame->m_nClass = ID_PRIORITY; }});
    CToolBar& bar = frame->m_wndToolBar;
    auto style = [&](UINT id) { return bar.GetButtonStyle(bar.CommandToIndex(id)); };
    EXPECT_TRUE(style(ID_PRIORITY) & TBBS_CHECKED);
    EXPECT_FALSE(style(ID_FIRST) & TBBS_CHECKED);
    // m_nKind still has its initial 1, so the letter button is the checked one.
    EXPECT_TRUE(style(ID_LETTER) & TBBS_CHECKED);
    EXPECT_TRUE(style(ID_OTHER) & TBBS_DISABLED);
    EXPECT_FALSE(style(ID_PROGRAM_HELP) & TBBS_DISABLED);

    Run({[&] { frame->m_bHelpEnabled = FALSE; }});
    EXPECT_TRUE(style(ID_PROGRAM_HELP) & TBBS_DISABLED);
}

TEST_F(SampleTest, ADisabledButtonIgnoresClicks) {
    Run({[&] {
        // The click is queued from a step, after the first idle pass has disabled the button.
        QueueClick(ItemCenter(frame->m_wndToolBar, frame->m_wndToolBar.CommandToIndex(ID_OTHER)));
    }});
    EXPECT_TRUE(frame->m_commands.empty());
}

TEST_F(SampleTest, TheStatusLineShowsTheHighlightedItemsPromptAndReadyAfterwards) {
    std::vector<CString> seen;
    Run({[&] {
        h.queueKey('T', w16testing::Alt);
        h.onWait([&] {
            seen.push_back(StatusText());
            h.queueKey(VK_DOWN);
            // The second callback is set after the Down key is queued, so it sees the prompt of
            // the next item rather than the first one again.
            h.onWait([&] {
                seen.push_back(StatusText());
                h.queueKey(VK_ESCAPE);
                h.queueKey(VK_ESCAPE);
            });
        });
    }});
    // Stops the test here if a callback did not run, since the lines below index both entries.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "First Class Mail");
    EXPECT_EQ(seen[1], "Priority Mail");
    EXPECT_EQ(StatusText(), "Ready");
}

TEST_F(SampleTest, SetMessageStringTakesAStringIdOrAText) {
    // A nonzero wParam is a string id; with 0 the text comes from lParam.
    frame->SendMessage(WM_SETMESSAGESTRING, ID_LETTER);
    EXPECT_EQ(StatusText(), "Letter");
    frame->SendMessage(WM_SETMESSAGESTRING, 0,
                       reinterpret_cast<LPARAM>("Letter, First Class Mail - Domestic"));
    EXPECT_EQ(StatusText(), "Letter, First Class Mail - Domestic");
    // The frame's title string has a second part after a newline, which a prompt drops.
    frame->SendMessage(WM_SETMESSAGESTRING, IDR_MAINFRAME);
    EXPECT_EQ(StatusText(), "Sample");
}

TEST_F(SampleTest, AnUpdateHandlerMayWriteTheStatusLineOnEveryIdlePass) {
    Run({[&] { frame->m_nKind = 0; }});
    EXPECT_EQ(StatusText(), "Post Card, First Class Mail - Domestic");
}
