// The 3.1 frame: hit codes, caption colours, moving and sizing with the mouse, the show
// states, and a screenshot of a scene with all of it.
#include "user_test_support.h"

#include <cstdlib>
#include <filesystem>

using namespace usertest;

namespace {

// Opens overlapped windows at known places and checks the frame around the client area: hit codes,
// colours, dragging, buttons and show states. Expected points are computed from GetSystemMetrics,
// with f for the frame's thickness, so they follow the metrics. Mouse input is either a whole
// click or drag, or single events queued from onWait steps, which lets a test read the screen
// while the button is still held. Window positions come from GetWindowRect, pixels from the
// harness screen and notifications from the recorder's log.
class NonClient : public UserTest {
  protected:
    HWND frame(const char* title, int x, int y, int w, int hgt, COLORREF c) {
        HWND hwnd =
            CreateWindow("Test", title, WS_OVERLAPPEDWINDOW, x, y, w, hgt, 0, 0, 0, nullptr);
        // The colour is stored while the window is still hidden, so its very first paint already
        // uses it.
        rec().colour[hwnd] = c;
        ShowWindow(hwnd, SW_SHOWNORMAL);
        h.runUntilIdle();
        return hwnd;
    }
};

TEST_F(NonClient, HitCodesCoverEveryPartOfAnOverlappedWindow) {
    HWND w = frame("Hits", 100, 100, 400, 300, kRed);
    const int f = GetSystemMetrics(SM_CXFRAME), cap = GetSystemMetrics(SM_CYCAPTION);
    const int size = GetSystemMetrics(SM_CXSIZE);
    // The window covers x 100 to 499 and y 100 to 399, as its right and bottom edges at 500 and
    // 400 are exclusive. Point (102, 110) lies on the left frame but still counts as the top left
    // corner, because the corner zone reaches further along the edge than the frame is thick.
    struct Case {
        int x, y;
        LRESULT hit;
    } cases[] = {
        {100, 250, HTLEFT},
        {499, 250, HTRIGHT},
        {300, 100, HTTOP},
        {300, 399, HTBOTTOM},
        {100, 100, HTTOPLEFT},
        {499, 100, HTTOPRIGHT},
        {100, 399, HTBOTTOMLEFT},
        {499, 399, HTBOTTOMRIGHT},
        {102, 110, HTTOPLEFT},
        {100 + f + 3, 100 + f + 3, HTSYSMENU},
        {500 - f - 3, 100 + f + 3, HTMAXBUTTON},
        {500 - f - size - 3, 100 + f + 3, HTMINBUTTON},
        {300, 100 + f + 5, HTCAPTION},
        {300, 100 + f + cap, HTCLIENT},
        {300, 300, HTCLIENT},
        {50, 50, HTNOWHERE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.hit)
            << c.x << "," << c.y;
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, 400 - 2 * f);
    // The caption takes cap - 1 rows from the client area, not cap, so the client begins at 100 +
    // f + cap - 1.
    EXPECT_EQ(client.bottom, 300 - 2 * f - (cap - 1));
    // The way back: a client rectangle of the measured size must grow to exactly the 400 by 300
    // window again.
    RECT adj{0, 0, client.right, client.bottom};
    AdjustWindowRect(&adj, WS_OVERLAPPEDWINDOW, FALSE);
    EXPECT_EQ(adj.right - adj.left, 400);
    EXPECT_EQ(adj.bottom - adj.top, 300);
}

TEST_F(NonClient, CaptionsShowTheActiveAndInactiveColours) {
    HWND a = frame("A", 50, 50, 300, 200, kRed);
    HWND b = frame("B", 400, 50, 300, 200, kGreen);
    const int f = GetSystemMetrics(SM_CXFRAME);
    // Samples the caption 30 pixels in from the frame and 2 rows down, to the right of the system
    // menu box and left of the short centred title, where only the background colour shows.
    auto captionPixel = [&](HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        return h.pixel(r.left + f + 30, r.top + f + 2);
    };
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(captionPixel(b), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(captionPixel(a), GetSysColor(COLOR_INACTIVECAPTION));
    // This point is in the client area of a, which spans 50 to 350 by 50 to 250; a click there is
    // enough to activate it.
    h.click(200, 200);
    EXPECT_EQ(captionPixel(a), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(captionPixel(b), GetSysColor(COLOR_INACTIVECAPTION));
    // The outer line of the frame.
    RECT r;
    GetWindowRect(a, &r);
    // Column 0 of the frame is the thin outer line and column 1 the coloured border. Row 60 is
    // well away from the corners.
    EXPECT_EQ(h.pixel(r.left, r.top + 60), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(h.pixel(r.left + 1, r.top + 60), GetSysColor(COLOR_ACTIVEBORDER));
}

TEST_F(NonClient, DraggingTheCaptionMovesAndDraggingTheFrameSizes) {
    HWND w = frame("Drag", 100, 100, 300, 200, kRed);
    const int f = GetSystemMetrics(SM_CXFRAME);
    rec().log.clear();
    // The pointer goes 100 to the right and 55 - f down, so the left edge ends at 200 and the top
    // at 155 - f, the same as 160 - (f + 5).
    h.drag(POINT{250, 100 + f + 5}, POINT{350, 160});
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 160 - (f + 5)) << "moved by the pointer's offset";
    EXPECT_EQ(r.right - r.left, 300) << "a move keeps the size";
    // The window itself moves once, at the drop; while the mouse moves, only an outline follows
    // it.
    EXPECT_EQ(rec().count(w, WM_MOVE), 1);
    EXPECT_EQ(rec().count(w, WM_WINDOWPOSCHANGED), 1);
    // (150, 150) was inside the old place and is left of the new left edge at 200, so the desktop
    // must show there.
    EXPECT_EQ(h.pixel(150, 150), GetSysColor(COLOR_BACKGROUND)) << "the old place was repainted";
    EXPECT_EQ(h.pixel(250, 300), kRed);
    // The outline is gone: no inverted pixels left at the drop place's edge.
    EXPECT_EQ(h.pixel(r.left, r.top + 100), GetSysColor(COLOR_WINDOWFRAME));

    rec().log.clear();
    // right - 1 and bottom - 1 give the last pixel inside the window, in its sizing corner. Moving
    // it by 50 and 30 turns 300 by 200 into 350 by 230.
    h.drag(POINT{r.right - 1, r.bottom - 1}, POINT{r.right + 49, r.bottom + 29});
    RECT s;
    GetWindowRect(w, &s);
    EXPECT_EQ(s.left, r.left);
    EXPECT_EQ(s.right - s.left, 350);
    EXPECT_EQ(s.bottom - s.top, 230);
    EXPECT_EQ(rec().count(w, WM_SIZE), 1);
    // The minimum tracking size holds the window from getting smaller than a caption.
    h.drag(POINT{s.right - 1, s.bottom - 1}, POINT{s.left - 200, s.top - 200});
    GetWindowRect(w, &s);
    EXPECT_EQ(s.right - s.left, GetSystemMetrics(SM_CXMINTRACK));
    EXPECT_EQ(s.bottom - s.top, GetSystemMetrics(SM_CYMINTRACK));
}

TEST_F(NonClient, TheMoveOutlineIsDrawnInvertedOnTheScreenWhileTheMouseMoves) {
    HWND w = frame("Outline", 100, 100, 300, 200, kRed);
    const int f = GetSystemMetrics(SM_CXFRAME);
    // Inverting twice gives the first colour back, which is how an outline can be removed without
    // a repaint.
    auto inverted = [](COLORREF c) {
        return RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c));
    };
    // Both points are read before the press. The first lies on the window's own left frame; the
    // second is in its client area now, but under the left edge of the outline once that has moved
    // 100 to the right.
    COLORREF band = h.pixel(101, 200), inside = h.pixel(201, 250);
    // This only queues the press. Nothing is handled before runUntilIdle, so the steps can still
    // be registered after it.
    h.queuePress(250, 100 + f + 5);
    // The moving loop waits for input after the press, then after each move.
    h.onWait([&] {
        EXPECT_EQ(h.pixel(101, 200), inverted(band)) << "outline over the window's own frame";
        h.queueMove(350, 160);
    });
    h.onWait([&] {
        EXPECT_EQ(h.pixel(101, 200), band) << "the old outline is gone";
        EXPECT_EQ(h.pixel(201, 250), inverted(inside)) << "the new one is there";
        RECT r;
        GetWindowRect(w, &r);
        // The real window stays put during the drag, and only the release makes the change.
        EXPECT_EQ(r.left, 100) << "the window waits for the release";
        h.queueRelease(350, 160);
    });
    h.runUntilIdle();
    EXPECT_EQ(h.pendingSteps(), 0u);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 200);
    // The same point again: first client area, then outline, now the left border of the moved
    // window.
    EXPECT_EQ(h.pixel(201, 250), GetSysColor(COLOR_ACTIVEBORDER));
}

TEST_F(NonClient, PositionChangesCanBeAdjustedAndTextRedrawsTheCaption) {
    HWND w = frame("Before", 100, 100, 300, 200, kRed);
    rec().answer = [&](HWND hwnd, UINT m, WPARAM, LPARAM l, LRESULT&) {
        if (hwnd == w && m == WM_WINDOWPOSCHANGING) {
            // lParam points to the caller's WINDOWPOS, so a change made here is the size the
            // window gets. The requested 500 becomes 320 while the height of 250 stays; returning
            // false lets the usual handling go on.
            auto* wp = reinterpret_cast<WINDOWPOS*>(l);
            wp->cx = std::min(wp->cx, 320); // never wider than 320
        }
        return false;
    };
    MoveWindow(w, 50, 60, 500, 250, TRUE);
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.right - r.left, 320);
    EXPECT_EQ(r.bottom - r.top, 250);
    h.runUntilIdle();
    const int f = GetSystemMetrics(SM_CXFRAME);
    int centre = (r.left + r.right) / 2;
    // Counts pixels in the caption text colour in a strip 80 wide and 18 high around the caption's
    // centre, so it relies on the title being centred.
    auto textPixels = [&] {
        int n = 0;
        for (int x = centre - 40; x < centre + 40; ++x)
            for (int y = r.top + f; y < r.top + f + 18; ++y)
                if (h.pixel(x, y) == GetSysColor(COLOR_CAPTIONTEXT)) ++n;
        return n;
    };
    int before = textPixels();
    EXPECT_GT(before, 0);
    SetWindowText(w, "");
    // Read straight after the call, without running the loop: SetWindowText has to redraw the
    // caption by itself.
    EXPECT_EQ(textPixels(), 0) << "the caption was redrawn without text";
    SetWindowText(w, "A much longer caption");
    EXPECT_GT(textPixels(), before);
    EXPECT_EQ(GetWindowTextLength(w), 21);
}

TEST_F(NonClient, AMenuSwapThatKeepsTheBarHeightSendsNoMoveOrSize) {
    HWND w = frame("Menus", 100, 100, 300, 200, kRed);
    auto bar = [](const char* title) {
        HMENU m = CreateMenu();
        AppendMenu(m, MF_STRING, 1, title);
        return m;
    };
    SetMenu(w, bar("&One"));
    h.runUntilIdle();
    RECT before;
    GetClientRect(w, &before);
    rec().log.clear();
    // Fetched before the swap, because SetMenu does not destroy the menu it replaces and
    // afterwards GetMenu would return the new one.
    HMENU old = GetMenu(w);
    SetMenu(w, bar("&Two"));
    DestroyMenu(old);
    h.runUntilIdle();
    EXPECT_EQ(rec().count(w, WM_MOVE), 0) << "the client area kept its place";
    EXPECT_EQ(rec().count(w, WM_SIZE), 0) << "the client area kept its size";
    // The swap still goes through one position change that redraws the frame; it just brings no
    // move or size with it.
    EXPECT_EQ(rec().count(w, WM_WINDOWPOSCHANGED), 1);

    // Taking the bar away moves the client area up and makes it taller.
    rec().log.clear();
    old = GetMenu(w);
    SetMenu(w, 0);
    DestroyMenu(old);
    RECT after;
    GetClientRect(w, &after);
    EXPECT_GT(after.bottom, before.bottom);
    // WM_MOVE reports the client area's origin, so it comes although the window's own rectangle
    // has not changed.
    EXPECT_EQ(rec().count(w, WM_MOVE), 1);
    EXPECT_EQ(rec().count(w, WM_SIZE), 1);

    // Moving the window without resizing it is a move and no size.
    rec().log.clear();
    // The two zeros are not a size: SWP_NOSIZE makes the call ignore them.
    SetWindowPos(w, 0, 120, 130, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(rec().count(w, WM_MOVE), 1);
    EXPECT_EQ(rec().count(w, WM_SIZE), 0);
}

TEST_F(NonClient, CaptionButtonsLookPressedWhileHeldAndActOnlyWhenReleasedOverThem) {
    HWND w = frame("Buttons", 100, 100, 300, 200, kRed);
    const int f = GetSystemMetrics(SM_CXFRAME);
    // The window's right edge is 100 + 300 = 400; going back over the frame and one button width
    // gives the left edge of the rightmost button.
    const int left = 400 - f - GetSystemMetrics(SM_CXSIZE); // the maximise button
    POINT on{left + 9, 100 + f + 9};
    // This point is on the button's upper edge, which is light while the button is up and dark
    // while it is pressed.
    COLORREF up = h.pixel(left + 1, 100 + f);
    EXPECT_EQ(up, GetSysColor(COLOR_BTNHIGHLIGHT));
    h.queuePress(on.x, on.y);
    h.onWait([&] {
        EXPECT_EQ(h.pixel(left + 1, 100 + f), GetSysColor(COLOR_BTNSHADOW)) << "pressed";
        // Moves 100 pixels down with the button still held, which leaves the caption button but
        // not the press.
        h.queueMove(on.x, on.y + 100);
    });
    h.onWait([&] {
        EXPECT_EQ(h.pixel(left + 1, 100 + f), up) << "pops up when the pointer leaves";
        h.queueRelease(on.x, on.y + 100);
    });
    h.runUntilIdle();
    EXPECT_FALSE(IsZoomed(w)) << "released elsewhere: nothing happens";
    h.click(on.x, on.y);
    EXPECT_TRUE(IsZoomed(w));
}

TEST_F(NonClient, MinimiseMaximiseAndRestore) {
    HWND w = frame("States", 100, 100, 300, 200, kRed);
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    const int f = GetSystemMetrics(SM_CXFRAME);
    ShowWindow(w, SW_SHOWMAXIMIZED);
    h.runUntilIdle();
    EXPECT_TRUE(IsZoomed(w));
    RECT r;
    GetWindowRect(w, &r);
    // A maximised window hangs its frame over the screen edges by f on each side. Its caption
    // therefore starts at y 0 and its buttons end at cx, which is what the click on the minimise
    // button below counts on.
    EXPECT_EQ(r.left, -f);
    EXPECT_EQ(r.right, cx + f);
    EXPECT_EQ(r.bottom, cy + f);
    bool sawMax = false;
    // The log was not cleared after creation, so the test looks for one matching WM_SIZE among the
    // others instead of counting them.
    for (const Logged& l : rec().log)
        if (l.hwnd == w && l.msg == WM_SIZE && l.wParam == SIZE_MAXIMIZED) sawMax = true;
    EXPECT_TRUE(sawMax);

    // The minimise button, clicked.
    h.click(cx - f - GetSystemMetrics(SM_CXSIZE) - 5 + f, f + 5 - f);
    h.runUntilIdle();
    // The steps below use the icon's rectangle, so there is no point in going on without an icon.
    ASSERT_TRUE(IsIconic(w));
    GetWindowRect(w, &r);
    EXPECT_GT(r.top, cy - 100) << "icons sit at the bottom of the screen";
    EXPECT_EQ(h.pixel(cx / 2, cy / 2), GetSysColor(COLOR_BACKGROUND));
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, 0);

    // Double click on the icon restores, to the maximised state it came from.
    h.doubleClick((r.left + r.right) / 2, r.top + 10);
    // The icon remembers that it was maximised. It takes a second restore, sent next, to reach the
    // normal 300 wide window at 100.
    EXPECT_TRUE(IsZoomed(w));
    SendMessage(w, WM_SYSCOMMAND, SC_RESTORE, 0);
    h.runUntilIdle();
    EXPECT_FALSE(IsZoomed(w));
    EXPECT_FALSE(IsIconic(w));
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(h.pixel(250, 200), kRed);
    // Unlike the double click, SW_SHOWNORMAL leads from the icon directly to the normal place.
    ShowWindow(w, SW_MINIMIZE);
    ShowWindow(w, SW_SHOWNORMAL);
    GetWindowRect(w, &r);
    EXPECT_EQ(r.left, 100) << "an icon restores to the normal place";
}

TEST_F(NonClient, ScreenshotOfOverlappingCaptionedWindowsAnIconAndAPopup) {
    HWND back = frame("Inactive Window", 60, 60, 420, 300, kGreen);
    HWND icon = frame("Iconic", 200, 200, 300, 200, kBlue);
    ShowWindow(icon, SW_MINIMIZE);
    HWND front = frame("Active Window", 260, 180, 420, 300, RGB(255, 255, 255));
    HWND tip =
        CreateWindow("TestSave", "", WS_POPUP | WS_BORDER, 560, 420, 120, 24, front, 0, 0, nullptr);
    rec().colour[tip] = RGB(255, 255, 128);
    // SW_SHOWNA shows the popup without activating it, so front keeps its active caption for the
    // picture.
    ShowWindow(tip, SW_SHOWNA);
    h.moveTo(400, 300);
    h.runUntilIdle();
    EXPECT_EQ(GetActiveWindow(), front);
    EXPECT_TRUE(IsIconic(icon));
    (void)back;
    // With the variable unset the pictures go to the current directory.
    const char* dir = std::getenv("W16_BUILD_DIR");
    std::string path = std::string(dir ? dir : ".") + "/user_scene.png";
    ASSERT_TRUE(h.saveScreenshot(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    RECT r;
    GetWindowRect(front, &r);
    // The last 80 columns and top 30 rows of the window, where the caption buttons are; at a zoom
    // of 8 the picture is 640 by 240.
    RECT corner{r.right - 80, r.top, r.right, r.top + 30};
    EXPECT_TRUE(h.saveZoomedScreenshot(std::string(dir ? dir : ".") + "/user_scene_buttons.png",
                                       corner, 8));
    RECT sys{r.left, r.top, r.left + 60, r.top + 30};
    EXPECT_TRUE(
        h.saveZoomedScreenshot(std::string(dir ? dir : ".") + "/user_scene_sysmenu.png", sys, 8));
    // While the window is minimised this returns the place of the icon, so the cut-out follows it
    // wherever it was put.
    GetWindowRect(icon, &r);
    EXPECT_TRUE(
        h.saveZoomedScreenshot(std::string(dir ? dir : ".") + "/user_scene_icon.png", r, 6));
}

} // namespace
