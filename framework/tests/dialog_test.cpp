// Modal and modeless dialogs: initialisation data, colours, centring, OK and Cancel, and
// the dialog keys of a modeless dialog through the application's loop.
#include "sample_fixture.h"

TEST_F(SampleTest, AModalDialogFillsItsListFromInitialisationDataAndEndsWithOK) {
    int items = 0;
    CString second;
    COLORREF face = 0, picture = 0;
    CRect dlgRect, frameRect;
    // The modal dialog runs its own loop inside the posted command, so the inner callback is the
    // place to look at it while it is open. What it reads is copied to the locals above, because
    // the dialog is gone by the time Run returns.
    Run({[&] {
        frame->PostMessage(WM_COMMAND, ID_CHOOSE);
        h.onWait([&] {
            CWnd* dlg = CWnd::GetActiveWindow();
            ASSERT_NE(dlg, nullptr);
            auto* list = dlg->GetDlgItemAs<CListBox>(IDC_TOPICS);
            items = list->GetCount();
            list->GetText(1, second);
            // This selection is what OK hands back: index 1 is Beta, which is later found in
            // m_strChosen.
            list->SetCurSel(1);
            dlg->GetWindowRect(&dlgRect);
            frame->GetWindowRect(&frameRect);
            face = h.clientPixel(dlg->m_hWnd, 2, 2);
            picture = h.clientPixel(GetDlgItem(dlg->m_hWnd, IDC_PICTURE), 3, 3);
            h.queueKey(VK_RETURN);
        });
    }});
    EXPECT_EQ(items, 3);
    EXPECT_EQ(second, "Beta");
    EXPECT_EQ(face, RGB(192, 192, 192)) << "the application's dialog colour";
    EXPECT_EQ(picture, RGB(255, 0, 0)) << "the owner-drawn button drew itself";
    EXPECT_EQ(dlgRect.CenterPoint().x, frameRect.CenterPoint().x);
    // Halving an odd height rounds, so the two centres may differ by one pixel.
    EXPECT_NEAR(dlgRect.CenterPoint().y, frameRect.CenterPoint().y, 1);
    EXPECT_EQ(frame->m_nChooseResult, IDOK);
    EXPECT_EQ(frame->m_strChosen, "Beta");
    EXPECT_TRUE(frame->IsWindowEnabled()) << "the owner comes back";
}

TEST_F(SampleTest, EscapeCancelsAModalDialog) {
    Run({[&] {
        frame->PostMessage(WM_COMMAND, ID_CHOOSE);
        h.onWait([&] { h.queueKey(VK_ESCAPE); });
    }});
    EXPECT_EQ(frame->m_nChooseResult, IDCANCEL);
    // Cancelling must leave the chosen text empty as well as return IDCANCEL.
    EXPECT_EQ(frame->m_strChosen, "");
}

TEST_F(SampleTest, CenteringKeepsADialogOnTheScreen) {
    // The frame now spans x from -300 to 100, so its centre is at -100. A dialog merely centred on
    // it would start left of the screen.
    frame->MoveWindow(-300, 500, 400, 300);
    CRect dlgRect;
    Run({[&] {
        frame->PostMessage(WM_COMMAND, ID_CHOOSE);
        h.onWait([&] {
            CWnd::GetActiveWindow()->GetWindowRect(&dlgRect);
            h.queueKey(VK_ESCAPE);
        });
    }});
    EXPECT_GE(dlgRect.left, 0);
    EXPECT_LE(dlgRect.bottom, GetSystemMetrics(SM_CYSCREEN));
}

TEST_F(SampleTest, AModelessDialogTakesDialogKeysThroughTheLoopAndCancelDestroysIt) {
    HWND second = 0, focusAfterTab = 0;
    bool shown = false;
    // The work is split into steps so that each posted message or queued key is handled before the
    // next step looks at the result: the dialog exists in the second, and Tab has moved the focus
    // by the third.
    Run({[&] { frame->PostMessage(WM_COMMAND, ID_NOTES); },
         [&] {
             shown = frame->m_dlgNotes.m_hWnd && frame->m_dlgNotes.IsWindowVisible();
             second = GetDlgItem(frame->m_dlgNotes.m_hWnd, IDC_NOTE2);
             frame->m_dlgNotes.GetDlgItem(IDC_NOTE1)->SetFocus();
             h.queueKey(VK_TAB);
         },
         [&] {
             focusAfterTab = GetFocus();
             h.queueKey(VK_ESCAPE);
         }});
    EXPECT_TRUE(shown);
    EXPECT_EQ(focusAfterTab, second);
    EXPECT_EQ(frame->m_dlgNotes.m_nCancels, 1);
    // A zero handle shows that the window was destroyed, not just hidden; the dialog object itself
    // is a member of the frame and stays readable.
    EXPECT_EQ(frame->m_dlgNotes.m_hWnd, 0);
    EXPECT_TRUE(IsWindow(frame->m_hWnd));
}

TEST_F(SampleTest, AcceleratorsOfTheMainFrameWorkWhileAModelessDialogHasTheFocus) {
    Run({[&] { frame->PostMessage(WM_COMMAND, ID_NOTES); },
         [&] {
             frame->m_dlgNotes.GetDlgItem(IDC_NOTE1)->SetFocus();
             h.queueKey(VK_F1);
         }});
    // ID_NOTES comes from the posted command and the help command from F1, pressed while a control
    // of the dialog has the focus.
    EXPECT_EQ(frame->m_commands, (std::vector<UINT>{ID_NOTES, ID_PROGRAM_HELP}));
}
