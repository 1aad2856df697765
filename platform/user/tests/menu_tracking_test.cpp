// The menu loop through the harness: mouse and keyboard, the messages in their order,
// grayed items, the system menu, TrackPopupMenu, and a look at an open popup.
#include "menu_test_support.h"

#include <algorithm>
#include <cstdlib>

using namespace menutest;

namespace {

using MenuTracking = MenuTest;

// The order of the first occurrences of the menu messages in the log.
std::vector<UINT> menuMessages(HWND w) {
    // Only neighbouring repeats are merged. Two WM_SYSCOMMAND in a row give one entry, but a
    // message that returns after a different one is listed again.
    std::vector<UINT> out;
    for (const Logged& l : rec().log)
        if (l.hwnd == w &&
            (l.msg == WM_INITMENU || l.msg == WM_INITMENUPOPUP || l.msg == WM_COMMAND ||
             l.msg == WM_SYSCOMMAND) &&
            (out.empty() || out.back() != l.msg))
            out.push_back(l.msg);
    return out;
}

} // namespace

TEST_F(MenuTracking, PressDragAndReleaseChoosesAnItem) {
    HWND w = frame();
    HMENU file = GetSubMenu(GetMenu(w), 0);
    POINT p = barPoint(w, 0);
    // The step has to be registered before the press, because it must be in place when the menu
    // loop first waits.
    h.onWait([&] {
        auto pops = openPopups();
        ASSERT_EQ(pops.size(), 1u);
        // The point can be worked out only now, as it needs the popup's position on the screen.
        POINT open = popupPoint(pops[0], file, 1);
        // The button is still down from h.press, so a move and a release are enough to choose; no
        // second press is queued.
        h.queueMove(open.x, open.y);
        h.queueRelease(open.x, open.y);
    });
    h.press(p.x, p.y);
    h.runUntilIdle();
    EXPECT_EQ(commands(w, IDM_OPEN), 1);
    auto popups = messages(w, WM_INITMENUPOPUP);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].wParam, file);
    EXPECT_EQ(LOWORD(popups[0].lParam), 0) << "index in the bar";
    EXPECT_EQ(HIWORD(popups[0].lParam), 0) << "not the system menu";
    EXPECT_EQ(menuMessages(w),
              (std::vector<UINT>{WM_SYSCOMMAND, WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}));
    // A bar item that opens a popup is reported by its submenu handle and a plain item by its id.
    // The closing -1 stands for the 0xFFFF flags.
    EXPECT_EQ(selections(w), (std::vector<int>{file, static_cast<int>(IDM_OPEN), -1}));
    auto cmd = messages(w, WM_COMMAND);
    EXPECT_EQ(cmd[0].lParam, 0) << "a menu command: no control, no accelerator flag";
    EXPECT_TRUE(openPopups().empty());
}

TEST_F(MenuTracking, ClickOpensAndSecondClickChooses) {
    HWND w = frame();
    HMENU edit = GetSubMenu(GetMenu(w), 1);
    POINT p = barPoint(w, 1);
    // h.click includes the release, so an open popup at this wait shows that letting go over the
    // title did not close it.
    h.onWait([&] {
        ASSERT_EQ(openPopups().size(), 1u) << "the popup stays after the release";
        POINT copy = popupPoint(openPopups()[0], edit, 2);
        h.queuePress(copy.x, copy.y);
        h.queueRelease(copy.x, copy.y);
    });
    h.click(p.x, p.y);
    h.runUntilIdle();
    EXPECT_EQ(commands(w, IDM_COPY), 1);
}

TEST_F(MenuTracking, GrayedItemCannotBeChosenWithTheMouse) {
    HWND w = frame();
    HMENU file = GetSubMenu(GetMenu(w), 0);
    POINT p = barPoint(w, 0);
    h.onWait([&] {
        POINT save = popupPoint(openPopups()[0], file, 2);
        h.queuePress(save.x, save.y);
        h.queueRelease(save.x, save.y);
    });
    // This step runs at the next wait, after the click on Save has been handled. Had that click
    // chosen the item, the popup would be gone.
    h.onWait([&] {
        EXPECT_EQ(openPopups().size(), 1u) << "the menu stays open";
        // The first Escape closes the popup and the second leaves the bar.
        h.queueKey(VK_ESCAPE);
        h.queueKey(VK_ESCAPE);
    });
    h.click(p.x, p.y);
    h.runUntilIdle();
    EXPECT_EQ(commands(w, IDM_SAVE), 0);
    EXPECT_TRUE(openPopups().empty());
    auto sel = selections(w);
    EXPECT_NE(std::find(sel.begin(), sel.end(), static_cast<int>(IDM_SAVE)), sel.end())
        << "a grayed item is still highlighted, so its prompt shows";
}

TEST_F(MenuTracking, PressOutsideLeavesTheMenu) {
    HWND w = frame();
    POINT p = barPoint(w, 0);
    h.onWait([&] {
        // The frame starts at (40, 30) and measures 500 by 300, so it ends at (540, 330), far from
        // this point.
        h.queuePress(900, 700);
        h.queueRelease(900, 700);
    });
    h.click(p.x, p.y);
    h.runUntilIdle();
    EXPECT_TRUE(openPopups().empty());
    EXPECT_EQ(messages(w, WM_COMMAND).size(), 0u);
    EXPECT_EQ(selections(w).back(), -1) << "the end of the loop is reported";
}

TEST_F(MenuTracking, AltMnemonicArrowsSkipGrayedAndEnterChooses) {
    HWND w = frame();
    HMENU file = GetSubMenu(GetMenu(w), 0);
    h.onWait([&] {
        EXPECT_EQ(openPopups().size(), 1u);
        // All three keys are queued in one step; the loop takes them in order, and nothing between
        // them needs checking.
        h.queueKey(VK_DOWN);
        h.queueKey(VK_DOWN);
        h.queueKey(VK_RETURN);
    });
    h.key('F', w16testing::Alt);
    h.runUntilIdle();
    // New is highlighted on opening; Down gives Open; Down skips the grayed Save and the
    // separator and gives Word Wrap.
    EXPECT_EQ(selections(w),
              (std::vector<int>{file, static_cast<int>(IDM_NEW), static_cast<int>(IDM_OPEN),
                                static_cast<int>(IDM_WRAP), -1}));
    EXPECT_EQ(commands(w, IDM_WRAP), 1);
    EXPECT_EQ(menuMessages(w),
              (std::vector<UINT>{WM_SYSCOMMAND, WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}));
}

TEST_F(MenuTracking, AltAloneEntersTheBarAndArrowsOpenPopups) {
    HWND w = frame();
    HMENU bar = GetMenu(w);
    h.onWait([&] {
        EXPECT_TRUE(openPopups().empty()) << "Alt only highlights the first item";
        EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION) & MF_HILITE, MF_HILITE);
        // Right moves the highlight from item 0 to item 1, and Down opens that item's popup. The
        // popup is there to check only at the next wait.
        h.queueKey(VK_RIGHT);
        h.queueKey(VK_DOWN);
    });
    h.onWait([&] {
        EXPECT_EQ(openPopups().size(), 1u);
        h.queueKey(VK_UP); // wraps to Paste
        h.queueKey(VK_RETURN);
    });
    h.key(VK_MENU);
    h.runUntilIdle();
    EXPECT_EQ(commands(w, IDM_PASTE), 1);
    EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION) & MF_HILITE, 0u) << "the bar is plain again";
}

TEST_F(MenuTracking, EscapeClosesThePopupThenTheBar) {
    HWND w = frame();
    HMENU bar = GetMenu(w);
    // The two Escapes sit in separate steps so that the state between them can be checked.
    h.onWait([&] { h.queueKey(VK_ESCAPE); });
    h.onWait([&] {
        EXPECT_TRUE(openPopups().empty());
        EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION) & MF_HILITE, MF_HILITE) << "still in the bar";
        h.queueKey(VK_ESCAPE);
    });
    h.key('E', w16testing::Alt);
    // Proves that both steps ran. The expectations inside a step that is never reached would
    // otherwise go unnoticed.
    EXPECT_EQ(h.pendingSteps(), 0u);
    EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION) & MF_HILITE, 0u);
    EXPECT_EQ(messages(w, WM_COMMAND).size(), 0u);
}

TEST_F(MenuTracking, MnemonicInThePopupChoosesAndAGrayedOneDoesNot) {
    HWND w = frame();
    h.onWait([&] { h.queueKey('T'); }); // Cu&t is grayed
    // Reaching this step with the popup still open is part of the test: C can choose Copy only if
    // T neither chose Cut nor closed the menu.
    h.onWait([&] { h.queueKey('C'); });
    h.key('E', w16testing::Alt);
    h.runUntilIdle();
    EXPECT_EQ(commands(w, IDM_CUT), 0);
    EXPECT_EQ(commands(w, IDM_COPY), 1);
}

TEST_F(MenuTracking, F10EntersAndUnknownMnemonicAsksTheWindow) {
    HWND w = frame();
    rec().answer = [&](HWND hw, UINT m, WPARAM, LPARAM, LRESULT& r) {
        if (hw == w && m == WM_MENUCHAR) {
            // The two words differ in meaning: the low word is the item's position in the bar, and
            // the high word asks the loop to select that item.
            r = MAKELRESULT(2, 2); // pick the Help item
            return true;
        }
        return false;
    };
    // No title in the bar has Q as its mnemonic, so the loop has to ask the window.
    h.onWait([&] { h.queueKey('Q'); });
    h.onWait([&] {
        EXPECT_EQ(openPopups().size(), 1u);
        h.queueKey(VK_ESCAPE);
        h.queueKey(VK_ESCAPE);
    });
    h.key(VK_F10);
    auto chars = messages(w, WM_MENUCHAR);
    ASSERT_EQ(chars.size(), 1u);
    // The key was queued as the virtual key 'Q', but the window gets the character, which is lower
    // case without Shift.
    EXPECT_EQ(chars[0].wParam, 'q');
    auto popups = messages(w, WM_INITMENUPOPUP);
    ASSERT_EQ(popups.size(), 1u);
    // Position 2, as the answer to WM_MENUCHAR requested.
    EXPECT_EQ(LOWORD(popups[0].lParam), 2);
}

TEST_F(MenuTracking, SystemMenuByAltSpaceClosesTheWindow) {
    HWND w = frame();
    h.onWait([&] {
        EXPECT_EQ(openPopups().size(), 1u);
        // Pictures are written only when the variable names a directory; the checks do not depend
        // on it.
        if (const char* dir = std::getenv("W16_MENU_SHOTS")) {
            RECT r{30, 20, 330, 220};
            h.saveZoomedScreenshot(std::string(dir) + "/zoom_system_menu.png", r, 2);
        }
        h.queueKey('C');
    });
    h.key(VK_SPACE, w16testing::Alt);
    h.runUntilIdle();
    // The window is destroyed by now, but its log entries can still be found, since they are
    // matched by handle value alone.
    auto popups = messages(w, WM_INITMENUPOPUP);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(HIWORD(popups[0].lParam), 1) << "the system menu";
    auto sys = messages(w, WM_SYSCOMMAND);
    ASSERT_FALSE(sys.empty());
    // The last one is the choice; an earlier WM_SYSCOMMAND started the menu.
    EXPECT_EQ(sys.back().wParam, SC_CLOSE);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(MenuTracking, SystemMenuBoxClickAndItemsFollowTheWindowState) {
    HWND w = frame();
    HMENU sys = GetSystemMenu(w, FALSE);
    ASSERT_NE(sys, 0);
    RECT wr;
    GetWindowRect(w, &wr);
    int f = GetSystemMetrics(SM_CXFRAME);
    // Four pixels inside the frame on both axes. The hit test below confirms that this is the
    // system menu box before the click relies on it.
    POINT box{wr.left + f + 4, wr.top + f + 4};
    ASSERT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(box.x, box.y)), HTSYSMENU);
    // The states are saved during the step, because choosing Close destroys the window before the
    // checks at the end can ask its menu.
    UINT restore = 0, maximize = 0;
    h.onWait([&] {
        restore = GetMenuState(sys, SC_RESTORE, MF_BYCOMMAND);
        maximize = GetMenuState(sys, SC_MAXIMIZE, MF_BYCOMMAND);
        auto pops = openPopups();
        ASSERT_EQ(pops.size(), 1u);
        // Close is the last item, so its position is the count less one.
        POINT close = popupPoint(pops[0], sys, GetMenuItemCount(sys) - 1);
        h.queuePress(close.x, close.y);
        h.queueRelease(close.x, close.y);
    });
    h.click(box.x, box.y);
    h.runUntilIdle();
    EXPECT_EQ(restore & MF_GRAYED, MF_GRAYED) << "a normal window cannot be restored";
    EXPECT_EQ(maximize & MF_GRAYED, 0u);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(MenuTracking, DialogSystemMenuHasMoveAndCloseAndKeepsAGrayedClose) {
    HWND dlg =
        CreateWindowEx(WS_EX_DLGMODALFRAME, "Test", "Box", WS_POPUP | WS_CAPTION | WS_SYSMENU, 100,
                       100, 200, 100, 0, 0, 0, nullptr);
    ShowWindow(dlg, SW_SHOW);
    h.runUntilIdle();
    HMENU sys = GetSystemMenu(dlg, FALSE);
    ASSERT_EQ(GetMenuItemCount(sys), 3);
    EXPECT_EQ(GetMenuItemID(sys, 0), SC_MOVE);
    EXPECT_EQ(GetMenuItemID(sys, 2), SC_CLOSE);
    // Grayed through the program's own handle. The last check makes sure that opening the menu has
    // not enabled the item again.
    EnableMenuItem(sys, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    rec().log.clear();
    h.onWait([&] { h.queueKey('C'); });
    // Reached because the grayed Close leaves the menu open, which then takes two Escapes to
    // leave.
    h.onWait([&] {
        h.queueKey(VK_ESCAPE);
        h.queueKey(VK_ESCAPE);
    });
    h.key(VK_SPACE, w16testing::Alt);
    h.runUntilIdle();
    EXPECT_TRUE(IsWindow(dlg)) << "a grayed Close does nothing";
    EXPECT_EQ(GetMenuState(sys, SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
}

TEST_F(MenuTracking, TrackPopupMenuPostsTheChoice) {
    HWND w = frame();
    HMENU m = CreatePopupMenu();
    AppendMenu(m, MF_STRING, 71, "&One");
    AppendMenu(m, MF_STRING, 72, "&Two");
    // TrackPopupMenu runs its own loop and returns when that ends, so the step that makes the
    // choice must be registered first.
    h.onWait([&] {
        auto pops = openPopups();
        ASSERT_EQ(pops.size(), 1u);
        RECT r;
        GetWindowRect(pops[0], &r);
        // With TPM_LEFTALIGN the given point becomes the top left corner of the popup.
        EXPECT_EQ(r.left, 300);
        EXPECT_EQ(r.top, 200);
        POINT two = popupPoint(pops[0], m, 1);
        h.queuePress(two.x, two.y);
        h.queueRelease(two.x, two.y);
    });
    EXPECT_TRUE(TrackPopupMenu(m, TPM_LEFTALIGN, 300, 200, 0, w, nullptr));
    // The choice is posted, not sent, so WM_COMMAND reaches the window only when the queue is
    // emptied.
    h.runUntilIdle();
    EXPECT_EQ(commands(w, 72), 1);
    EXPECT_FALSE(TrackPopupMenu(0, 0, 0, 0, 0, w, nullptr));
    // This menu was never attached to a window or another menu, so nothing else would destroy it.
    DestroyMenu(m);
}

TEST_F(MenuTracking, OpenPopupLooksRight) {
    HWND w = frame(520, 320);
    HMENU file = GetSubMenu(GetMenu(w), 0);
    HMENU help = GetSubMenu(GetMenu(w), 2);
    POINT p = barPoint(w, 0);
    const char* dir = std::getenv("W16_MENU_SHOTS");
    auto shot = [&](const char* name) {
        // Without a directory the helper does nothing, and the pixel checks run all the same.
        if (!dir) return;
        h.saveScreenshot(std::string(dir) + "/" + name, false);
        RECT wr;
        GetWindowRect(w, &wr);
        RECT top{wr.left, wr.top, wr.right, wr.top + 180};
        h.saveZoomedScreenshot(std::string(dir) + "/zoom_" + name, top, 2);
    };
    h.onWait([&] {
        auto pops = openPopups();
        ASSERT_EQ(pops.size(), 1u);
        HWND pw = pops[0];
        RECT pr;
        GetWindowRect(pw, &pr);
        w16::Menu* m = w16::menuFromHandle(file);
        auto rowOf = [&](int i) {
            // Item rectangles are relative to the popup window, while h.pixel takes screen
            // coordinates. An item at top 20 in a popup at top 70 gives row 90.
            return m->items[static_cast<std::size_t>(i)].rect.translated(pr.left, pr.top);
        };
        // The check mark of Word Wrap: ink in the left margin of its row only.
        auto ink = [&](const w16::Rect& r, COLORREF c) {
            // Counts exact matches only, so a pixel of a slightly different shade does not count
            // as ink.
            int n = 0;
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x)
                    n += h.pixel(x, y) == c;
            return n;
        };
        COLORREF text = GetSysColor(COLOR_MENUTEXT);
        // Positions in the File popup: 0 New, 1 Open, 2 Save, 3 the separator, 4 Word Wrap.
        w16::Rect wrap = rowOf(4), newRow = rowOf(0);
        // The 16 pixels at the left of a row are the check mark's margin; labels must begin to the
        // right of it.
        EXPECT_GT(ink({wrap.left, wrap.top, wrap.left + 16, wrap.bottom}, text), 6) << "check mark";
        EXPECT_EQ(ink({newRow.left, newRow.top, newRow.left + 16, newRow.bottom}, text), 0)
            << "no mark";
        // The grayed Save is drawn in the gray text colour, the others are not.
        w16::Rect save = rowOf(2);
        EXPECT_GT(ink(save, GetSysColor(COLOR_GRAYTEXT)), 10);
        // No pixel in the normal text colour, so the label was not also drawn in its enabled form.
        EXPECT_EQ(ink(save, text), 0);
        // Shortcuts are right-aligned: "Ctrl+N" ends near the right edge, the labels start left.
        int rightmost = 0;
        for (int y = newRow.top; y < newRow.bottom; ++y)
            for (int x = newRow.left; x < newRow.right; ++x)
                if (h.pixel(x, y) == text) rightmost = std::max(rightmost, x);
        EXPECT_GT(rightmost, newRow.right - 30);
        // The separator is one dark line across.
        w16::Rect sep = rowOf(3);
        // One full line gives exactly as many pixels as the row is wide; a second line would
        // double the count.
        EXPECT_EQ(ink(sep, GetSysColor(COLOR_WINDOWFRAME)), sep.width());
        shot("menu_file_popup.png");
        POINT helpTitle = barPoint(w, 2);
        // Once a popup is open, moving onto another title with no button held switches to that
        // title's popup.
        h.queueMove(helpTitle.x, helpTitle.y);
    });
    h.onWait([&] {
        auto pops = openPopups();
        // Still one popup, so File closed when Help opened.
        ASSERT_EQ(pops.size(), 1u);
        RECT pr, wr;
        GetWindowRect(pops[0], &pr);
        GetWindowRect(w, &wr);
        EXPECT_GT(pr.left, wr.left + 300) << "Help opens at the right end";
        POINT about = popupPoint(pops[0], help, 3);
        h.queueMove(about.x, about.y);
    });
    // A separate step, so that the move onto the item has been handled and its highlight drawn
    // before the picture is taken.
    h.onWait([&] {
        shot("menu_help_popup.png");
        h.queueKey(VK_ESCAPE);
        h.queueKey(VK_ESCAPE);
    });
    h.click(p.x, p.y);
    EXPECT_EQ(h.pendingSteps(), 0u);
}

TEST_F(MenuTracking, NestedPopupOpensWithRightAndClosesWithLeft) {
    HWND w = frame();
    HMENU file = GetSubMenu(GetMenu(w), 0);
    HMENU recent = CreatePopupMenu();
    AppendMenu(recent, MF_STRING, 501, "&1 README.DOC");
    AppendMenu(recent, MF_STRING, 502, "&2 VANT.INI");
    // With MF_POPUP the id argument carries the submenu handle. The File menu then owns recent and
    // destroys it with itself, so the test does not. Save moves from position 2 to 3.
    ASSERT_TRUE(InsertMenu(file, 2, MF_BYPOSITION | MF_POPUP, recent, "&Recent"));
    h.onWait([&] {
        h.queueKey(VK_DOWN);
        h.queueKey(VK_DOWN); // New, Open, Recent
        h.queueKey(VK_RIGHT);
    });
    h.onWait([&] {
        EXPECT_EQ(openPopups().size(), 2u) << "Right opens the submenu";
        if (const char* dir = std::getenv("W16_MENU_SHOTS")) {
            RECT r{30, 20, 430, 220};
            h.saveZoomedScreenshot(std::string(dir) + "/zoom_nested_popup.png", r, 2);
        }
        h.queueKey(VK_LEFT);
    });
    h.onWait([&] {
        EXPECT_EQ(openPopups().size(), 1u) << "Left closes it again";
        // Right opens the submenu again with its first item highlighted, so one Down reaches the
        // second, id 502.
        h.queueKey(VK_RIGHT);
        h.queueKey(VK_DOWN);
        h.queueKey(VK_RETURN);
    });
    h.key('F', w16testing::Alt);
    h.runUntilIdle();
    EXPECT_EQ(commands(w, 502), 1);
    auto popups = messages(w, WM_INITMENUPOPUP);
    // A minimum, because opening the submenu a second time can report it again. Entry 0 is File
    // and entry 1 is the first opening of recent.
    ASSERT_GE(popups.size(), 2u);
    EXPECT_EQ(popups[1].wParam, recent);
    EXPECT_EQ(LOWORD(popups[1].lParam), 2) << "its index in the File popup";
}

TEST_F(MenuTracking, MenuSelectFlagsNameTheKindOfItem) {
    HWND w = frame();
    HMENU bar = GetMenu(w);
    h.onWait([&] {
        h.queueKey(VK_ESCAPE);
        h.queueKey(VK_ESCAPE);
    });
    h.key('F', w16testing::Alt);
    auto sel = messages(w, WM_MENUSELECT);
    // Entry 0 is the bar title, entry 1 the first item highlighted in the popup, and the last one
    // the end of the loop.
    ASSERT_GE(sel.size(), 3u);
    EXPECT_EQ(sel[0].wParam, GetSubMenu(bar, 0));
    EXPECT_EQ(HIWORD(sel[0].lParam), bar) << "the menu holding the item";
    EXPECT_TRUE(LOWORD(sel[0].lParam) & MF_POPUP);
    EXPECT_TRUE(LOWORD(sel[0].lParam) & MF_HILITE);
    EXPECT_FALSE(LOWORD(sel[0].lParam) & MF_SYSMENU);
    EXPECT_EQ(sel[1].wParam, IDM_NEW);
    EXPECT_FALSE(LOWORD(sel[1].lParam) & MF_POPUP);
    EXPECT_EQ(HIWORD(sel[1].lParam), GetSubMenu(bar, 0));
    EXPECT_EQ(LOWORD(sel.back().lParam), 0xFFFF);
    EXPECT_EQ(HIWORD(sel.back().lParam), 0);
    // The second half reads the log from the start again, so the entries of the File menu must go.
    rec().log.clear();
    h.onWait([&] {
        h.queueKey(VK_ESCAPE);
        h.queueKey(VK_ESCAPE);
    });
    h.key(VK_SPACE, w16testing::Alt);
    sel = messages(w, WM_MENUSELECT);
    ASSERT_GE(sel.size(), 2u);
    EXPECT_TRUE(LOWORD(sel[1].lParam) & MF_SYSMENU) << "an item of the system menu";
    EXPECT_EQ(sel[1].wParam, SC_MOVE) << "Restore is grayed for a normal window and skipped";
}

TEST_F(MenuTracking, AltLetterInAWindowWithoutMenusBeeps) {
    HWND w = popup(10, 10, 100, 100, kRed);
    // Keys go to the focus window, so w needs the focus for Alt+Q to reach it.
    SetFocus(w);
    int beeps = h.beeps();
    h.key('Q', w16testing::Alt);
    EXPECT_EQ(h.beeps(), beeps + 1);
    // The beep comes instead of a menu loop, not after one.
    EXPECT_EQ(rec().count(w, WM_INITMENU), 0);
}

TEST_F(MenuTracking, OwnerHearsWhenTheMenuWaits) {
    HWND w = frame();
    // No steps: the menu waits once, then the harness ends the loop with WM_QUIT.
    h.key('F', w16testing::Alt);
    auto idle = messages(w, WM_ENTERIDLE);
    ASSERT_FALSE(idle.empty());
    // wParam tells the owner that a menu is waiting and not a dialog box, which sends the same
    // message.
    EXPECT_EQ(idle.back().wParam, MSGF_MENU);
    EXPECT_NE(LOWORD(idle.back().lParam), 0) << "the open popup";
    EXPECT_TRUE(h.quitSeen()) << "the quit that ended the menu reaches the program";
    EXPECT_TRUE(openPopups().empty());
}
