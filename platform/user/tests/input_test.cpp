// Mouse routing, capture, double clicks, activation and focus, disabled windows.
#include "user_test_support.h"

#include <w16/kernel.h>

using namespace usertest;

namespace {

// Simulated mouse input goes through the harness h, and the tests check which windows receive
// messages and what becomes of capture, activation, focus and cursor. Windows report into the
// shared log behind rec(), which several tests clear after setup so that their counts cover only
// the input under test. A test steers a window's reply through rec().answer, whose callback
// returns true when it has filled in the result. In the modal loop test, steps registered with
// h.onWait queue the next input whenever the loop waits.
class Input : public UserTest {};

// Keeps the order of the log, so back() is the latest mouse message. WM_MOUSEACTIVATE and the
// non-client mouse messages lie outside this range and are not returned.
std::vector<Logged> mouseOf(HWND w) {
    std::vector<Logged> out;
    for (const Logged& l : rec().log)
        if (l.hwnd == w && l.msg >= WM_MOUSEFIRST && l.msg <= WM_MOUSELAST) out.push_back(l);
    return out;
}

TEST_F(Input, MouseMessagesGoToTheWindowUnderThePointerInClientCoordinates) {
    HWND back = popup(100, 100, 200, 200, kRed);
    HWND front = popup(150, 150, 100, 100, kBlue);
    rec().log.clear();
    // The point lies in both pop-ups: back spans 100 to 300 and front 150 to 250. The one created
    // later is on top and must win.
    h.click(160, 170);
    auto f = mouseOf(front);
    // The checks below count from the end, so moves logged before the press do no harm, but two
    // entries must exist.
    ASSERT_GE(f.size(), 2u);
    EXPECT_EQ(f[f.size() - 2].msg, WM_LBUTTONDOWN);
    // Client coordinates: 160 - 150 = 10 across and 170 - 150 = 20 down.
    EXPECT_EQ(GET_X_LPARAM(f[f.size() - 2].lParam), 10);
    EXPECT_EQ(GET_Y_LPARAM(f[f.size() - 2].lParam), 20);
    EXPECT_EQ(f[f.size() - 2].wParam & MK_LBUTTON, MK_LBUTTON);
    EXPECT_EQ(f.back().msg, WM_LBUTTONUP);
    EXPECT_TRUE(mouseOf(back).empty());
    h.click(110, 110);
    EXPECT_EQ(rec().count(back, WM_LBUTTONDOWN), 1);
    POINT p;
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 110);
    // GetMessagePos packs screen coordinates, unlike the client coordinates in the lParam of the
    // button messages.
    EXPECT_EQ(GetMessagePos(), MAKELONG(110, 110));
}

TEST_F(Input, ParentsHearOfClicksOnTheirChildren) {
    HWND top = popup(100, 100, 300, 300, kRed);
    HWND mid = child(top, 1, 10, 10, 200, 200, kGreen);
    HWND leaf = child(mid, 2, 10, 10, 50, 50, kBlue);
    rec().log.clear();
    // The leaf starts at 100 + 10 + 10 = 120 on the screen, so the click lands at (5, 10) inside
    // it.
    h.click(125, 130);
    EXPECT_EQ(rec().count(leaf, WM_LBUTTONDOWN), 1);
    std::vector<std::pair<HWND, LPARAM>> notes;
    for (const Logged& l : rec().log)
        if (l.msg == WM_PARENTNOTIFY && l.wParam == WM_LBUTTONDOWN)
            notes.emplace_back(l.hwnd, l.lParam);
    // One note for each ancestor, the nearest first.
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].first, mid);
    // Each parent gets the point in its own client area. That of mid starts at 110, giving 15 and
    // 20; that of top starts at 100, giving 25 and 30.
    EXPECT_EQ(notes[0].second, MAKELPARAM(15, 20));
    EXPECT_EQ(notes[1].first, top);
    EXPECT_EQ(notes[1].second, MAKELPARAM(25, 30));
}

TEST_F(Input, CaptureKeepsADragWithTheWindowThatStartedIt) {
    HWND source = popup(0, 0, 100, 100, kRed);
    HWND other = popup(300, 300, 100, 100, kBlue);
    rec().answer = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT&) {
        // Without the capture, the end of the drag at (350, 350) would be routed to other, which
        // covers that point.
        if (hwnd == source && m == WM_LBUTTONDOWN) SetCapture(hwnd);
        if (hwnd == source && m == WM_LBUTTONUP) ReleaseCapture();
        return false;
    };
    rec().log.clear();
    h.drag(POINT{50, 50}, POINT{350, 350});
    EXPECT_TRUE(mouseOf(other).empty()) << "the capture took everything";
    auto s = mouseOf(source);
    ASSERT_FALSE(s.empty());
    EXPECT_EQ(s.back().msg, WM_LBUTTONUP);
    EXPECT_EQ(GET_X_LPARAM(s.back().lParam), 350) << "outside its client area, still relative";
    EXPECT_EQ(GetCapture(), 0);
    h.click(350, 350);
    EXPECT_EQ(rec().count(other, WM_LBUTTONDOWN), 1) << "released: routing is back to normal";
}

TEST_F(Input, DoubleClicksOnlyForClassesThatAskForThem) {
    HWND plain = popup(0, 0, 100, 100, kRed);
    HWND dbl = popup(200, 0, 100, 100, kBlue, "TestDbl");
    // Nothing clears the log in this test, so the counts for each window add up from one step to
    // the next.
    h.doubleClick(50, 50);
    EXPECT_EQ(rec().count(plain, WM_LBUTTONDOWN), 2);
    EXPECT_EQ(rec().count(plain, WM_LBUTTONDBLCLK), 0);
    h.doubleClick(250, 50);
    EXPECT_EQ(rec().count(dbl, WM_LBUTTONDOWN), 1);
    EXPECT_EQ(rec().count(dbl, WM_LBUTTONDBLCLK), 1);
    // Too slow is two single clicks.
    h.click(250, 50);
    // One millisecond past the limit, so the time alone rules out a double click; the position is
    // unchanged.
    h.advanceClock(GetDoubleClickTime() + 1);
    h.click(250, 50);
    // Still the one from the doubleClick call above.
    EXPECT_EQ(rec().count(dbl, WM_LBUTTONDBLCLK), 1);
    // Too far apart as well.
    h.click(220, 20);
    // Both points lie inside dbl, which spans 200 to 300 across, so it is the distance of 60
    // pixels that counts and not a change of window.
    h.click(280, 80);
    EXPECT_EQ(rec().count(dbl, WM_LBUTTONDBLCLK), 1);
}

TEST_F(Input, OwnedPopupThatAnswersNoActivateLeavesActivationAndFocusAlone) {
    HWND main = CreateWindow("Test", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0,
                             0, nullptr);
    HWND field = child(main, 5, 10, 10, 100, 20, kGreen);
    // With the focus on a child, the test can tell a lost focus (field) from a lost activation
    // (main).
    SetFocus(field);
    HWND palette = CreateWindow("Test", "", WS_POPUP, 500, 100, 80, 80, main, 0, 0, nullptr);
    rec().colour[palette] = kYellow;
    // Showing it in the ordinary way would activate the palette and spoil the starting state
    // asserted below.
    ShowWindow(palette, SW_SHOWNOACTIVATE);
    h.runUntilIdle();
    rec().answer = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (hwnd == palette && m == WM_MOUSEACTIVATE) {
            r = MA_NOACTIVATE;
            return true;
        }
        return false;
    };
    ASSERT_EQ(GetActiveWindow(), main);
    rec().log.clear();
    h.click(540, 140);
    EXPECT_EQ(rec().count(palette, WM_MOUSEACTIVATE), 1);
    EXPECT_EQ(rec().count(palette, WM_LBUTTONDOWN), 1) << "the click itself arrives";
    EXPECT_EQ(GetActiveWindow(), main);
    EXPECT_EQ(GetFocus(), field);
    EXPECT_EQ(rec().count(main, WM_ACTIVATE), 0);
    EXPECT_EQ(rec().count(field, WM_KILLFOCUS), 0);
    // GW_CHILD of the desktop gives the topmost top-level window.
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), palette) << "owned pop-ups stay above";

    // MA_ACTIVATEANDEAT activates but swallows the click.
    rec().answer = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (hwnd == palette && m == WM_MOUSEACTIVATE) {
            r = MA_ACTIVATEANDEAT;
            return true;
        }
        return false;
    };
    // The first click left a WM_LBUTTONDOWN for the palette in the log, which would break the
    // count of zero below.
    rec().log.clear();
    h.click(540, 140);
    EXPECT_EQ(GetActiveWindow(), palette);
    EXPECT_EQ(rec().count(palette, WM_LBUTTONDOWN), 0);
    EXPECT_EQ(rec().count(main, WM_NCACTIVATE), 1);
    EXPECT_EQ(rec().count(field, WM_KILLFOCUS), 1);
}

TEST_F(Input, OwnedPopupsHideWhileTheirOwnerIsAnIcon) {
    HWND main = CreateWindow("Test", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, 0,
                             0, nullptr);
    HWND shown = popup(500, 100, 80, 80, kYellow, "Test", WS_POPUP | WS_VISIBLE, main);
    // Created without WS_VISIBLE, so it is already hidden when the owner is minimized and must
    // stay so after the restore.
    HWND hidden = CreateWindow("Test", "", WS_POPUP, 600, 100, 80, 80, main, 0, 0, nullptr);
    ShowWindow(main, SW_MINIMIZE);
    h.runUntilIdle();
    EXPECT_FALSE(IsWindowVisible(shown));
    // The middle of shown, which spans 500 to 580 and 100 to 180. The owner ends at 400, so only
    // the desktop background can be behind it.
    EXPECT_EQ(h.pixel(540, 140), GetSysColor(COLOR_BACKGROUND));
    ShowWindow(main, SW_RESTORE);
    h.runUntilIdle();
    EXPECT_TRUE(IsWindowVisible(shown));
    EXPECT_FALSE(IsWindowVisible(hidden)) << "only what was shown comes back";
    EXPECT_EQ(h.pixel(540, 140), kYellow);
}

TEST_F(Input, ClickActivationSendsTheActivationMessagesAndMovesTheFocus) {
    HWND a = CreateWindow("Test", "a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300, 0, 0, 0,
                          nullptr);
    HWND b = CreateWindow("Test", "b", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 0, 300, 300, 0, 0, 0,
                          nullptr);
    h.runUntilIdle();
    ASSERT_EQ(GetActiveWindow(), b);
    rec().log.clear();
    // Inside a, which ends at 300, and clear of b, which starts at 400.
    h.click(150, 150);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), a) << "DefWindowProc gives an activated window the focus";
    auto seq = rec().log;
    std::vector<std::pair<HWND, UINT>> got;
    for (const Logged& l : seq)
        if (l.msg == WM_NCACTIVATE || l.msg == WM_ACTIVATE || l.msg == WM_SETFOCUS ||
            l.msg == WM_KILLFOCUS)
            got.emplace_back(l.hwnd, l.msg);
    // The old window loses the focus and then its activation before the new one hears anything.
    // WM_SETFOCUS comes last because it results from the default handling of WM_ACTIVATE.
    std::vector<std::pair<HWND, UINT>> want = {{b, WM_KILLFOCUS}, {b, WM_NCACTIVATE},
                                               {b, WM_ACTIVATE},  {a, WM_NCACTIVATE},
                                               {a, WM_ACTIVATE},  {a, WM_SETFOCUS}};
    EXPECT_EQ(got, want);
    for (const Logged& l : seq)
        if (l.hwnd == a && l.msg == WM_ACTIVATE) {
            EXPECT_EQ(l.wParam, WA_CLICKACTIVE);
        }
}

TEST_F(Input, ModalLoopWithADisabledOwnerBeepsAtClicksOnTheOwner) {
    HWND owner = CreateWindow("Test", "owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0,
                              0, 0, nullptr);
    h.runUntilIdle();
    HWND box = CreateWindow("Test", "box", WS_POPUP | WS_CAPTION | WS_VISIBLE, 500, 100, 200, 100,
                            owner, 0, 0, nullptr);
    rec().colour[box] = kYellow;
    EnableWindow(owner, FALSE);
    bool done = false;
    rec().answer = [&](HWND hwnd, UINT m, WPARAM, LPARAM, LRESULT&) {
        if (hwnd == box && m == WM_LBUTTONUP) done = true;
        return false;
    };
    int beepsBefore = h.beeps();
    // The steps run each time the modal loop waits.
    h.onWait([&] {
        // The input is queued, not delivered at once, so that the GetMessage loop below fetches it
        // as a program would.
        h.queuePress(100, 100);
        h.queueRelease(100, 100);
    });
    h.onWait([&] {
        // This step runs at the next wait, when the loop has used up the click on the owner. The
        // press and release together give one beep.
        EXPECT_EQ(h.beeps(), beepsBefore + 1);
        EXPECT_EQ(GetActiveWindow(), box) << "the owner's pop-up keeps the activation";
        EXPECT_EQ(rec().count(owner, WM_LBUTTONDOWN), 0);
        POINT p = h.toScreen(box, 20, 20);
        h.queuePress(p.x, p.y);
        h.queueRelease(p.x, p.y);
    });
    MSG m;
    // done is tested first, so the loop does not wait for more input once the box has seen the
    // release.
    while (!done && GetMessage(&m, 0, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    EXPECT_TRUE(done);
    // The owner must be enabled before the box goes, since a disabled window cannot take the
    // activation back.
    EnableWindow(owner, TRUE);
    DestroyWindow(box);
    EXPECT_EQ(GetActiveWindow(), owner) << "the owner takes the activation back";
}

TEST_F(Input, AWindowActivatedAgainGivesTheFocusBackToTheControlThatHadIt) {
    HWND a = CreateWindow("Test", "a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 300, 0, 0, 0,
                          nullptr);
    // The panel puts the controls two levels below a, so the remembered focus need not be a direct
    // child.
    HWND panel = CreateWindow("Test", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 200, a, 0, 0, nullptr);
    HWND field =
        CreateWindow("Test", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, panel, 0, 0, nullptr);
    HWND other =
        CreateWindow("Test", "", WS_CHILD | WS_VISIBLE, 10, 40, 50, 20, panel, 0, 0, nullptr);
    HWND b = CreateWindow("Test", "b", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 0, 300, 300, 0, 0, 0,
                          nullptr);
    h.runUntilIdle();
    // Focusing a control also activates its top-level window, which brings a forward although b
    // was created last.
    SetFocus(field);
    ASSERT_EQ(GetActiveWindow(), a);

    // Another program's window comes forward, then the user clicks back on a's frame.
    SetActiveWindow(b);
    EXPECT_EQ(GetFocus(), b);
    SetActiveWindow(a);
    EXPECT_EQ(GetFocus(), field) << "back from another window";

    // A modal box: the owner is disabled (which takes its focus), then enabled again
    // and activated when the box goes.
    HWND box = CreateWindow("Test", "box", WS_POPUP | WS_CAPTION | WS_VISIBLE, 500, 100, 200, 100,
                            a, 0, 0, nullptr);
    EnableWindow(a, FALSE);
    EXPECT_EQ(GetFocus(), box);
    EnableWindow(a, TRUE);
    DestroyWindow(box);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), field) << "back from a modal box";

    // A control that went away, or was disabled meanwhile, leaves the focus to the frame.
    SetActiveWindow(b);
    // Disabled while b is active, so a finds out only when it tries to restore the focus.
    EnableWindow(field, FALSE);
    SetActiveWindow(a);
    EXPECT_EQ(GetFocus(), a);
    EnableWindow(field, TRUE);
    SetFocus(other);
    SetActiveWindow(b);
    // field is enabled again by now, yet the focus must go to the frame and not fall back to that
    // earlier control.
    DestroyWindow(other);
    SetActiveWindow(a);
    EXPECT_EQ(GetFocus(), a);
}

TEST_F(Input, SetCursorFollowsTheHitAndTheClassCursor) {
    HWND w = CreateWindow("Test", "w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, 0, 0,
                          0, nullptr);
    h.runUntilIdle();
    h.moveTo(200, 200);
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_ARROW));
    RECT r;
    GetWindowRect(w, &r);
    // The right edge of a window rectangle is exclusive, so right - 2 is a pixel on the frame.
    h.moveTo(r.right - 2, 200);
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_SIZEWE));
    h.moveTo(r.left + 1, r.top + 1);
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_SIZENWSE));
    // x = 200 keeps clear of the corners, where a diagonal cursor would show.
    h.moveTo(200, r.bottom - 1);
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_SIZENS));
}

} // namespace
