// The bar's pixels: the button looks at their exact offsets, colour mapping and its updates.
#include "toolbar_fixture.h"

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kFace = RGB(192, 192, 192),
                   kShadow = RGB(128, 128, 128), kRed = RGB(255, 0, 0);

// Glyph 3 (colour swatches): from its top left, at x + 0, 4, 8, 12 the stored black, dark
// grey, light grey and white; seven rows down blue, magenta, red, light grey.
struct Probe {
    int dx, dy;
    int sysColor; // -1: the stored colour itself
    COLORREF stored;
};
const Probe kSwatches[] = {
    {1, 1, COLOR_BTNTEXT, 0},   {5, 1, COLOR_BTNSHADOW, 0},
    {9, 1, COLOR_BTNFACE, 0},   {13, 1, COLOR_BTNHIGHLIGHT, 0},
    {1, 9, COLOR_HIGHLIGHT, 0}, {5, 9, COLOR_WINDOW, 0},
    {9, 9, -1, kRed},
};

} // namespace

class ToolbarPaintTest : public ToolbarTest {
  protected:
    // Bar with one button of glyph 3 (the swatches) per look, 10 pixels apart.
    HWND MakeLooks() {
        return MakeBar(
            {Button(3, 1), Separator(10), Button(3, 2, TBSTATE_ENABLED | TBSTATE_PRESSED),
             Separator(10), Button(3, 3, TBSTATE_ENABLED | TBSTATE_CHECKED), Separator(10),
             Button(0, 4, 0), Separator(10), Button(0, 5, TBSTATE_ENABLED | TBSTATE_INDETERMINATE),
             Separator(10), Button(9, 6), Separator(10), Button(0, 7, TBSTATE_CHECKED)});
    }
    static int CellX(int n) { return 8 + 33 * n; }
    COLORREF At(HWND bar, int x, int y) const { return h.clientPixel(bar, x, y); }
    int top = 0; // set from the bar's client height
    void Measure(HWND bar) {
        RECT rc;
        GetClientRect(bar, &rc);
        top = (rc.bottom - 22) / 2;
    }
};

TEST_F(ToolbarPaintTest, RaisedAndDownFramesAndGlyphOffsets) {
    HWND bar = MakeLooks();
    Measure(bar);
    EXPECT_EQ(top, 1) << "a bar with a border has a 25-pixel client area";
    int x = CellX(0), y = top;
    // Raised: corner keeps the face, frame, one-pixel highlight, two-pixel shadow.
    EXPECT_EQ(At(bar, x, y), kFace);
    EXPECT_EQ(At(bar, x + 1, y), kBlack);
    EXPECT_EQ(At(bar, x, y + 1), kBlack);
    EXPECT_EQ(At(bar, x + 1, y + 1), kWhite);
    EXPECT_EQ(At(bar, x + 22, y + 5), kShadow);
    EXPECT_EQ(At(bar, x + 21, y + 5), kShadow);
    EXPECT_EQ(At(bar, x + 5, y + 20), kShadow);
    EXPECT_EQ(At(bar, x + 23, y + 21), kFace);
    // The glyph sits at cell + (3, 3) raised, cell + (4, 4) down, colours mapped.
    for (int n : {0, 1}) {
        int gx = CellX(n) + (n ? 4 : 3), gy = top + (n ? 4 : 3);
        for (const Probe& p : kSwatches)
            EXPECT_EQ(At(bar, gx + p.dx, gy + p.dy),
                      p.sysColor < 0 ? p.stored : GetSysColor(p.sysColor))
                << "look " << n << " at " << p.dx << "," << p.dy;
    }
    // Down: one-pixel shadow top and left, no highlight.
    x = CellX(1);
    EXPECT_EQ(At(bar, x + 1, y + 1), kShadow);
    EXPECT_EQ(At(bar, x + 1, y + 10), kShadow);
    EXPECT_EQ(At(bar, x + 2, y + 2), kFace);
    EXPECT_EQ(At(bar, x + 22, y + 10), kFace);
}

TEST_F(ToolbarPaintTest, CheckedDitherDisabledEtchAndIndeterminate) {
    HWND bar = MakeLooks();
    Measure(bar);
    // Checked and enabled: the face is a checkerboard of face and highlight, the glyph in colour.
    int x = CellX(2) + 2, y = top + 2;
    COLORREF a = At(bar, x + 1, y + 1), b = At(bar, x + 2, y + 1);
    EXPECT_NE(a, b);
    EXPECT_TRUE((a == kFace && b == kWhite) || (a == kWhite && b == kFace));
    EXPECT_EQ(At(bar, x + 1, y + 2), b);
    EXPECT_EQ(At(bar, CellX(2) + 4 + 1, top + 4 + 1), GetSysColor(COLOR_BTNTEXT));

    // Disabled: the framed square's black ink in shadow with a highlight copy one pixel down-right.
    int gx = CellX(3) + 3, gy = top + 3;
    EXPECT_EQ(At(bar, gx + 1, gy + 1), kShadow);  // ink
    EXPECT_EQ(At(bar, gx + 15, gy + 14), kWhite); // highlight copy of the ink corner at (14, 13)
    EXPECT_EQ(At(bar, gx + 7, gy + 6), kShadow);  // blue ink is ink too

    // Indeterminate and enabled: ink in shadow only, face dithered.
    gx = CellX(4) + 3, gy = top + 3;
    EXPECT_EQ(At(bar, gx + 1, gy + 1), kShadow);
    COLORREF d1 = At(bar, CellX(4) + 4, top + 17), d2 = At(bar, CellX(4) + 5, top + 17);
    EXPECT_NE(d1, d2) << "dithered face";

    // A glyph beyond every bitmap: an empty raised button.
    for (int dx = 3; dx < 19; ++dx)
        EXPECT_EQ(At(bar, CellX(5) + dx, top + 8), kFace) << dx;

    // Checked but disabled: down, etched, and the dither kept off the ink and its highlight copy.
    gx = CellX(6) + 4, gy = top + 4;
    EXPECT_EQ(At(bar, CellX(6) + 1, top + 1), kShadow);
    EXPECT_EQ(At(bar, gx + 1, gy + 1), kShadow);
    EXPECT_EQ(At(bar, gx + 15, gy + 14), kWhite);
}

TEST_F(ToolbarPaintTest, ASystemColourChangeRepaintsInTheNewColours) {
    HWND bar = MakeLooks();
    Measure(bar);
    int elements[] = {COLOR_BTNFACE, COLOR_BTNTEXT};
    COLORREF colours[] = {RGB(200, 180, 120), RGB(0, 0, 160)};
    SetSysColors(2, elements, colours);
    InvalidateRect(bar, nullptr, TRUE);
    h.runUntilIdle();
    EXPECT_EQ(At(bar, CellX(0), top), colours[0]);                 // corner of the face
    EXPECT_EQ(At(bar, CellX(0) + 3 + 9, top + 3 + 1), colours[0]); // glyph's light grey
    EXPECT_EQ(At(bar, CellX(0) + 3 + 1, top + 3 + 1), colours[1]); // glyph's black
    COLORREF a = At(bar, CellX(2) + 3, top + 3), b = At(bar, CellX(2) + 4, top + 3);
    EXPECT_TRUE((a == colours[0] && b == kWhite) || (a == kWhite && b == colours[0]))
        << "dither in the new face";
}

TEST_F(ToolbarPaintTest, ABitmapGivenByHandleKeepsItsColoursAndOutlivesTheBar) {
    // A 16x15 bitmap of pure light grey, drawn as it is (no mapping to the new face).
    HDC screen = GetDC(0);
    HBITMAP own = CreateCompatibleBitmap(screen, 16, 15);
    HDC mem = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(mem, own);
    PatBlt(mem, 0, 0, 16, 15, WHITENESS);
    SetPixel(mem, 3, 3, kRed);
    SelectObject(mem, old);
    DeleteDC(mem);
    ReleaseDC(0, screen);

    HWND bar = MakeBar({});
    EXPECT_EQ(SendMessage(bar, TB_ADDBITMAP, 1, MAKELPARAM(0, own)), 4);
    TBBUTTON b = Button(4, 50);
    SendMessage(bar, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&b));
    h.runUntilIdle();
    Measure(bar);
    EXPECT_EQ(At(bar, 8 + 3 + 3, top + 3 + 3), kRed);
    EXPECT_EQ(At(bar, 8 + 3 + 5, top + 3 + 5), kWhite);
    DestroyWindow(bar);
    BITMAP info;
    EXPECT_EQ(GetObject(own, sizeof info, &info), static_cast<int>(sizeof info))
        << "the caller's bitmap survives";
    DeleteObject(own);
}

TEST_F(ToolbarPaintTest, ABarWithoutBorderPaintsFromTwo) {
    HWND bar = MakeBar({Button(0, 1)}, WS_VISIBLE);
    Measure(bar);
    EXPECT_EQ(top, 2);
    EXPECT_EQ(At(bar, 8 + 1, 2), kBlack);
    EXPECT_EQ(At(bar, 8 + 1, 3), kWhite);
}

TEST_F(ToolbarPaintTest, ScreenshotOfEveryLook) {
    MakeLooks();
    std::string path = std::string(W16_BUILD_DIR) + "/zephtb_looks.png";
    EXPECT_TRUE(h.saveScreenshot(path, false)) << path;
}
