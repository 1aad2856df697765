// Scroll bars: ranges and positions, the parts a press lands on, arrow repeat by timer,
// thumb tracking, and a window's own bars appearing and going with their range.
#include "control_test_support.h"

#include "controls/scroll_bar.h"

using namespace ctltest;

namespace {

// Tests scroll bar controls and the bars that belong to a window, from stored range and position
// to hit testing, tracking and drawing. A press on a bar does not return until the button is
// released, so mouse tests queue the later moves, clock steps and the release with `h.onWait`
// before calling `h.press`. The scroll messages the parent receives are then compared in order.
// One test calls the layout function directly, with no window at all.
class ScrollBars : public ControlTest {
  protected:
    // A bar 17 wide and 200 tall with range 0 to 100 and position 50. Pending messages are run and
    // the log cleared last, so that a test sees only its own scroll messages.
    HWND vertical() {
        HWND sb = make("SCROLLBAR", "", SBS_VERT, 20, 20, 17, 200, 77);
        SetScrollRange(sb, SB_CTL, 0, 100, FALSE);
        SetScrollPos(sb, SB_CTL, 50, TRUE);
        h.runUntilIdle();
        parentLog().scrolls.clear();
        return sb;
    }
};

TEST_F(ScrollBars, PositionIsClampedToTheRange) {
    HWND sb = vertical();
    // The return value is the previous position, 50, while the stored one is clamped from 500 to
    // 100.
    EXPECT_EQ(SetScrollPos(sb, SB_CTL, 500, TRUE), 50);
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 100);
    SetScrollPos(sb, SB_CTL, -5, FALSE);
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 0);
    // A new range also clamps the position already stored: 0 is pulled up to 10.
    SetScrollRange(sb, SB_CTL, 10, 20, TRUE);
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 10);
    int lo = -1, hi = -1;
    GetScrollRange(sb, SB_CTL, &lo, &hi);
    EXPECT_EQ(lo, 10);
    EXPECT_EQ(hi, 20);
    // The message packs the minimum in the low word and the maximum in the high word.
    EXPECT_EQ(SendMessage(sb, SBM_GETRANGE, 0, 0), MAKELRESULT(10, 20));
    EXPECT_EQ(GetScrollPos(0, SB_CTL), 0);
    EXPECT_EQ(SetScrollPos(sb, 9, 3, TRUE), 0) << "no such bar";
}

TEST_F(ScrollBars, GeometryPutsTheThumbAtThePosition) {
    w16::ScrollState s;
    s.min = 0;
    s.max = 10;
    // 117 tall with arrows of 17 leaves the shaft from 17 to 100. At either end of the range the
    // thumb overlaps the arrow by one line, hence 16 and 101.
    w16::Rect bar{0, 0, 17, 117};
    s.pos = 0;
    w16::ScrollParts top = w16::scrollParts(bar, true, s);
    s.pos = 10;
    w16::ScrollParts bottom = w16::scrollParts(bar, true, s);
    EXPECT_EQ(top.up.bottom, 17);
    EXPECT_EQ(top.down.top, 100);
    EXPECT_EQ(top.thumb.top, 16) << "the thumb shares its line with the arrow";
    EXPECT_EQ(bottom.thumb.bottom, 101);
    s.max = 0;
    EXPECT_TRUE(w16::scrollParts(bar, true, s).thumb.isEmpty()) << "an empty range has no thumb";
}

TEST_F(ScrollBars, ArrowRepeatsWhileHeldThenEnds) {
    HWND sb = vertical();
    // Near the bottom of the 200 pixel bar, so on the down arrow.
    POINT p = h.toScreen(sb, 8, 190);
    // The waits run one at a time while the press is tracked. The first passes the initial delay,
    // the second the shorter repeat interval, and the third lets go. The press and the two timer
    // steps give three SB_LINEDOWN before SB_ENDSCROLL.
    h.onWait([&] { h.advanceClock(450); });
    h.onWait([&] { h.advanceClock(60); });
    h.onWait([&] { h.queueRelease(p.x, p.y); });
    h.press(p.x, p.y);
    EXPECT_EQ(parentLog().scrollCodes(),
              (std::vector<WORD>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
    EXPECT_EQ(parentLog().scrolls[0].msg, WM_VSCROLL);
    EXPECT_EQ(parentLog().scrolls[0].bar, sb);
    EXPECT_FALSE(h.quitSeen());
    // Tracking must give the capture back when it ends.
    EXPECT_EQ(GetCapture(), 0);
}

TEST_F(ScrollBars, ShaftPagesAndTheThumbTracks) {
    HWND sb = vertical();
    // Between the up arrow and the thumb, so the press pages up.
    POINT page = h.toScreen(sb, 8, 30);
    h.onWait([&] { h.queueRelease(page.x, page.y); });
    h.press(page.x, page.y);
    EXPECT_EQ(parentLog().scrollCodes(), (std::vector<WORD>{SB_PAGEUP, SB_ENDSCROLL}));
    parentLog().scrolls.clear();
    // The thumb of position 50 of 100 sits in the middle of the shaft.
    POINT thumb = h.toScreen(sb, 8, 100);
    POINT down = h.toScreen(sb, 8, 160);
    h.onWait([&] { h.queueMove(down.x, down.y); });
    h.onWait([&] { h.queueRelease(down.x, down.y); });
    h.press(thumb.x, thumb.y);
    std::vector<WORD> codes = parentLog().scrollCodes();
    // Guards the indexing below.
    ASSERT_EQ(codes.size(), 3u);
    EXPECT_EQ(codes[0], SB_THUMBTRACK);
    EXPECT_EQ(codes[1], SB_THUMBPOSITION);
    EXPECT_EQ(codes[2], SB_ENDSCROLL);
    // The drag goes 60 pixels down from the middle, which is more than a quarter of the range.
    EXPECT_GT(parentLog().scrolls[1].pos, 75);
    // Tracking and the final message report the same position when the mouse has not moved between
    // them.
    EXPECT_EQ(parentLog().scrolls[0].pos, parentLog().scrolls[1].pos);
    EXPECT_EQ(GetScrollPos(sb, SB_CTL), 50) << "the owner moves the position, not the bar";
}

TEST_F(ScrollBars, DisabledArrowsTakeNoPress) {
    HWND sb = vertical();
    // The flag covers the right arrow of a horizontal bar and the down arrow of a vertical one.
    EXPECT_TRUE(EnableScrollBar(sb, SB_CTL, ESB_DISABLE_RTDN));
    EXPECT_FALSE(EnableScrollBar(sb, SB_CTL, ESB_DISABLE_RTDN)) << "nothing changed";
    POINT p = h.toScreen(sb, 8, 190);
    h.click(p.x, p.y);
    EXPECT_TRUE(parentLog().scrolls.empty());
}

TEST_F(ScrollBars, KeyboardSendsCodes) {
    HWND sb = make("SCROLLBAR", "", SBS_HORZ | WS_TABSTOP, 20, 20, 200, 17);
    SetFocus(sb);
    h.key(VK_RIGHT);
    h.key(VK_HOME);
    // Horizontal bars use the same codes as vertical ones, so Right gives SB_LINEDOWN; the message
    // tells the direction. Each key press ends with its own SB_ENDSCROLL.
    EXPECT_EQ(parentLog().scrollCodes(),
              (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL, SB_TOP, SB_ENDSCROLL}));
    EXPECT_EQ(parentLog().scrolls[0].msg, WM_HSCROLL);
}

TEST_F(ScrollBars, WindowBarComesAndGoesWithItsRange) {
    HWND w = make("CtlParent", "", WS_VSCROLL | WS_BORDER, 10, 10, 200, 150);
    RECT before;
    GetClientRect(w, &before);
    // Equal minimum and maximum hide a window's bar and remove its style bit; the range 0 to 40
    // brings both back.
    SetScrollRange(w, SB_VERT, 0, 0, TRUE);
    EXPECT_FALSE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
    RECT after;
    GetClientRect(w, &after);
    EXPECT_GT(after.right, before.right) << "the client area takes the bar's room";
    int lo = 5, hi = 5;
    GetScrollRange(w, SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 0);
    SetScrollRange(w, SB_VERT, 0, 40, TRUE);
    EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
    SetScrollPos(w, SB_VERT, 20, TRUE);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 20);
    // Hides the bar even though its range is not empty.
    ShowScrollBar(w, SB_VERT, FALSE);
    EXPECT_FALSE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ScrollBars, WindowBarTracksAndTellsTheWindowItself) {
    // The fixture's parent is replaced by a window with a bar of its own, whose messages go to
    // that same window.
    DestroyWindow(parent);
    parent = CreateWindow("CtlParent", "Bars", WS_OVERLAPPED | WS_CAPTION | WS_VSCROLL | WS_VISIBLE,
                          20, 20, 300, 200, 0, 0, 0, nullptr);
    SetScrollRange(parent, SB_VERT, 0, 10, FALSE);
    SetScrollPos(parent, SB_VERT, 0, TRUE);
    h.runUntilIdle();
    RECT c;
    GetClientRect(parent, &c);
    // Outside the client area to the right, where the bar is, and near its lower end, on the down
    // arrow.
    POINT down = h.toScreen(parent, c.right + 8, c.bottom - 8);
    h.onWait([&] { h.queueRelease(down.x, down.y); });
    h.press(down.x, down.y);
    EXPECT_EQ(parentLog().scrollCodes(), (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL}));
    EXPECT_EQ(parentLog().scrolls[0].bar, 0) << "a window's own bar";
    // The thumb is drawn at the position: its highlight shows near the top now, near the
    // bottom after SetScrollPos.
    auto thumbWithin = [&](int from, int to) {
        for (int y = from; y < to; ++y)
            if (h.clientPixel(parent, c.right + 2, y) == GetSysColor(COLOR_BTNHIGHLIGHT))
                return true;
        return false;
    };
    // Starts just below the up arrow, whose own highlight must stay out of the range; the last
    // check mirrors this above the down arrow.
    EXPECT_TRUE(thumbWithin(16, 34));
    SetScrollPos(parent, SB_VERT, 10, TRUE);
    h.runUntilIdle();
    EXPECT_FALSE(thumbWithin(16, 34));
    EXPECT_TRUE(thumbWithin(c.bottom - 34, c.bottom - 16));
}

} // namespace
