// Bitmap copies: stretching (grow, shrink by each stretch mode, mirror), copies within
// one surface, copies between monochrome bitmaps, pattern brushes made from bitmaps,
// icons, and clipping of window DCs that lie partly off the screen.
#include "gdi/display_dc.h"
#include "gdi/screen.h"
#include "gdi_fixture.h"

using namespace w16;
using namespace w16::test;

namespace {

using Picture = std::vector<std::string>;

class Stretch : public GdiTest {
  protected:
    const std::map<COLORREF, char> legend{{kBlack, '#'}, {kWhite, '.'}, {kRed, 'r'}, {kGrey, 'g'}};
};

TEST_F(Stretch, GrowingRepeatsEachPixel) {
    TestCanvas src(2, 2), dst(6, 4);
    SetPixel(src.dc, 0, 0, kBlack);
    SetPixel(src.dc, 1, 1, kRed);
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 0, 6, 4, src.dc, 0, 0, 2, 2, SRCCOPY));
    // Going from 2 by 2 to 6 by 4 makes each source pixel a block 3 wide and 2 high.
    EXPECT_EQ(dst.picture({0, 0, 6, 4}, legend), (Picture{"###...", "###...", "...rrr", "...rrr"}));
}

TEST_F(Stretch, ShrinkingCombinesByTheStretchMode) {
    // Monochrome rows: black/white pairs. AND keeps black, OR keeps white, delete takes
    // the first of each pair.
    TestCanvas src(8, 1, true), and_(4, 1, true), or_(4, 1, true), del(4, 1, true);
    // The pairs are "#.", ".#", ".#" and "..". AND gives black for the first three, OR finds a
    // white in all four, and keeping the first pixel gives black only for the first pair.
    const char* pattern = "#..#.#..";
    for (int x = 0; x < 8; ++x)
        SetPixel(src.dc, x, 0, pattern[x] == '#' ? kBlack : kWhite);
    SetStretchBltMode(and_.dc, BLACKONWHITE);
    SetStretchBltMode(or_.dc, WHITEONBLACK);
    SetStretchBltMode(del.dc, COLORONCOLOR);
    for (HDC dc : {and_.dc, or_.dc, del.dc})
        StretchBlt(dc, 0, 0, 4, 1, src.dc, 0, 0, 8, 1, SRCCOPY);
    EXPECT_EQ(and_.picture({0, 0, 4, 1}, legend)[0], "###.");
    EXPECT_EQ(or_.picture({0, 0, 4, 1}, legend)[0], "....");
    EXPECT_EQ(del.picture({0, 0, 4, 1}, legend)[0], "#...");
}

TEST_F(Stretch, NegativeExtentsMirror) {
    TestCanvas src(3, 1), dst(3, 2);
    SetPixel(src.dc, 0, 0, kBlack);
    SetPixel(src.dc, 2, 0, kRed);
    // Starting at column 2 with width -3 runs leftwards over columns 2, 1 and 0, so "#.r" arrives
    // as "r.#". The second copy is not mirrored and serves as the comparison.
    ASSERT_TRUE(StretchBlt(dst.dc, 2, 0, -3, 1, src.dc, 0, 0, 3, 1, SRCCOPY));
    ASSERT_TRUE(StretchBlt(dst.dc, 0, 1, 3, 1, src.dc, 0, 0, 3, 1, SRCCOPY));
    EXPECT_EQ(dst.picture({0, 0, 3, 2}, legend), (Picture{"r.#", "#.r"}));
}

class Copies : public GdiTest {};

TEST_F(Copies, OverlappingCopyWithinOneBitmapUsesTheOldPixels) {
    TestCanvas c(6, 1);
    const COLORREF colours[] = {kBlack, kRed, kGrey, kWhite, kWhite, kWhite};
    for (int x = 0; x < 6; ++x)
        SetPixel(c.dc, x, 0, colours[x]);
    // Columns 0 to 3 move one to the right over themselves. A plain left-to-right loop would read
    // pixels it had just written and smear black over the whole target.
    ASSERT_TRUE(BitBlt(c.dc, 1, 0, 4, 1, c.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(c.picture({0, 0, 6, 1}, {{kBlack, '#'}, {kWhite, '.'}, {kRed, 'r'}, {kGrey, 'g'}})[0],
              "##rg..");
    // The opposite direction catches a right-to-left loop, which would spread the white of column
    // 4 in the same way.
    ASSERT_TRUE(BitBlt(c.dc, 0, 0, 4, 1, c.dc, 1, 0, SRCCOPY));
    EXPECT_EQ(c.picture({0, 0, 6, 1}, {{kBlack, '#'}, {kWhite, '.'}, {kRed, 'r'}, {kGrey, 'g'}})[0],
              "#rg...");
}

TEST_F(Copies, MonochromeToMonochromeAndSourceOutsideTheBitmap) {
    TestCanvas a(16, 2, true, kWhite), b(16, 2, true, kBlack);
    SetPixel(a.dc, 3, 0, kBlack);
    SetPixel(a.dc, 12, 1, kBlack);
    // The inverting copy leaves b black except at the two points that are black in a, which gives
    // the next copy a known background.
    ASSERT_TRUE(BitBlt(b.dc, 0, 0, 16, 2, a.dc, 0, 0, NOTSRCCOPY));
    EXPECT_EQ(b.at(3, 0), kWhite);
    EXPECT_EQ(b.at(4, 0), kBlack);
    EXPECT_EQ(b.at(12, 1), kWhite);
    // Where the source rectangle leaves the bitmap, the destination stays as it was.
    ASSERT_TRUE(BitBlt(b.dc, 0, 0, 16, 2, a.dc, 10, 0, SRCCOPY));
    EXPECT_EQ(b.at(2, 1), kBlack) << "from source x 12";
    EXPECT_EQ(b.at(1, 1), kWhite);
    // Destination column 10 would need source column 20, beyond the 16 that exist, so the black
    // from the first copy remains.
    EXPECT_EQ(b.at(10, 0), kBlack) << "no source here: untouched";
}

TEST_F(Copies, HatchBrushesDrawLinesInTheirColourOverTheBackground) {
    HBRUSH h = CreateHatchBrush(HS_HORIZONTAL, kRed);
    TestCanvas c(8, 8);
    SetBkColor(c.dc, kGrey);
    RECT r{0, 0, 8, 8};
    FillRect(c.dc, &r, h);
    DeleteObject(h);
    // The horizontal hatch has its line in row 4 of the 8-row pattern, and the other rows take the
    // background colour.
    for (int y = 0; y < 8; ++y)
        EXPECT_EQ(c.at(3, y), y == 4 ? kRed : kGrey) << y;
    // In transparent mode the gaps keep what was there.
    TestCanvas t(8, 8, false, kBlack);
    SetBkMode(t.dc, TRANSPARENT);
    HBRUSH v = CreateHatchBrush(HS_VERTICAL, kRed);
    FillRect(t.dc, &r, v);
    DeleteObject(v);
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(t.at(x, 2), x == 4 ? kRed : kBlack) << x;
}

TEST_F(Copies, DrawIconMasksThenInverts) {
    // 32 by 32: left half opaque black, right half transparent, one inverting pixel.
    std::vector<BYTE> andBits(32 * 4);
    std::vector<std::uint32_t> xorBits(32 * 32, 0);
    for (int y = 0; y < 32; ++y) {
        // Bytes 2 and 3 cover columns 16 to 31; a set mask bit keeps the destination.
        andBits[y * 4 + 2] = andBits[y * 4 + 3] = 0xFF;
    }
    // Row 5, column 20 lies in the half that keeps the destination, so a white colour value there
    // inverts it: red becomes (0, 255, 255).
    xorBits[5 * 32 + 20] = 0xFFFFFF;
    HICON icon = CreateIcon(0, 32, 32, 1, 32, andBits.data(), xorBits.data());
    ASSERT_NE(icon, 0);
    TestCanvas c(40, 40, false, kRed);
    ASSERT_TRUE(DrawIcon(c.dc, 4, 4, icon));
    EXPECT_EQ(c.at(4, 4), kBlack);
    EXPECT_EQ(c.at(4 + 15, 4 + 31), kBlack);
    EXPECT_EQ(c.at(4 + 16, 4), kRed);
    EXPECT_EQ(c.at(4 + 20, 4 + 5), RGB(0, 255, 255)) << "inverted";
    EXPECT_EQ(c.at(3, 3), kRed);
    EXPECT_TRUE(DestroyIcon(icon));
    // Once destroyed, the handle must no longer draw.
    EXPECT_FALSE(DrawIcon(c.dc, 0, 0, icon));
}

class OffScreen : public GdiTest {};

TEST_F(OffScreen, WindowPartlyLeftOfTheScreenStillClipsToItsRegion) {
    // The screen is shared, so it is cleared to black before pixels are compared.
    Screen().fill(0);
    // Window x 0 lies at screen x -10, while the visible region is given in screen coordinates and
    // reaches x 30.
    HDC dc = createDisplayDC({-10, 0}, Region(Rect{0, 0, 30, 20}));
    // Window columns 0 to 35 become screen columns -10 to 25. Screen x 25 is still inside the
    // visible region, so only this clip can keep it black.
    IntersectClipRect(dc, 0, 0, 35, 10);
    RECT all{0, 0, 100, 100};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(Screen().pixel(0, 0), kXrgbWhite);
    EXPECT_EQ(Screen().pixel(24, 9), kXrgbWhite) << "window x 34";
    EXPECT_EQ(Screen().pixel(25, 9), 0u) << "window x 35 is clipped";
    EXPECT_EQ(Screen().pixel(5, 10), 0u);
    DeleteDC(dc);
}

} // namespace
