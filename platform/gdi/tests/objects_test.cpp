// Objects and device contexts: stock objects, selection, saved states, descriptions,
// deletion rules, system colours, bitmaps, and display DCs for the window manager.
#include "gdi/display_dc.h"
#include "gdi/screen.h"
#include "gdi/sys_colors.h"
#include "gdi_fixture.h"

using namespace w16;
using namespace w16::test;

namespace {

// Checks the drawing API by its visible results: the handles and error values the calls return,
// the structures GetObject fills in, and pixels read back from bitmaps or the screen. The fixtures
// build a new Instance for each test, so a changed system colour or a drawn screen does not carry
// over. A typical test creates objects, selects them into a DC, checks what comes back and then
// releases them. The order of release matters: a bitmap has to leave its DC, or the DC has to be
// deleted, before DeleteObject succeeds on it.
class Objects : public GdiTest {};

TEST_F(Objects, SelectObjectReturnsThePreviousObjectOfEachKind) {
    HDC dc = CreateCompatibleDC(0);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    HBRUSH brush = CreateSolidBrush(kRed);
    HFONT font = CreateFont(-12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), pen);
    EXPECT_EQ(SelectObject(dc, 0), 0);
    EXPECT_EQ(SelectObject(0, pen), 0);
    EXPECT_EQ(SelectObject(dc, dc), 0) << "a DC is not a drawing object";
    // The brush and the font are still selected at this point; the DC goes first, and the three
    // deletions after it must then succeed.
    DeleteDC(dc);
    for (HGDIOBJ o : {HGDIOBJ(pen), HGDIOBJ(brush), HGDIOBJ(font)})
        EXPECT_TRUE(DeleteObject(o));
    EXPECT_FALSE(DeleteObject(pen)) << "already deleted";
}

TEST_F(Objects, StockObjectsSurviveDeleteObject) {
    for (int i : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH,
                  WHITE_PEN, BLACK_PEN, NULL_PEN, ANSI_VAR_FONT, DEFAULT_PALETTE}) {
        HGDIOBJ o = GetStockObject(i);
        ASSERT_NE(o, 0) << i;
        EXPECT_TRUE(DeleteObject(o));
        // With no buffer GetObject copies nothing, and a nonzero result shows that the handle is
        // still alive.
        EXPECT_NE(GetObject(o, 0, nullptr), 0) << "still there: " << i;
    }
    EXPECT_EQ(GetStockObject(9), 0);
    EXPECT_EQ(GetStockObject(-1), 0);
    LOGBRUSH lb;
    ASSERT_EQ(GetObject(GetStockObject(LTGRAY_BRUSH), sizeof lb, &lb), static_cast<int>(sizeof lb));
    EXPECT_EQ(lb.lbColor, kGrey);
}

TEST_F(Objects, GetObjectDescribesPensBrushesFontsAndBitmaps) {
    HPEN pen = CreatePen(PS_DOT, 1, kRed);
    LOGPEN lp;
    ASSERT_EQ(GetObject(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnStyle, PS_DOT);
    EXPECT_EQ(lp.lopnColor, kRed);
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, kRed);
    LOGBRUSH lb;
    GetObject(hatch, sizeof lb, &lb);
    EXPECT_EQ(lb.lbStyle, BS_HATCHED);
    EXPECT_EQ(lb.lbHatch, HS_CROSS);
    HFONT font = CreateFont(-13, 0, 0, 0, FW_BOLD, 1, 0, 0, 0, 0, 0, 0, 0, "Times New Roman");
    LOGFONT lf;
    GetObject(font, sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, -13);
    EXPECT_STREQ(lf.lfFaceName, "Times New Roman");
    HBITMAP mono = CreateBitmap(17, 3, 1, 1, nullptr);
    BITMAP bm;
    GetObject(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 17);
    EXPECT_EQ(bm.bmHeight, 3);
    EXPECT_EQ(bm.bmWidthBytes, 4) << "monochrome rows are padded to 16 bits";
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(GetObject(mono, 4, &bm), 4) << "a short buffer gets only what fits";
    for (HGDIOBJ o : {HGDIOBJ(pen), HGDIOBJ(hatch), HGDIOBJ(font), HGDIOBJ(mono)})
        DeleteObject(o);
    EXPECT_EQ(GetObject(pen, sizeof lp, &lp), 0);
}

TEST_F(Objects, SaveAndRestoreBringBackTheState) {
    TestCanvas c(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    int level = SaveDC(c.dc);
    EXPECT_EQ(level, 1);
    SelectObject(c.dc, pen);
    SetTextColor(c.dc, kRed);
    SetWindowOrg(c.dc, 5, 5);
    IntersectClipRect(c.dc, 0, 0, 1, 1);
    EXPECT_EQ(SaveDC(c.dc), 2);
    SetBkMode(c.dc, TRANSPARENT);
    // -1 undoes only the latest save, level 2: the background mode goes back to OPAQUE, while the
    // red text colour set before that save stays.
    ASSERT_TRUE(RestoreDC(c.dc, -1));
    EXPECT_EQ(GetBkMode(c.dc), OPAQUE);
    EXPECT_EQ(GetTextColor(c.dc), kRed);
    // A positive number names the level to return to, so the pen, colour, origin and clip set
    // since the first SaveDC are undone together.
    ASSERT_TRUE(RestoreDC(c.dc, level));
    EXPECT_EQ(GetTextColor(c.dc), kBlack);
    EXPECT_EQ(GetWindowOrg(c.dc), 0u);
    // Selecting the black pen returns the black pen, which shows that the restore took the red one
    // out, so it can be deleted below.
    EXPECT_EQ(SelectObject(c.dc, GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
    RECT box;
    GetClipBox(c.dc, &box);
    EXPECT_EQ(Rect(box), Rect(0, 0, 4, 4));
    EXPECT_FALSE(RestoreDC(c.dc, 1)) << "nothing saved any more";
    DeleteObject(pen);
}

TEST_F(Objects, BitmapsBelongToOneMemoryDCAtATime) {
    HDC a = CreateCompatibleDC(0), b = CreateCompatibleDC(0);
    HBITMAP bm = CreateCompatibleBitmap(0, 8, 8);
    HGDIOBJ old = SelectObject(a, bm);
    EXPECT_NE(old, 0);
    EXPECT_EQ(SelectObject(b, bm), 0) << "already selected elsewhere";
    EXPECT_FALSE(DeleteObject(bm)) << "still selected";
    SelectObject(a, old);
    EXPECT_NE(SelectObject(b, bm), 0);
    DeleteDC(b);
    EXPECT_TRUE(DeleteObject(bm)) << "deleting the DC released it";
    DeleteDC(a);
}

TEST_F(Objects, CompatibleBitmapsFollowTheSelectedSurface) {
    HDC mem = CreateCompatibleDC(0);
    BITMAP info;
    // No bitmap has been selected into mem, so its 1-bit default decides the format; DC 0 below
    // stands for the 32-bit screen.
    HBITMAP fromDefault = CreateCompatibleBitmap(mem, 4, 4);
    GetObject(fromDefault, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1) << "the default bitmap is monochrome";
    HBITMAP fromScreen = CreateCompatibleBitmap(0, 4, 4);
    GetObject(fromScreen, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 32);
    HBITMAP empty = CreateCompatibleBitmap(0, 0, 0);
    GetObject(empty, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(CreateBitmap(-1, 4, 1, 1, nullptr), 0);
    EXPECT_EQ(CreateBitmap(100000, 100000, 1, 1, nullptr), 0)
        << "too large is refused, not allocated";
    for (HBITMAP b : {fromDefault, fromScreen, empty})
        DeleteObject(b);
    DeleteDC(mem);
}

TEST_F(Objects, DiscardedBitmapsCanNoLongerBeSelected) {
    HDC mem = CreateCompatibleDC(0);
    HBITMAP keep = CreateCompatibleBitmap(0, 4, 4);
    HBITMAP drop = CreateDiscardableBitmap(0, 4, 4);
    HBITMAP inUse = CreateDiscardableBitmap(0, 4, 4);
    HGDIOBJ old = SelectObject(mem, inUse);
    // Of the three, keep is not discardable and inUse is selected, so drop is the one bitmap
    // counted.
    EXPECT_EQ(discardBitmaps(), 1);
    // Selecting keep takes inUse out of the DC, so the next line proves that inUse can be selected
    // afresh.
    EXPECT_NE(SelectObject(mem, keep), 0);
    EXPECT_NE(SelectObject(mem, inUse), 0) << "it was selected, so it stayed";
    EXPECT_EQ(SelectObject(mem, drop), 0);
    SelectObject(mem, old);
    for (HBITMAP b : {keep, drop, inUse})
        EXPECT_TRUE(DeleteObject(b));
    DeleteDC(mem);
}

TEST_F(Objects, BitmapBitsRoundTrip) {
    const WORD rows[2] = {0x00F0, 0x0F00}; // bytes F0 00, 00 0F
    HBITMAP bm = CreateBitmap(16, 2, 1, 1, rows);
    WORD back[2] = {};
    EXPECT_EQ(GetBitmapBits(bm, sizeof back, back), 4);
    EXPECT_EQ(back[0], rows[0]);
    EXPECT_EQ(back[1], rows[1]);
    HDC mem = CreateCompatibleDC(0);
    HGDIOBJ old = SelectObject(mem, bm);
    // The highest bit of a byte is the leftmost pixel and a set bit is white: F0 makes pixels 0 to
    // 3 white and 4 black, and 0F in the second byte of row 1 makes 12 to 15 white.
    EXPECT_EQ(GetPixel(mem, 0, 0), kWhite);
    EXPECT_EQ(GetPixel(mem, 4, 0), kBlack);
    EXPECT_EQ(GetPixel(mem, 12, 1), kWhite);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bm);
}

class SystemColours : public GdiTest {};

TEST_F(SystemColours, DefaultSchemeAndChanges) {
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(192, 192, 192));
    EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW), RGB(128, 128, 128));
    EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(COLOR_ACTIVECAPTION), RGB(0, 0, 128));
    EXPECT_EQ(GetSysColor(COLOR_INACTIVECAPTION), RGB(255, 255, 255));
    EXPECT_EQ(GetSysColor(COLOR_WINDOWFRAME), RGB(0, 0, 0));
    EXPECT_EQ(GetSysColor(99), 0u);
    // The bad index sits in the middle to show that it is skipped without shifting the pairs:
    // COLOR_WINDOW still gets the third colour.
    const int which[] = {COLOR_BTNFACE, 99, COLOR_WINDOW};
    const COLORREF colours[] = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9)};
    SetSysColors(3, which, colours);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(1, 2, 3));
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(7, 8, 9));
    // The system-colour brush follows.
    TestCanvas c(2, 2);
    RECT r{0, 0, 2, 2};
    FillRect(c.dc, &r, sysColorBrush(COLOR_BTNFACE));
    EXPECT_EQ(c.at(1, 1), RGB(1, 2, 3));
}

class DisplayDCs : public GdiTest {};

TEST_F(DisplayDCs, WindowDCsDrawAtTheirOriginInsideTheirVisibleRegion) {
    // The region is in screen coordinates: 50 by 30 pixels, less the 10 by 10 corner taken out
    // next.
    Region visible(Rect{100, 100, 150, 130});
    visible.subtract(Rect{100, 100, 110, 110}); // a window overlaps the corner
    HDC dc = createDisplayDC({100, 100}, visible);
    ASSERT_NE(dc, 0);
    // Taking the damage also clears it, so what is collected later comes from the drawing below.
    takeScreenDamage();
    RECT all{-50, -50, 500, 500};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    Surface& screen = Screen();
    EXPECT_EQ(screen.pixel(99, 115), 0xFFFFFFu & 0) << "outside: untouched (black screen)";
    HDC whole = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    // Black on a black screen shows nothing, so the screen is made white and the fill repeated; a
    // black pixel now means that the fill reached it.
    PatBlt(whole, 0, 0, 1024, 768, WHITENESS);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(screen.pixel(99, 115), kXrgbWhite);
    EXPECT_EQ(screen.pixel(105, 105), kXrgbWhite) << "covered by the other window";
    EXPECT_EQ(screen.pixel(105, 115), 0u);
    // Right and bottom edges are exclusive: column 149 is the last one inside and 150 is already
    // out.
    EXPECT_EQ(screen.pixel(149, 129), 0u);
    EXPECT_EQ(screen.pixel(150, 129), kXrgbWhite);
    EXPECT_EQ(GetDCOrg(dc), MAKELONG(100, 100));
    // Client coordinates: (0, 0) is the origin.
    SetPixel(dc, 20, 20, kRed);
    // The surface holds 0xRRGGBB while a COLORREF keeps red in its low byte, so kRed, 0x0000FF,
    // reads back as 0xFF0000.
    EXPECT_EQ(screen.pixel(120, 120), 0xFF0000u);
    // The window moves: same drawing lands elsewhere.
    ASSERT_TRUE(setDisplayDCOrigin(dc, {200, 200}));
    // The region is again given in screen coordinates, not relative to the new origin. Client (5,
    // 5) is now screen (205, 205), inside it, while (20, 20) is (220, 220), outside, and SetPixel
    // fails.
    ASSERT_TRUE(setDisplayDCVisibleRegion(dc, Region(Rect{200, 200, 210, 210})));
    SetPixel(dc, 5, 5, kRed);
    EXPECT_EQ(screen.pixel(205, 205), 0xFF0000u);
    EXPECT_EQ(SetPixel(dc, 20, 20, kRed), CLR_INVALID);
    std::vector<Rect> damage = takeScreenDamage();
    ASSERT_FALSE(damage.empty());
    Rect all_damage;
    for (const Rect& d : damage)
        all_damage = all_damage.united(d);
    EXPECT_TRUE(all_damage.contains(Rect(100, 100, 150, 130)));
    EXPECT_TRUE(takeScreenDamage().empty());
    EXPECT_FALSE(setDisplayDCOrigin(CreateCompatibleDC(0), {0, 0})) << "not a display DC";
    DeleteDC(dc);
    DeleteDC(whole);
}

TEST_F(DisplayDCs, ResetDCStateGivesANewDCsDefaults) {
    HDC dc = createDisplayDC({0, 0}, std::nullopt);
    SetTextColor(dc, kRed);
    SetViewportOrg(dc, 3, 3);
    // A saved state is left on the stack so that the failing RestoreDC below shows that the reset
    // empties it too.
    SaveDC(dc);
    IntersectClipRect(dc, 0, 0, 1, 1);
    ASSERT_TRUE(resetDCState(dc));
    EXPECT_EQ(GetTextColor(dc), kBlack);
    EXPECT_EQ(GetViewportOrg(dc), 0u);
    EXPECT_FALSE(RestoreDC(dc, -1));
    RECT box;
    GetClipBox(dc, &box);
    EXPECT_EQ(Rect(box), Screen().bounds());
    DeleteDC(dc);
}

TEST_F(DisplayDCs, DeviceCapsDescribeTheScreen) {
    HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), Screen().width());
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), Screen().height());
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES), 24)
        << "so that 1 << bits fits the 32-bit arithmetic programs do";
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_EQ(CreateDC("PRINTER", nullptr, nullptr, nullptr), 0);
    HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
    Screen().fill(0);
    PatBlt(ic, 0, 0, 10, 10, WHITENESS);
    EXPECT_EQ(Screen().pixel(0, 0), 0u) << "an information context draws nothing";
    DeleteDC(ic);
    DeleteDC(dc);
}

TEST_F(DisplayDCs, InvertingBandsTwiceRestoresTheScreen) {
    HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    Screen().fill(0x336699);
    for (int pass = 0; pass < 2; ++pass) {
        // The bands cover x 10 to 49 and x 50 to 51 without sharing a pixel, so a pass inverts
        // each covered pixel once; a shared one would be inverted twice in the same pass.
        PatBlt(dc, 10, 10, 40, 2, DSTINVERT);
        PatBlt(dc, 50, 10, 2, 30, DSTINVERT);
    }
    EXPECT_EQ(Screen().pixel(10, 10), 0x336699u);
    // A single inversion has to show, or the check above would pass with DSTINVERT doing nothing:
    // 0x33, 0x66, 0x99 become 0xCC, 0x99, 0x66.
    PatBlt(dc, 10, 10, 40, 2, DSTINVERT);
    EXPECT_EQ(Screen().pixel(10, 10), 0xCC9966u);
    DeleteDC(dc);
}

TEST_F(Objects, BadHandlesFailTheDocumentedWay) {
    EXPECT_EQ(SetTextColor(0, kRed), CLR_INVALID);
    EXPECT_EQ(GetPixel(1234, 0, 0), CLR_INVALID);
    EXPECT_FALSE(Rectangle(0, 0, 0, 1, 1));
    EXPECT_FALSE(BitBlt(0, 0, 0, 1, 1, 0, 0, 0, SRCCOPY));
    EXPECT_FALSE(DeleteDC(0));
    EXPECT_FALSE(DeleteObject(0));
    // A live handle of another kind must fail like a missing one, so the calls have to check the
    // kind and not only that the handle exists.
    HBRUSH b = CreateSolidBrush(kRed);
    EXPECT_FALSE(DeleteDC(b)) << "wrong kind";
    EXPECT_EQ(FillRect(b, nullptr, b), 0);
    DeleteObject(b);
    EXPECT_EQ(SelectClipRgn(0, 0), ERROR);
    EXPECT_EQ(GetTextExtent(0, "a", 1), 0u);
}

} // namespace
