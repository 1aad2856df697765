// The tip window's three box styles, drawn the way the tip paints them.
#include "gdi_fixture.h"

using namespace w16;
using namespace w16::test;

namespace {

using Picture = std::vector<std::string>;

constexpr COLORREF kScreen = RGB(255, 0, 0); // what was on the screen before
constexpr COLORREF kTipYellow = RGB(255, 255, 128);

class TipBox : public GdiTest {
  protected:
    // '?' stands for no colour here, which the scan at the end of the rounded box test relies on.
    const std::map<COLORREF, char> legend{{kBlack, '#'}, {kWhite, 'w'},  {kGrey, 'g'},
                                          {kDark, 'd'},  {kScreen, 'r'}, {kTipYellow, 'y'}};
    // Restoring the old pen lets the caller delete its pens afterwards. Polyline leaves out the
    // end point of its last segment, so an open path stops one pixel short, while a closed one has
    // that pixel from its start.
    void line(HDC dc, HPEN pen, std::initializer_list<POINT> pts) {
        HGDIOBJ old = SelectObject(dc, pen);
        Polyline(dc, pts.begin(), static_cast<int>(pts.size()));
        SelectObject(dc, old);
    }
};

TEST_F(TipBox, ThreeDimensionalBoxStepByStep) {
    const int w = 12, h = 10;
    TestCanvas c(w, h, false, kScreen);
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HPEN hilite = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    HPEN face = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
    HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ oldPen = SelectObject(c.dc, black);
    HGDIOBJ oldBrush = SelectObject(c.dc, GetStockObject(LTGRAY_BRUSH));

    // 1: black frame with grey inside.
    Rectangle(c.dc, 1, 1, w - 1, h - 1);
    // Rectangle excludes its right and bottom edges, so it covers columns 1 to 10 and rows 1 to 8.
    // This closed path runs through column 11 and row 9, which makes the black edge two pixels
    // thick on those sides.
    line(c.dc, black, {{1, h - 1}, {1, 1}, {w - 1, 1}, {w - 1, h - 1}, {1, h - 1}});
    Picture step1 = c.picture({0, 0, w, h}, legend);
    EXPECT_EQ(step1[0], "rrrrrrrrrrrr") << "row 0 is never drawn";
    for (int y = 0; y < h; ++y)
        EXPECT_EQ(step1[y][0], 'r') << "column 0 is never drawn";
    EXPECT_EQ(step1[1], "r###########");
    EXPECT_EQ(step1[9], "r###########");
    EXPECT_EQ(step1[8], "r###########");
    // Column 1 is the left frame, columns 2 to 9 the brush's grey, column 10 the Rectangle edge
    // and column 11 the polyline.
    EXPECT_EQ(step1[4], "r#gggggggg##");

    // 2: raised edge. 3: face outline. 4: sunken edge.
    line(c.dc, hilite, {{2, h - 2}, {2, 2}, {w - 1, 2}});
    // The path ends at (2, 8) without drawing it, so that corner keeps the highlight from the line
    // before: row 8 reads 'w', then eight 'd'.
    line(c.dc, shadow, {{w - 2, 3}, {w - 2, h - 2}, {2, h - 2}});
    line(c.dc, face, {{3, h - 3}, {3, 3}, {w - 3, 3}, {w - 3, h - 3}, {3, h - 3}});
    // The end point (8, 4) is not drawn and the next path starts at (8, 5), so this corner keeps
    // the grey of the brush.
    line(c.dc, shadow, {{4, h - 4}, {4, 4}, {w - 4, 4}});
    line(c.dc, hilite, {{w - 4, 5}, {w - 4, h - 4}, {4, h - 4}});

    EXPECT_EQ(c.picture({0, 0, w, h}, legend), (Picture{
                                                   "rrrrrrrrrrrr",
                                                   "r###########",
                                                   "r#wwwwwwwww#",
                                                   "r#wgggggggd#",
                                                   "r#wgddddggd#",
                                                   "r#wgdgggwgd#",
                                                   "r#wgdwwwwgd#",
                                                   "r#wgggggggd#",
                                                   "r#wdddddddd#",
                                                   "r###########",
                                               }));
    // Pens must be out of the DC before they are deleted.
    SelectObject(c.dc, oldPen);
    SelectObject(c.dc, oldBrush);
    for (HPEN p : {black, hilite, face, shadow})
        DeleteObject(p);
}

TEST_F(TipBox, PlainBoxIsAYellowRectangleWithTheDefaultPen) {
    TestCanvas c(8, 5, false, kScreen);
    HBRUSH yellow = CreateSolidBrush(kTipYellow);
    HGDIOBJ old = SelectObject(c.dc, yellow);
    // No pen is selected, so the frame comes from the DC's initial black pen. With exclusive right
    // and bottom edges, 8 by 5 fills the canvas exactly.
    Rectangle(c.dc, 0, 0, 8, 5);
    SelectObject(c.dc, old);
    DeleteObject(yellow);
    EXPECT_EQ(c.picture({0, 0, 8, 5}, legend),
              (Picture{"########", "#yyyyyy#", "#yyyyyy#", "#yyyyyy#", "########"}));
}

TEST_F(TipBox, RoundedBoxLeavesItsCornersUndrawn) {
    const int w = 30, h = 16;
    TestCanvas c(w, h, false, kScreen);
    HBRUSH yellow = CreateSolidBrush(kTipYellow);
    HGDIOBJ old = SelectObject(c.dc, yellow);
    RoundRect(c.dc, 0, 0, w, h, 5, 10);
    SelectObject(c.dc, old);
    DeleteObject(yellow);
    Picture p = c.picture({0, 0, w, h}, legend);
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
        EXPECT_EQ(p[y][x], 'r') << x << "," << y;
    EXPECT_EQ(p[0][w / 2], '#');
    EXPECT_EQ(p[h - 1][w / 2], '#');
    EXPECT_EQ(p[h / 2][0], '#');
    EXPECT_EQ(p[h / 2][w - 1], '#');
    EXPECT_EQ(p[h / 2][w / 2], 'y');
    // The checks above look at nine points only; this scan goes over all 480 pixels, so a stray
    // colour along the curves shows up too.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            EXPECT_NE(p[y][x], '?') << x << "," << y;
}

} // namespace
