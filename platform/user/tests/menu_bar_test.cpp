// The menu bar in the frame: the class menu, its height and wrapping, swapping it at run
// time, the right-aligned Help item, and the menu going with its window.
#include "menu_test_support.h"

using namespace menutest;

namespace {

using MenuBar = MenuTest;

// Checks the menu bar as a part of the window frame, through measured positions, hit tests and
// painted pixels. clientTop gives the distance from the window's top edge to its client area;
// caption and frame cancel out between two windows of the same style, so a difference of two
// results is bar height. The fixture's class names menu 1, so a window from frame() starts with a
// bar. Item rectangles from w16::menuBarItemRect are in screen coordinates and can go straight to
// h.pixel.
int clientTop(HWND w) {
    POINT p{0, 0};
    ClientToScreen(w, &p);
    RECT r;
    GetWindowRect(w, &r);
    return p.y - r.top;
}

} // namespace

TEST_F(MenuBar, ClassMenuGivesTheBarAndItsRow) {
    HWND w = frame();
    HMENU bar = GetMenu(w);
    ASSERT_NE(bar, 0);
    EXPECT_EQ(GetMenuItemCount(bar), 3);
    int withBar = clientTop(w);
    // Detaches the bar without destroying it, which is why the same handle can be set again below.
    ASSERT_TRUE(SetMenu(w, 0));
    EXPECT_EQ(withBar - clientTop(w), GetSystemMetrics(SM_CYMENU));
    // Half a row above the client area. The client origin moves when the bar comes or goes, so the
    // point is worked out again after each SetMenu.
    POINT p = h.toScreen(w, 10, -GetSystemMetrics(SM_CYMENU) / 2);
    EXPECT_NE(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), HTMENU);
    ASSERT_TRUE(SetMenu(w, bar));
    EXPECT_EQ(clientTop(w), withBar);
    p = h.toScreen(w, 10, -GetSystemMetrics(SM_CYMENU) / 2);
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)), HTMENU);
}

TEST_F(MenuBar, NarrowWindowWrapsTheBarToMoreRows) {
    HWND wide = frame(500);
    HWND narrow = frame(110);
    int row = GetSystemMetrics(SM_CYMENU);
    // wide is taken to have one row, so a client area lying two rows lower would give 2 + 1 = 3.
    int rows = (clientTop(narrow) - clientTop(wide)) / row + 1;
    EXPECT_GE(rows, 2) << "three items do not fit in 100 pixels";
    EXPECT_EQ((clientTop(narrow) - clientTop(wide)) % row, 0) << "whole rows";
    // Widening the window takes the rows back (WM_NCCALCSIZE follows the layout).
    MoveWindow(narrow, 40, 30, 500, 300, TRUE);
    h.runUntilIdle();
    EXPECT_EQ(clientTop(narrow), clientTop(wide));
}

TEST_F(MenuBar, HelpItemSitsAtTheRightEnd) {
    HWND w = frame(500);
    w16::Rect edit = w16::menuBarItemRect(w, 1), help = w16::menuBarItemRect(w, 2);
    RECT wr;
    GetWindowRect(w, &wr);
    int f = GetSystemMetrics(SM_CXFRAME);
    // The bar ends where the frame begins: the window spans x = 40..540, so Help must end at 540 -
    // f.
    EXPECT_EQ(help.right, wr.right - f);
    EXPECT_GT(help.left - edit.right, 200) << "a wide gap before Help";
    // When the bar wraps the Help item stays at the right end of its own row.
    HWND narrow = frame(150);
    GetWindowRect(narrow, &wr);
    EXPECT_EQ(w16::menuBarItemRect(narrow, 2).right, wr.right - f);
}

TEST_F(MenuBar, SwappedBarShowsTheNewMenuAndTheOldOneCanBeDestroyed) {
    HWND w = frame();
    HMENU first = GetMenu(w);
    POINT file = barPoint(w, 0);
    COLORREF text = GetSysColor(COLOR_MENUTEXT);
    // Counts pixels in the menu text colour; right and bottom are exclusive.
    auto inkIn = [&](const w16::Rect& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (h.pixel(x, y) == text) ++n;
        return n;
    };
    int fileInk = inkIn(w16::menuBarItemRect(w, 0));
    EXPECT_GT(fileInk, 10);
    HMENU second = LoadMenu(0, MAKEINTRESOURCE(2));
    ASSERT_TRUE(SetMenu(w, second));
    // SetMenu does not destroy the bar it replaces, so the caller does, once the window has let go
    // of it.
    ASSERT_TRUE(DestroyMenu(first));
    // Lets the frame repaint before its pixels are counted.
    h.runUntilIdle();
    EXPECT_EQ(GetMenu(w), second);
    EXPECT_EQ(GetMenuItemCount(first), -1);
    int zoneInk = inkIn(w16::menuBarItemRect(w, 0));
    EXPECT_GT(zoneInk, 10);
    EXPECT_NE(zoneInk, fileInk) << "\"&Zone\" is drawn where \"&File\" was";
    // The new bar works: a press on its first item opens "Zone".
    h.onWait([&] {
        // One Escape closes the popup and one leaves the bar; the press below returns after that.
        h.queueKey(VK_ESCAPE);
        h.queueKey(VK_ESCAPE);
    });
    h.press(file.x, file.y);
    auto popups = messages(w, WM_INITMENUPOPUP);
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].wParam, GetSubMenu(second, 0));
}

TEST_F(MenuBar, DestroyingTheWindowDestroysItsMenu) {
    HWND w = frame();
    // Fetched now, because a destroyed bar can no longer be asked for its popups.
    HMENU bar = GetMenu(w), file = GetSubMenu(bar, 0);
    DestroyWindow(w);
    EXPECT_EQ(GetMenuItemCount(bar), -1);
    EXPECT_EQ(GetMenuItemCount(file), -1);
}

TEST_F(MenuBar, HiliteMenuItemPaintsTheItemInTheHighlightColour) {
    HWND w = frame();
    HMENU bar = GetMenu(w);
    POINT p = barPoint(w, 1);
    w16::Rect r = w16::menuBarItemRect(w, 1);
    COLORREF hi = GetSysColor(COLOR_HIGHLIGHT);
    // One pixel in from the corner is background, not text, so its colour shows the highlight.
    EXPECT_NE(h.pixel(r.left + 1, r.top + 1), hi);
    ASSERT_TRUE(HiliteMenuItem(w, bar, 1, MF_BYPOSITION | MF_HILITE));
    h.runUntilIdle();
    EXPECT_EQ(h.pixel(r.left + 1, r.top + 1), hi);
    EXPECT_EQ(GetMenuState(bar, 1, MF_BYPOSITION) & MF_HILITE, MF_HILITE);
    ASSERT_TRUE(HiliteMenuItem(w, bar, 1, MF_BYPOSITION | MF_UNHILITE));
    h.runUntilIdle();
    EXPECT_EQ(h.pixel(r.left + 1, r.top + 1), GetSysColor(COLOR_MENU));
    (void)p;
}
