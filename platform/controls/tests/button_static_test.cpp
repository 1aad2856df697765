// Buttons and statics: clicking and the check states, radio groups, owner drawing, the
// states a program sets, and the 3.1 pictures of push buttons, check marks and statics.
#include "control_test_support.h"

#include <algorithm>

using namespace ctltest;

namespace {

// Creates button and static controls under a parent that logs what it receives, drives them with
// simulated input or control messages, and checks their answers, the logged notifications and the
// colours of single pixels. Painting is partly deferred, so several tests run the message loop
// until idle between a change and the pixel reads that depend on it. Parent colours and draw
// callbacks are set before the control is made, since its first paint already uses them. Expected
// colours come from GetSysColor or from values the test itself supplies.
class Buttons : public ControlTest {};

// One button style and its expected history. The length of checks is also the number of clicks
// made and of BN_CLICKED notifications expected, so {1, 2, 0} means three clicks and three
// notifications.
struct ClickCase {
    const char* name;
    DWORD style;
    std::vector<UINT> checks; // BM_GETCHECK after each click
};

// Adds the parameter through WithParamInterface rather than TestWithParam, because the fixture
// already brings in the test base class and must not inherit it twice.
class ButtonClicks : public Buttons, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ButtonClicks, ClicksStepTheCheckStateAndNotify) {
    const ClickCase& c = GetParam();
    HWND b = make("BUTTON", "Press", c.style, 10, 10, 120, 24, 33);
    for (std::size_t i = 0; i < c.checks.size(); ++i) {
        h.advance(1000); // no double clicks
        h.clickClient(b, 20, 12);
        EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), c.checks[i]) << "click " << i;
    }
    EXPECT_EQ(parentLog().count(BN_CLICKED), static_cast<int>(c.checks.size()));
    // ASSERT rather than EXPECT: the test has to stop here when the log is empty, as back() on an
    // empty container is undefined.
    ASSERT_FALSE(parentLog().notes.empty());
    EXPECT_EQ(parentLog().notes.back().id, 33);
    EXPECT_EQ(parentLog().notes.back().control, b);
}

// BS_CHECKBOX notifies but stays at 0, because just the auto styles step their own state. A lone
// auto radio button stays at 1 on the second click, since clicking never clears it. The lambda
// makes the case name part of the test name, so names must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Kinds, ButtonClicks,
                         ::testing::Values(ClickCase{"Push", BS_PUSHBUTTON, {0, 0}},
                                           ClickCase{"ManualCheck", BS_CHECKBOX, {0, 0}},
                                           ClickCase{"AutoCheck", BS_AUTOCHECKBOX, {1, 0, 1}},
                                           ClickCase{"Auto3State", BS_AUTO3STATE, {1, 2, 0}},
                                           ClickCase{"AutoRadio", BS_AUTORADIOBUTTON, {1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Buttons, ReleasingOutsideIsNoClick) {
    HWND b = make("BUTTON", "Press", BS_PUSHBUTTON, 10, 10, 120, 24);
    // The button is 120 by 24, so client point (20, 12) is inside and (300, 200) is outside in
    // both directions. Both are converted to screen coordinates, which the mouse calls take.
    POINT in = h.toScreen(b, 20, 12), out = h.toScreen(b, 300, 200);
    h.press(in.x, in.y);
    EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    h.moveTo(out.x, out.y);
    EXPECT_FALSE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED) << "the face comes up outside";
    h.release(out.x, out.y);
    EXPECT_EQ(parentLog().count(BN_CLICKED), 0);
    // The press alone gives the button the focus, and cancelling the click does not take it back.
    EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_FOCUS);
}

// The focus is set first because key messages go to the focused window; the space key must then
// both step the check and notify, as a mouse click does.
TEST_F(Buttons, SpaceClicksTheFocusedButton) {
    HWND b = make("BUTTON", "Check", BS_AUTOCHECKBOX, 10, 10, 120, 24);
    SetFocus(b);
    h.key(VK_SPACE);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(parentLog().count(BN_CLICKED), 1);
}

TEST_F(Buttons, DoubleClickOnARadioButtonIsReported) {
    HWND r = make("BUTTON", "Radio", BS_RADIOBUTTON, 10, 10, 120, 24);
    POINT p = h.toScreen(r, 10, 12);
    h.doubleClick(p.x, p.y);
    EXPECT_EQ(parentLog().count(BN_DOUBLECLICKED), 1);
}

TEST_F(Buttons, AutoRadioButtonsClearTheirGroupOnly) {
    // Created last-first: the window manager puts a new window on top of its siblings,
    // so the first one made ends up last in the order.
    HWND other = make("BUTTON", "Other", BS_AUTORADIOBUTTON | WS_GROUP, 10, 130, 120, 24, 4);
    // The finished order is A, B, C, Other. A group runs from a window with WS_GROUP up to the
    // next one that has it, so A, B and C form one group and Other starts the next.
    HWND c = make("BUTTON", "C", BS_AUTORADIOBUTTON, 10, 90, 120, 24, 3);
    HWND b = make("BUTTON", "B", BS_AUTORADIOBUTTON, 10, 50, 120, 24, 2);
    HWND a = make("BUTTON", "A", BS_AUTORADIOBUTTON | WS_GROUP, 10, 10, 120, 24, 1);
    // Checks Other beforehand, so that clearing beyond the group would show up as a lost mark at
    // the end.
    SendMessage(other, BM_SETCHECK, 1, 0);
    h.clickClient(a, 5, 12);
    h.advance(1000);
    h.clickClient(c, 5, 12);
    EXPECT_EQ(SendMessage(a, BM_GETCHECK, 0, 0), 0u);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 0u);
    EXPECT_EQ(SendMessage(c, BM_GETCHECK, 0, 0), 1u);
    EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), 1u) << "another group";
}

TEST_F(Buttons, OwnerDrawnButtonIsDrawnByItsParent) {
    parentLog().onDraw = [](const DRAWITEMSTRUCT& di) {
        HBRUSH b =
            CreateSolidBrush((di.itemState & ODS_SELECTED) ? RGB(255, 0, 0) : RGB(0, 0, 255));
        FillRect(di.hDC, &di.rcItem, b);
        DeleteObject(b);
    };
    HWND b = make("BUTTON", "", BS_OWNERDRAW, 10, 10, 80, 30, 55);
    ASSERT_FALSE(parentLog().draws.empty());
    // Refers into the log, so it is read completely before the press below adds another entry;
    // later checks call back() afresh.
    const DRAWITEMSTRUCT& first = parentLog().draws.back();
    EXPECT_EQ(first.CtlType, ODT_BUTTON);
    EXPECT_EQ(first.CtlID, 55u);
    EXPECT_EQ(first.hwndItem, b);
    EXPECT_EQ(first.itemAction, ODA_DRAWENTIRE);
    EXPECT_EQ(first.rcItem.right, 80);
    EXPECT_EQ(first.rcItem.bottom, 30);
    EXPECT_EQ(h.clientPixel(b, 40, 15), RGB(0, 0, 255));
    POINT p = h.toScreen(b, 40, 15);
    h.press(p.x, p.y);
    EXPECT_EQ(parentLog().draws.back().itemAction, ODA_SELECT);
    EXPECT_TRUE(parentLog().draws.back().itemState & ODS_SELECTED);
    EXPECT_EQ(h.clientPixel(b, 40, 15), RGB(255, 0, 0));
    h.release(p.x, p.y);
    EXPECT_EQ(parentLog().count(BN_CLICKED), 1);
    EnableWindow(b, FALSE);
    h.runUntilIdle();
    EXPECT_TRUE(parentLog().draws.back().itemState & ODS_DISABLED);
}

TEST_F(Buttons, ProgramSetsCheckStateAndStyle) {
    HWND b = make("BUTTON", "Three", BS_3STATE, 10, 10, 120, 24);
    // The highest check value depends on the button type: 2 for three-state buttons, 1 for
    // two-state ones and 0 for push buttons. A larger value is cut down to that limit, so 7 reads
    // back as 2 here.
    SendMessage(b, BM_SETCHECK, 2, 0);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 2);
    SendMessage(b, BM_SETCHECK, 7, 0);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 2) << "clamped to the states it has";
    SendMessage(b, BM_SETSTATE, TRUE, 0);
    EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
    SendMessage(b, BM_SETSTYLE, BS_AUTOCHECKBOX, TRUE);
    EXPECT_EQ(GetWindowLong(b, GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX);
    // The style is now a two-state one, so the same 2 that was accepted above reads back as 1.
    SendMessage(b, BM_SETCHECK, 2, 0);
    EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
    HWND push = make("BUTTON", "Push", BS_PUSHBUTTON, 10, 50, 120, 24);
    SendMessage(push, BM_SETCHECK, 1, 0);
    EXPECT_EQ(SendMessage(push, BM_GETCHECK, 0, 0), 0) << "push buttons have no check";
}

// ---------------------------------------------------------------------------- pictures
TEST_F(Buttons, PushButtonFacesHaveThe31Look) {
    // Empty labels keep text pixels away from the sampled points.
    HWND b = make("BUTTON", "", BS_PUSHBUTTON, 10, 10, 60, 24);
    HWND d = make("BUTTON", "", BS_DEFPUSHBUTTON, 10, 50, 60, 24);
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME), hi = GetSysColor(COLOR_BTNHIGHLIGHT),
             sh = GetSysColor(COLOR_BTNSHADOW), face = GetSysColor(COLOR_BTNFACE);
    // Outline without its corners, two pixels of highlight, face, two of shadow.
    EXPECT_NE(h.clientPixel(b, 0, 0), frame);
    EXPECT_EQ(h.clientPixel(b, 1, 0), frame);
    EXPECT_EQ(h.clientPixel(b, 0, 12), frame);
    EXPECT_EQ(h.clientPixel(b, 1, 12), hi);
    EXPECT_EQ(h.clientPixel(b, 2, 12), hi);
    EXPECT_EQ(h.clientPixel(b, 3, 12), face);
    // With a width of 60, column 59 is the outline and columns 57 and 58 are the shadow, mirroring
    // the highlight in columns 1 and 2. With a height of 24, row 22 is the shadow row just above
    // the outline in row 23.
    EXPECT_EQ(h.clientPixel(b, 57, 12), sh);
    EXPECT_EQ(h.clientPixel(b, 58, 12), sh);
    EXPECT_EQ(h.clientPixel(b, 59, 12), frame);
    EXPECT_EQ(h.clientPixel(b, 30, 22), sh);
    // The default button's outline is doubled.
    EXPECT_EQ(h.clientPixel(d, 1, 12), frame);
    // The second outline pixel pushes the inside in by one: the highlight starts at column 2
    // instead of 1, and column 58 turns from shadow to outline.
    EXPECT_EQ(h.clientPixel(d, 2, 12), hi);
    EXPECT_EQ(h.clientPixel(d, 58, 12), frame);
    // Pressed: one line of shadow at the top left, no highlight.
    SendMessage(b, BM_SETSTATE, TRUE, 0);
    h.runUntilIdle();
    EXPECT_EQ(h.clientPixel(b, 1, 12), sh);
    EXPECT_EQ(h.clientPixel(b, 2, 12), face);
}

TEST_F(Buttons, FocusRectangleGoesAroundTheLabel) {
    HWND b = make("BUTTON", "OK", BS_PUSHBUTTON, 10, 10, 80, 30);
    // A snapshot without the focus, stored row by row: pixel (5, 2) is at index 2 * 80 + 5 = 165.
    // The later comparison must use the same order and width.
    std::vector<COLORREF> before;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x)
            before.push_back(h.clientPixel(b, x, y));
    SetFocus(b);
    h.runUntilIdle();
    // The bounds start reversed so that the first changed pixel sets both. If nothing changed,
    // left = 80 and right = 0 would pass the two bounds checks, so the check on changed is what
    // catches a missing focus rectangle.
    int changed = 0, left = 80, right = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x)
            if (h.clientPixel(b, x, y) != before[static_cast<std::size_t>(y * 80 + x)]) {
                ++changed;
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GT(changed, 10) << "dots around the text";
    EXPECT_GT(left, 10) << "around the label, not the whole face";
    EXPECT_LT(right, 70);
}

TEST_F(Buttons, CheckBoxShowsACrossAndRadioADot) {
    HWND c = make("BUTTON", "", BS_CHECKBOX, 10, 10, 100, 20);
    HWND r = make("BUTTON", "", BS_RADIOBUTTON, 10, 40, 100, 20);
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    // The mark is 12 pixels high and centred in the 20 pixel control, which puts its top at row 4.
    int top = (20 - 12) / 2;
    // Both sample points must be blank before the check is set; otherwise the frame colour found
    // later would prove nothing.
    EXPECT_EQ(h.clientPixel(c, 3, top + 3), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(h.clientPixel(r, 6, top + 6), GetSysColor(COLOR_WINDOW));
    SendMessage(c, BM_SETCHECK, 1, 0);
    SendMessage(r, BM_SETCHECK, 1, 0);
    h.runUntilIdle();
    EXPECT_EQ(h.clientPixel(c, 3, top + 3), frame) << "on the diagonal";
    // Columns 3 and 8 add up to 11, the last column of a 12 pixel box, so they mirror each other
    // on the two diagonals; column 5 in the same row lies between the strokes and stays blank.
    EXPECT_EQ(h.clientPixel(c, 8, top + 3), frame) << "on the other diagonal";
    EXPECT_EQ(h.clientPixel(c, 5, top + 3), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(h.clientPixel(r, 6, top + 6), frame) << "the dot";
}

// ---------------------------------------------------------------------------- statics
class Statics : public ControlTest {};

TEST_F(Statics, RectanglesAndFramesTakeTheirColours) {
    struct Case {
        DWORD style;
        int colour;
        bool filled;
    };
    const Case cases[] = {{SS_BLACKRECT, COLOR_WINDOWFRAME, true},
                          {SS_GRAYRECT, COLOR_BACKGROUND, true},
                          {SS_WHITERECT, COLOR_WINDOW, true},
                          {SS_BLACKFRAME, COLOR_WINDOWFRAME, false},
                          {SS_GRAYFRAME, COLOR_BACKGROUND, false}};
    int y = 10;
    parentLog().ctlBrush = CreateSolidBrush(RGB(0, 128, 0)); // never used by rectangles
    for (const Case& c : cases) {
        HWND s = make("STATIC", "", c.style, 10, y, 40, 20);
        EXPECT_EQ(h.clientPixel(s, 0, 0), GetSysColor(c.colour)) << c.style;
        // Point (20, 10) is the middle of the 40 by 20 control. Comparing the match with filled
        // tests both ways: a rectangle must have its colour there, and a frame must not.
        EXPECT_EQ(h.clientPixel(s, 20, 10) == GetSysColor(c.colour), c.filled) << c.style;
        y += 30;
    }
}

TEST_F(Statics, TextTakesTheParentsColoursAndRepaintsOnSetText) {
    parentLog().ctlBrush = CreateSolidBrush(RGB(192, 192, 192));
    parentLog().ctlText = RGB(0, 0, 128);
    HWND s = make("STATIC", "", SS_CENTER, 10, 10, 200, 40);
    // Counts pixels in the parent's text colour within the upper 20 of the 40 rows. It must give 0
    // while the text is empty, so that any ink counted later comes from SetWindowText.
    auto inked = [&] {
        int n = 0;
        for (int x = 0; x < 200; ++x)
            for (int y = 0; y < 20; ++y)
                if (h.clientPixel(s, x, y) == RGB(0, 0, 128)) ++n;
        return n;
    };
    EXPECT_EQ(inked(), 0);
    EXPECT_EQ(h.clientPixel(s, 100, 30), RGB(192, 192, 192));
    SetWindowText(s, "WWW");
    h.runUntilIdle();
    EXPECT_GT(inked(), 10);
    // Centred: no ink near the edges.
    for (int y = 0; y < 20; ++y)
        EXPECT_NE(h.clientPixel(s, 2, y), RGB(0, 0, 128));
}

TEST_F(Statics, PrefixIsHiddenUnlessNoPrefix) {
    HWND a = make("STATIC", "&&", SS_LEFT, 10, 10, 100, 20);
    HWND b = make("STATIC", "&&", SS_LEFT | SS_NOPREFIX, 10, 40, 100, 20);
    // Gives the rightmost column with text colour, or 0 without any: x rises in the outer loop, so
    // the last match wins. Both texts are left aligned, which makes this column a measure of their
    // width.
    auto width = [&](HWND s) {
        int right = 0;
        for (int x = 0; x < 100; ++x)
            for (int y = 0; y < 20; ++y)
                if (h.clientPixel(s, x, y) == GetSysColor(COLOR_WINDOWTEXT)) right = x;
        return right;
    };
    EXPECT_LT(width(a), width(b)) << "'&&' shows one ampersand, or two with SS_NOPREFIX";
}

TEST_F(Statics, IconFromSetIcon) {
    // The AND mask has one bit per pixel, so a row of 32 takes 4 bytes; the colour pixels take 4
    // bytes each. A zero mask makes the whole icon opaque.
    BYTE andBits[32 * 4], xorBits[32 * 32 * 4];
    std::memset(andBits, 0, sizeof andBits);
    for (int i = 0; i < 32 * 32; ++i) {
        // The bitmap's byte order is the reverse of a COLORREF, where red is the low byte, so this
        // value is not RGB(255, 0, 0) although it is drawn as that colour.
        const COLORREF red = 0x00FF0000; // 0x00RRGGBB pixels
        std::memcpy(xorBits + i * 4, &red, 4);
    }
    HICON icon = CreateIcon(0, 32, 32, 1, 32, andBits, xorBits);
    ASSERT_NE(icon, 0);
    // The empty text names no resource, so creation loads no icon and leaves the size at 10 by 10.
    // That is why STM_SETICON reports 0 as the previous icon, and why the pixel read has to stay
    // within 10 by 10.
    HWND s = make("STATIC", "", SS_ICON, 10, 10, 10, 10);
    EXPECT_EQ(SendMessage(s, STM_SETICON, icon, 0), 0);
    h.runUntilIdle();
    EXPECT_EQ(h.clientPixel(s, 5, 5), RGB(255, 0, 0));
    EXPECT_EQ(SendMessage(s, STM_GETICON, 0, 0), icon);
}

} // namespace
