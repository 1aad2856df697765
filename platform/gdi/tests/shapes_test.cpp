// Lines and shapes keep the platform's pixel rules: lines include their start and stop
// short of their end; filled shapes leave out the right column and bottom row.
#include "gdi_fixture.h"

#include <cstdlib>

using namespace w16;
using namespace w16::test;

namespace {

using Picture = std::vector<std::string>;

class Lines : public GdiTest {};

struct LineCase {
    POINT from, to;
    Picture expected; // on an 6x4 canvas
};

TEST_F(Lines, IncludeTheStartAndStopShortOfTheEnd) {
    // Right, left, down, both ways along a diagonal, and a line of no length, which draws nothing
    // because its start is also its excluded end. From (5,3) to (2,0) the pixels are (5,3), (4,2)
    // and (3,1).
    const LineCase cases[] = {
        {{0, 0}, {4, 0}, {"####..", "......", "......", "......"}},
        {{4, 1}, {0, 1}, {"......", ".####.", "......", "......"}},
        {{1, 0}, {1, 3}, {".#....", ".#....", ".#....", "......"}},
        {{0, 0}, {3, 3}, {"#.....", ".#....", "..#...", "......"}},
        {{5, 3}, {2, 0}, {"......", "...#..", "....#.", ".....#"}},
        {{2, 2}, {2, 2}, {"......", "......", "......", "......"}},
    };
    for (const LineCase& c : cases) {
        // A fresh canvas for each case, so no ink carries over into the next comparison.
        TestCanvas canvas(6, 4);
        MoveTo(canvas.dc, c.from.x, c.from.y);
        ASSERT_TRUE(LineTo(canvas.dc, c.to.x, c.to.y));
        EXPECT_EQ(canvas.picture({0, 0, 6, 4}, kBW), c.expected)
            << "(" << c.from.x << "," << c.from.y << ")-(" << c.to.x << "," << c.to.y << ")";
        // The position moves to the requested end although that pixel was not drawn, so a
        // following LineTo starts there and fills it in.
        EXPECT_EQ(GetCurrentPosition(canvas.dc), MAKELONG(c.to.x, c.to.y));
    }
}

TEST_F(Lines, ShallowLinesStepOncePerColumnAndAreSymmetricWhenReversed) {
    TestCanvas forward(12, 5), backward(12, 5);
    MoveTo(forward.dc, 0, 0);
    LineTo(forward.dc, 10, 4);
    MoveTo(backward.dc, 10, 4);
    LineTo(backward.dc, 0, 0);
    Picture f = forward.picture({0, 0, 12, 5}, kBW), b = backward.picture({0, 0, 12, 5}, kBW);
    int inked = 0;
    // The line is wider than it is tall, so it puts one pixel in each column and changes row only
    // now and then. Columns 0 to 9 hold one each; column 10 is the excluded end and must be bare.
    for (int x = 0; x < 11; ++x) {
        int column = 0;
        for (int y = 0; y < 5; ++y)
            column += f[y][x] == '#';
        EXPECT_EQ(column, x < 10 ? 1 : 0) << "column " << x;
        inked += column;
    }
    EXPECT_EQ(inked, 10);
    // Reversed, the line covers the same pixels except that the ends swap roles.
    EXPECT_EQ(f[0][0], '#');
    // Drawn backwards, (10,4) is the start and gets ink, while (0,0) is now the end and stays
    // bare.
    EXPECT_EQ(b[0][0], '.');
    EXPECT_EQ(b[4][10], '#');
}

TEST_F(Lines, PolylineStopsShortOnlyAtTheLastPoint) {
    TestCanvas canvas(5, 4);
    // Three sides of a box. Each inner corner is the start of the next segment and so is drawn;
    // only (4,3) is missing, which leaves the last row with its left pixel alone.
    POINT pts[] = {{0, 3}, {0, 0}, {4, 0}, {4, 3}};
    ASSERT_TRUE(Polyline(canvas.dc, pts, 4));
    EXPECT_EQ(canvas.picture({0, 0, 5, 4}, kBW), (Picture{"#####", "#...#", "#...#", "#...."}));
}

TEST_F(Lines, BinaryOperationsCombinePenAndScreen) {
    // Four pixels: one for each of the three operations and a last one left untouched as a
    // control.
    TestCanvas canvas(4, 1, false, RGB(0x0F, 0xF0, 0x55));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0xFF, 0x0F, 0x00));
    SelectObject(canvas.dc, pen);
    SetROP2(canvas.dc, R2_XORPEN);
    MoveTo(canvas.dc, 0, 0);
    // Each LineTo draws exactly one pixel, as its end is excluded, and the next call goes on from
    // there under a new operation.
    LineTo(canvas.dc, 1, 0);
    SetROP2(canvas.dc, R2_NOT);
    LineTo(canvas.dc, 2, 0);
    SetROP2(canvas.dc, R2_COPYPEN);
    LineTo(canvas.dc, 3, 0);
    // Channel by channel, 0x0F ^ 0xFF = 0xF0, 0xF0 ^ 0x0F = 0xFF and 0x55 ^ 0x00 = 0x55.
    EXPECT_EQ(canvas.at(0, 0), RGB(0xF0, 0xFF, 0x55));
    // R2_NOT ignores the pen and inverts the screen: 0x0F, 0xF0, 0x55 become 0xF0, 0x0F, 0xAA.
    EXPECT_EQ(canvas.at(1, 0), RGB(0xF0, 0x0F, 0xAA));
    EXPECT_EQ(canvas.at(2, 0), RGB(0xFF, 0x0F, 0x00));
    EXPECT_EQ(canvas.at(3, 0), RGB(0x0F, 0xF0, 0x55));
    // The pen is swapped for a stock one first, so that it is not selected when it is deleted. The
    // brush tests below end the same way.
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

class Shapes : public GdiTest {
  protected:
    // Outline, white fill and red as letters. Tests that start on a red canvas read 'r' as
    // untouched; those with a red brush read it as filled.
    const std::map<COLORREF, char> legend{{kBlack, '#'}, {kWhite, '.'}, {kRed, 'r'}};
};

TEST_F(Shapes, RectangleOutlinesInsideItsBoundsAndExcludesRightAndBottom) {
    TestCanvas canvas(7, 6);
    HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(canvas.dc, red);
    // The bounds cover columns 1 to 5 and rows 1 to 4. The one pixel outline lies inside them and
    // leaves 3x2 pixels for the brush.
    ASSERT_TRUE(Rectangle(canvas.dc, 1, 1, 6, 5));
    EXPECT_EQ(canvas.picture({0, 0, 7, 6}, legend),
              (Picture{".......", ".#####.", ".#rrr#.", ".#rrr#.", ".#####.", "......."}));
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

TEST_F(Shapes, WithTheNullPenTheFillIsOnePixelSmaller) {
    TestCanvas canvas(6, 5);
    HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(canvas.dc, red);
    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    // With a pen this would cover columns 1 to 4 and rows 1 to 3. Without one the fill loses a
    // further column and row at the right and bottom, leaving 3x2.
    ASSERT_TRUE(Rectangle(canvas.dc, 1, 1, 5, 4));
    EXPECT_EQ(canvas.picture({0, 0, 6, 5}, legend),
              (Picture{"......", ".rrr..", ".rrr..", "......", "......"}));
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

TEST_F(Shapes, HollowBrushDrawsOnlyTheOutline) {
    TestCanvas canvas(5, 4, false, kRed);
    // The null brush leaves the inside alone, so the canvas's red must show through.
    SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
    Rectangle(canvas.dc, 0, 0, 5, 4);
    EXPECT_EQ(canvas.picture({0, 0, 5, 4}, legend), (Picture{"#####", "#rrr#", "#rrr#", "#####"}));
}

TEST_F(Shapes, RoundRectCutsSymmetricCornersAndKeepsStraightEdges) {
    TestCanvas canvas(20, 16, false, kRed);
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    ASSERT_TRUE(RoundRect(canvas.dc, 0, 0, 20, 16, 8, 8));
    Picture p = canvas.picture({0, 0, 20, 16}, legend);
    // Corners keep what was there; the middle of each edge is outline.
    EXPECT_EQ(p[0][0], 'r');
    EXPECT_EQ(p[0][19], 'r');
    EXPECT_EQ(p[15][0], 'r');
    EXPECT_EQ(p[15][19], 'r');
    EXPECT_EQ(p[0][10], '#');
    EXPECT_EQ(p[15][10], '#');
    EXPECT_EQ(p[8][0], '#');
    EXPECT_EQ(p[8][19], '#');
    EXPECT_EQ(p[8][10], '.');
    // Mirrored positions add up to 19 across and 15 down, the last column and row. A corner
    // rounded differently from its neighbour fails here with its coordinates.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x) {
            EXPECT_EQ(p[y][x], p[y][19 - x]) << x << "," << y;
            EXPECT_EQ(p[y][x], p[15 - y][x]) << x << "," << y;
        }
    // The outline is closed: every row has ink at both ends of its span.
    for (int y = 0; y < 16; ++y) {
        auto first = p[y].find_first_not_of('r'), last = p[y].find_last_not_of('r');
        // Stops the test if a row was left wholly red; indexing with npos below would be out of
        // range.
        ASSERT_NE(first, std::string::npos);
        // The first and last drawn pixels of a row must be outline. White there would mean that
        // the fill leaks past the edge.
        EXPECT_EQ(p[y][first], '#');
        EXPECT_EQ(p[y][last], '#');
    }
}

TEST_F(Shapes, EllipseFitsItsBoxAndIsSymmetric) {
    TestCanvas canvas(13, 9, false, kRed);
    ASSERT_TRUE(Ellipse(canvas.dc, 0, 0, 13, 9));
    Picture p = canvas.picture({0, 0, 13, 9}, legend);
    // Odd sizes give a true centre, row 4 and column 6, so the outline must touch each side of the
    // box at the pixel in its middle. The right side is column 12, as 13 is excluded.
    EXPECT_EQ(p[4][0], '#');
    EXPECT_EQ(p[4][12], '#');
    EXPECT_EQ(p[0][6], '#');
    EXPECT_EQ(p[8][6], '#');
    EXPECT_EQ(p[0][0], 'r');
    EXPECT_EQ(p[4][6], '.');
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x) {
            EXPECT_EQ(p[y][x], p[y][12 - x]);
            EXPECT_EQ(p[y][x], p[8 - y][x]);
        }
}

TEST_F(Shapes, PolygonFillsInsideWithoutRightAndBottomEdges) {
    TestCanvas canvas(6, 6);
    HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(canvas.dc, red);
    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    // The corners span 1 to 5 and 1 to 4, and the fill covers columns 1 to 4 and rows 1 to 3. Two
    // polygons sharing an edge therefore do not both paint it.
    POINT square[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    ASSERT_TRUE(Polygon(canvas.dc, square, 4));
    EXPECT_EQ(canvas.picture({0, 0, 6, 6}, legend),
              (Picture{"......", ".rrrr.", ".rrrr.", ".rrrr.", "......", "......"}));
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
}

TEST_F(Shapes, HugeCoordinatesDrawWhatShowsAndStayBounded) {
    TestCanvas canvas(8, 8, false, kRed);
    // Each coordinate fits a 32-bit int, but the width from -big to big is 4,000,000,000 and does
    // not, so sizes have to be computed in a wider type.
    const int big = 2000000000;
    ASSERT_TRUE(Rectangle(canvas.dc, -big, -big, big, big));
    EXPECT_EQ(canvas.at(4, 4), kWhite) << "inside a huge rectangle";
    ASSERT_TRUE(Ellipse(canvas.dc, -big, -big, big, big));
    ASSERT_TRUE(RoundRect(canvas.dc, -big, -big, big, big, big, big));
    POINT tri[] = {{-big, -big}, {big, 0}, {-big, big}};
    ASSERT_TRUE(Polygon(canvas.dc, tri, 3));
    // The line spans four thousand million columns, of which eight show. It has to be cut to the
    // canvas before it is walked, or the test would take far too long.
    MoveTo(canvas.dc, -big, 3);
    ASSERT_TRUE(LineTo(canvas.dc, big, 3));
    // The shapes before it left white or black here; the horizontal line at y = 3 must end up on
    // top in the pen's black.
    EXPECT_EQ(canvas.at(5, 3), kBlack);
    TestCanvas src(2, 2, false, kBlack);
    // This mode combines source pixels that fall together with AND. Each of the eight target
    // columns stands for 250 million source columns, so the work must be limited to the 2x2 pixels
    // that exist.
    SetStretchBltMode(canvas.dc, BLACKONWHITE);
    ASSERT_TRUE(StretchBlt(canvas.dc, 0, 0, 8, 8, src.dc, -big / 2, -big / 2, big, big, SRCCOPY));
}

class Fills : public GdiTest {};

TEST_F(Fills, FrameRectAndInvertRect) {
    TestCanvas canvas(6, 5);
    RECT r{1, 1, 5, 4};
    // The frame is one pixel wide, lies inside the rectangle and is painted with a brush, not the
    // pen; its inside stays as it was.
    ASSERT_TRUE(FrameRect(canvas.dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    EXPECT_EQ(canvas.picture({0, 0, 6, 5}, kBW),
              (Picture{"......", ".####.", ".#..#.", ".####.", "......"}));
    // Only columns 0 to 2 flip. In the second row ".##" becomes "#..", while "##." to its right is
    // unchanged.
    RECT inv{0, 0, 3, 5};
    InvertRect(canvas.dc, &inv);
    EXPECT_EQ(canvas.picture({0, 0, 6, 5}, kBW),
              (Picture{"###...", "#..##.", "#.#.#.", "#..##.", "###..."}));
    // Inverting twice must give back the first picture exactly.
    InvertRect(canvas.dc, &inv);
    EXPECT_EQ(canvas.picture({0, 0, 6, 5}, kBW),
              (Picture{"......", ".####.", ".#..#.", ".####.", "......"}));
}

TEST_F(Fills, PatBltSolidAndTheConstantOperations) {
    TestCanvas canvas(4, 2, false, kRed);
    HBRUSH grey = CreateSolidBrush(kGrey);
    SelectObject(canvas.dc, grey);
    // Each operation gets its own column, two pixels high. The checks read row 1, so they also
    // show that the height was honoured.
    ASSERT_TRUE(PatBlt(canvas.dc, 0, 0, 1, 2, PATCOPY));
    ASSERT_TRUE(PatBlt(canvas.dc, 1, 0, 1, 2, WHITENESS));
    ASSERT_TRUE(PatBlt(canvas.dc, 2, 0, 1, 2, BLACKNESS));
    ASSERT_TRUE(PatBlt(canvas.dc, 3, 0, 1, 2, DSTINVERT));
    EXPECT_EQ(canvas.at(0, 1), kGrey);
    EXPECT_EQ(canvas.at(1, 1), kWhite);
    EXPECT_EQ(canvas.at(2, 1), kBlack);
    // Red (255, 0, 0) inverted in each channel.
    EXPECT_EQ(canvas.at(3, 1), RGB(0, 255, 255));
    EXPECT_FALSE(PatBlt(canvas.dc, 0, 0, 1, 1, SRCCOPY)) << "a source operation needs a source";
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(grey);
}

TEST_F(Fills, PatternBrushAlignsToTheBrushOrigin) {
    // A checkerboard pattern; moving the brush origin by one pixel swaps the phase.
    WORD rows[8];
    for (int y = 0; y < 8; ++y)
        rows[y] = y % 2 ? 0x5555 : 0xAAAA;
    HBITMAP bits = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH brush = CreatePatternBrush(bits);
    DeleteObject(bits); // the brush keeps its own copy
    TestCanvas canvas(4, 2);
    SelectObject(canvas.dc, brush);
    // Row 0 starts with a 1 bit (0xA is 1010), so its first pixel is white and the row reads
    // ".#.#".
    PatBlt(canvas.dc, 0, 0, 4, 2, PATCOPY);
    // Pattern bit 1 (white: background colour), 0 (black: text colour).
    EXPECT_EQ(canvas.picture({0, 0, 4, 2}, kBW), (Picture{".#.#", "#.#."}));
    // The pattern now starts one pixel further right, so each pixel takes the value its left
    // neighbour had.
    SetBrushOrg(canvas.dc, 1, 0);
    PatBlt(canvas.dc, 0, 0, 4, 2, PATCOPY);
    EXPECT_EQ(canvas.picture({0, 0, 4, 2}, kBW), (Picture{"#.#.", ".#.#"}));
    // The window origin moves the drawing, not the pattern's alignment.
    SetBrushOrg(canvas.dc, 0, 0);
    SetWindowOrg(canvas.dc, 1, 0);
    // With the window origin at 1, logical x = 1 is device x = 0, so the same pixels are painted
    // as at first. The same picture is expected, because the pattern is tied to device pixels and
    // the brush origin.
    PatBlt(canvas.dc, 1, 0, 4, 2, PATCOPY);
    SetWindowOrg(canvas.dc, 0, 0);
    EXPECT_EQ(canvas.picture({0, 0, 4, 2}, kBW), (Picture{".#.#", "#.#."}));
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

class Clipping : public GdiTest {};

TEST_F(Clipping, ClipRectanglesLimitEveryPrimitive) {
    TestCanvas canvas(6, 4);
    // The clip is columns 1 to 4 with a hole at columns 2 to 3 of rows 1 to 2. The box below still
    // spans the whole outside; only the complex result tells of the hole.
    IntersectClipRect(canvas.dc, 1, 0, 5, 4);
    ExcludeClipRect(canvas.dc, 2, 1, 4, 3);
    RECT box;
    EXPECT_EQ(GetClipBox(canvas.dc, &box), COMPLEXREGION);
    EXPECT_EQ(Rect(box), Rect(1, 0, 5, 4));
    RECT all{0, 0, 6, 4};
    FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_FALSE(PtVisible(canvas.dc, 2, 1));
    EXPECT_TRUE(PtVisible(canvas.dc, 1, 1));
    // Outside the clip SetPixel draws nothing and says so by its return value; reading is refused
    // in the same way.
    EXPECT_EQ(SetPixel(canvas.dc, 0, 0, kRed), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.dc, 0, 0), CLR_INVALID) << "outside the clip";
    // A zero region removes the clip, so the box goes back to the whole canvas and counts as
    // simple again.
    SelectClipRgn(canvas.dc, 0);
    EXPECT_EQ(canvas.picture({0, 0, 6, 4}, kBW), (Picture{".####.", ".#..#.", ".#..#.", ".####."}));
    EXPECT_EQ(GetClipBox(canvas.dc, &box), SIMPLEREGION);
    EXPECT_EQ(Rect(box), Rect(0, 0, 6, 4));
}

TEST_F(Clipping, ClipRegionIsInDeviceUnitsWhileDrawingFollowsTheOrigins) {
    TestCanvas canvas(6, 2);
    HRGN r = CreateRectRgn(0, 0, 3, 2);
    SelectClipRgn(canvas.dc, r);
    DeleteObject(r); // the DC holds a copy
    // Drawing moves two pixels right, to device columns 2 to 7, while the clip stays at columns 0
    // to 2. Only column 2 is in both; a clip that moved along would let columns 2 to 4 through.
    SetViewportOrg(canvas.dc, 2, 0);
    RECT all{0, 0, 6, 2};
    FillRect(canvas.dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    SetViewportOrg(canvas.dc, 0, 0);
    SelectClipRgn(canvas.dc, 0);
    EXPECT_EQ(canvas.picture({0, 0, 6, 2}, kBW), (Picture{"..#...", "..#..."}));
}

} // namespace
