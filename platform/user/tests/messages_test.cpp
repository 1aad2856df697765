// Sending, posting, the queue's order and filters, keyboard translation, timers with the
// manual clock, and the end of the session.
#include "user_test_support.h"

#include <w16/kernel.h>

using namespace usertest;

namespace {

class Messages : public UserTest {};

TEST_F(Messages, SendIsReentrantAndPostedMessagesComeInOrderBeforePaint) {
    HWND w = popup(0, 0, 50, 50, kRed);
    int depth = 0, maxDepth = 0;
    rec().answer = [&](HWND hwnd, UINT m, WPARAM wp, LPARAM, LRESULT& r) {
        if (m != WM_USER) return false;
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        // Each level sends the next lower number and adds 1 to its answer. From 3 the calls go 3,
        // 2, 1, 0 and return 1, 2, 3, 4 on the way out, with four calls open at the deepest point.
        r = wp == 0 ? 1 : SendMessage(hwnd, WM_USER, static_cast<WPARAM>(wp - 1), 0) + 1;
        --depth;
        return true;
    };
    EXPECT_EQ(SendMessage(w, WM_USER, 3, 0), 4);
    EXPECT_EQ(maxDepth, 4);

    // The window is invalidated before anything is posted, yet WM_PAINT must still come last: it
    // is made when no posted message is left.
    InvalidateRect(w, nullptr, TRUE);
    PostMessage(w, WM_USER + 1, 1, 0);
    PostMessage(w, WM_USER + 2, 2, 0);
    // Posted to no window, so it belongs to the thread's queue; an unfiltered PeekMessage still
    // returns it in its turn.
    PostMessage(0, WM_USER + 3, 3, 0);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, 0, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 1) << "PM_NOREMOVE leaves it there";
    // Both ends of the range count. WM_USER + 2 is taken out from between its neighbours, which
    // leaves + 1 and + 3 in their old order for the loop below.
    ASSERT_TRUE(PeekMessage(&m, 0, WM_USER + 2, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 2) << "the range filter skips the first";
    std::vector<UINT> order;
    while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
        order.push_back(m.message);
        // Dispatching matters for the loop's end: handling WM_PAINT is what clears the update
        // area.
        DispatchMessage(&m);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 3, WM_PAINT}));
    EXPECT_FALSE(PeekMessage(&m, 0, 0, 0, PM_REMOVE)) << "painting validated the window";
}

TEST_F(Messages, QuitEndsGetMessageWithItsCodeWhateverTheFilters) {
    HWND w = popup(0, 0, 10, 10, kRed);
    PostQuitMessage(3);
    MSG m;
    // Neither the window nor the range WM_USER to WM_USER lets WM_QUIT through, yet it is returned
    // and makes GetMessage answer FALSE.
    EXPECT_FALSE(GetMessage(&m, w, WM_USER, WM_USER));
    EXPECT_EQ(m.wParam, 3);
    PostQuitMessage(7);
    // Returning 7 also shows that the first quit, with code 3, was used up.
    EXPECT_EQ(h.runMessageLoop(), 7);
}

TEST_F(Messages, RegisteredMessagesShareNumbersByNameIgnoringCase) {
    UINT a = RegisterWindowMessage("commdlg_FindReplace");
    EXPECT_GE(a, 0xC000);
    EXPECT_EQ(RegisterWindowMessage("COMMDLG_FINDREPLACE"), a);
    EXPECT_NE(RegisterWindowMessage("other"), a);
    EXPECT_EQ(RegisterWindowMessage(""), 0);
    EXPECT_FALSE(InSendMessage());
}

TEST_F(Messages, KeysGoToTheFocusAndTranslateIntoCharacters) {
    HWND main = popup(0, 0, 200, 200, kRed);
    HWND edit = child(main, 1, 0, 0, 50, 20, kBlue);
    SetFocus(edit);
    // Drops the messages of creation and focus, so the counts below cover the typing alone.
    rec().log.clear();
    h.type("aB1");
    std::vector<WPARAM> chars;
    for (const Logged& l : rec().log)
        if (l.hwnd == edit && l.msg == WM_CHAR) chars.push_back(l.wParam);
    EXPECT_EQ(chars, (std::vector<WPARAM>{'a', 'B', '1'}));
    EXPECT_EQ(rec().count(edit, WM_KEYDOWN), 4) << "a, Shift, B, 1";
    EXPECT_EQ(rec().count(main, WM_KEYDOWN), 0);

    rec().log.clear();
    // Control characters keep the low five bits of the letter: 'C' is 67, and 67 - 64 = 3.
    h.key('C', w16testing::Ctrl);
    for (const Logged& l : rec().log)
        if (l.msg == WM_CHAR) {
            EXPECT_EQ(l.wParam, 3) << "Ctrl+C is character 3";
        }
    rec().log.clear();
    h.key('X', w16testing::Alt);
    EXPECT_EQ(rec().count(edit, WM_SYSKEYDOWN), 2) << "Alt and X";
    EXPECT_EQ(rec().count(edit, WM_SYSCHAR), 1);
    EXPECT_EQ(rec().count(edit, WM_CHAR), 0);
    for (const Logged& l : rec().log)
        if (l.msg == WM_SYSKEYDOWN && l.wParam == 'X') {
            // Bit 29 of lParam is the context code, set while Alt is held.
            EXPECT_TRUE(l.lParam & (1 << 29));
        }
}

TEST_F(Messages, KeyStateFollowsTheMessagesRetrieved) {
    HWND main = popup(0, 0, 100, 100, kRed);
    SetFocus(main);
    int shiftInKey = 0;
    rec().answer = [&](HWND, UINT m, WPARAM wp, LPARAM, LRESULT&) {
        // Read inside the handler, since the key state follows the message being handled; by the
        // time type() returns Shift is up again. A negative value means the key is down.
        if (m == WM_KEYDOWN && wp == 'A') shiftInKey = GetKeyState(VK_SHIFT);
        return false;
    };
    h.type("A");
    EXPECT_LT(shiftInKey, 0) << "Shift was down when A came";
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
}

TEST_F(Messages, AltF4ClosesTheWindow) {
    HWND main = CreateWindow("Test", "m", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 200, 0, 0, 0,
                             nullptr);
    h.runUntilIdle();
    // The keys go to the active window, so the rest would prove nothing if main were not active.
    ASSERT_EQ(GetActiveWindow(), main);
    h.key(VK_F4, w16testing::Alt);
    EXPECT_EQ(rec().count(main, WM_CLOSE), 1);
    EXPECT_FALSE(IsWindow(main));
}

TEST_F(Messages, TimersComeWhenDueOncePerPeriodAndCoalesce) {
    HWND w = popup(0, 0, 10, 10, kRed);
    EXPECT_EQ(SetTimer(w, 1, 500, nullptr), 1);
    h.advance(499);
    EXPECT_EQ(rec().count(w, WM_TIMER), 0);
    h.advance(1);
    EXPECT_EQ(rec().count(w, WM_TIMER), 1);
    // The clock goes from 500 to 2500 and stops at 1000, 1500, 2000 and 2500: four more messages,
    // five in all.
    h.advance(2000);
    EXPECT_EQ(rec().count(w, WM_TIMER), 5) << "advance stops at every period";
    // A program that does not read its queue gets one message for many periods.
    h.advanceClock(5000);
    // The clock jumped over ten periods of 500 without the queue being read, but one message
    // stands for all of them, so 5 becomes 6.
    h.runUntilIdle();
    EXPECT_EQ(rec().count(w, WM_TIMER), 6);
    EXPECT_TRUE(KillTimer(w, 1));
    EXPECT_FALSE(KillTimer(w, 1));
    h.advance(1000);
    EXPECT_EQ(rec().count(w, WM_TIMER), 6);
}

TEST_F(Messages, TimerCallbacksAndThreadTimers) {
    // Static because a TIMERPROC is a plain function pointer and the lambda may not capture. They
    // outlive the test, so they are reset for a repeated run.
    static int calls = 0;
    static UINT lastId = 0;
    calls = 0;
    TIMERPROC cb = [](HWND, UINT, UINT id, DWORD) {
        ++calls;
        lastId = id;
    };
    // Without a window the system picks the timer's number, and the returned id is the one to use
    // for KillTimer.
    UINT id = SetTimer(0, 0, 100, cb);
    ASSERT_NE(id, 0);
    // 350 / 100 gives three full periods, at 100, 200 and 300; the 50 left over do not fire.
    h.advance(350);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(lastId, id);
    KillTimer(0, id);
    h.advance(300);
    EXPECT_EQ(calls, 3);
}

TEST_F(Messages, GetMessageWaitsForTheNextTimerThroughTheSteps) {
    HWND w = popup(0, 0, 10, 10, kRed);
    SetTimer(w, 9, 1000, nullptr);
    // GetMessage finds nothing and waits, which runs this step; moving the clock by one full
    // period makes the timer due and ends the wait.
    h.onWait([&] { h.advanceClock(1000); });
    MSG m;
    ASSERT_TRUE(GetMessage(&m, 0, 0, 0));
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.wParam, 9);
    EXPECT_EQ(h.pendingSteps(), 0u);
    // With no step left a blocking wait ends the loop instead of hanging.
    KillTimer(w, 9);
    EXPECT_FALSE(GetMessage(&m, 0, 0, 0));
}

TEST_F(Messages, QueryEndSessionRefusalKeepsTheProgramRunning) {
    HWND a = popup(0, 0, 10, 10, kRed);
    HWND b = popup(20, 0, 10, 10, kBlue);
    bool refuse = true;
    // Only a is answered here; b gets the default answer. refuse is captured by reference, so
    // changing it below changes the answer without a new handler.
    rec().answer = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (m != WM_QUERYENDSESSION || hwnd != a) return false;
        r = refuse ? 0 : 1;
        return true;
    };
    h.endSession();
    EXPECT_FALSE(h.quitSeen());
    EXPECT_TRUE(IsWindow(a));
    // Accepts either no WM_ENDSESSION at all or one with FALSE, which tells a window that the
    // session goes on.
    for (const Logged& l : rec().log)
        if (l.msg == WM_ENDSESSION) {
            EXPECT_EQ(l.wParam, FALSE);
        }
    refuse = false;
    // Clears the refused round, whose messages may carry FALSE, before the accepted round is
    // checked for TRUE.
    rec().log.clear();
    h.endSession();
    EXPECT_EQ(rec().count(a, WM_ENDSESSION), 1);
    EXPECT_EQ(rec().count(b, WM_ENDSESSION), 1);
    for (const Logged& l : rec().log)
        if (l.msg == WM_ENDSESSION) {
            EXPECT_EQ(l.wParam, TRUE);
        }
    EXPECT_TRUE(h.quitSeen());
}

} // namespace
