// The tool bar's button drawing on a sample glyph: the monochrome mask against the face
// and highlight colours, the etched (disabled) look with 0x00B8074A, and the checked
// dither with 0x00E20746 from a pattern brush made of an 8 by 8 DIB.
#include "gdi_fixture.h"

#include <cstring>

using namespace w16;
using namespace w16::test;

namespace {

using Picture = std::vector<std::string>;

// A 16 by 15 sample glyph: '#' black ink, 'd' dark grey ink, 'g' face, 'w' highlight.
const Picture kGlyph = {
    "gggggggggggggggg", "gggggggggggggggg", "ggg##########ggg", "ggg#wwwwwwww#ggg",
    "ggg#wggggggw#ggg", "ggg#wgddddgw#ggg", "ggg#wgddddgw#ggg", "ggg#wggggggw#ggg",
    "ggg#wwwwwwww#ggg", "ggg##########ggg", "gggggggggggggggg", "ggggg######ggggg",
    "gggggggggggggggg", "gggggggggggggggg", "gggggggggggggggg",
};

COLORREF colourOf(char c) {
    switch (c) {
    case '#':
        return kBlack;
    case 'd':
        return kDark;
    case 'w':
        return kWhite;
    default:
        return kGrey;
    }
}

bool isInk(int x, int y) {
    if (x < 0 || y < 0 || y >= 15 || x >= 16) return false;
    char c = kGlyph[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
    return c == '#' || c == 'd';
}

class ToolbarLook : public GdiTest {
  protected:
    void SetUp() override {
        screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
        glyphs = CreateCompatibleDC(screen);
        glyphBitmap = CreateCompatibleBitmap(screen, 32, 15);
        oldGlyph = SelectObject(glyphs, glyphBitmap);
        // Glyph 1 of the strip: logical x 16..31 (glyph 0 stays blank face).
        RECT all{0, 0, 32, 15};
        FillRect(glyphs, &all, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 16; ++x)
                SetPixel(glyphs, 16 + x, y, colourOf(kGlyph[y][x]));
        mono = CreateCompatibleDC(screen);
        monoBitmap = CreateBitmap(24, 22, 1, 1, nullptr);
        oldMono = SelectObject(mono, monoBitmap);
    }
    void TearDown() override {
        SelectObject(glyphs, oldGlyph);
        SelectObject(mono, oldMono);
        DeleteObject(glyphBitmap);
        DeleteObject(monoBitmap);
        DeleteDC(glyphs);
        DeleteDC(mono);
        DeleteDC(screen);
    }

    // The mask: black exactly on the glyph's ink (colours other than face and highlight).
    void createMask(int xoff, int yoff, int dx, int dy) {
        PatBlt(mono, 0, 0, dx, dy, WHITENESS);
        SetBkColor(glyphs, GetSysColor(COLOR_BTNFACE));
        BitBlt(mono, xoff, yoff, 16, 15, glyphs, 1 * 16, 0, SRCCOPY);
        SetBkColor(glyphs, GetSysColor(COLOR_BTNHIGHLIGHT));
        BitBlt(mono, xoff, yoff, 16, 15, glyphs, 1 * 16, 0, SRCPAINT);
    }

    HDC screen = 0, glyphs = 0, mono = 0;
    HBITMAP glyphBitmap = 0, monoBitmap = 0;
    HGDIOBJ oldGlyph = 0, oldMono = 0;
};

TEST_F(ToolbarLook, MaskIsBlackExactlyOnTheInk) {
    // The glyph bitmap is addressed through a shifted logical origin, as the tool bar does
    // when a bitmap holds glyphs from a first index on.
    SetWindowOrg(glyphs, 16, 0);
    PatBlt(mono, 0, 0, 21, 19, WHITENESS);
    SetBkColor(glyphs, GetSysColor(COLOR_BTNFACE));
    BitBlt(mono, 2, 1, 16, 15, glyphs, 2 * 16, 0, SRCCOPY);
    SetBkColor(glyphs, GetSysColor(COLOR_BTNHIGHLIGHT));
    BitBlt(mono, 2, 1, 16, 15, glyphs, 2 * 16, 0, SRCPAINT);
    for (int y = 0; y < 19; ++y)
        for (int x = 0; x < 21; ++x)
            EXPECT_EQ(GetPixel(mono, x, y), isInk(x - 2, y - 1) ? kBlack : kWhite) << x << "," << y;
}

TEST_F(ToolbarLook, DisabledGlyphIsEtchedInShadowWithAHighlightCopy) {
    TestCanvas button(24, 22, false, kGrey);
    const int x = 2, y = 2, dxFace = 19, dyFace = 17, xoff = (dxFace - 16) / 2, yoff = 1;
    createMask(xoff, yoff, dxFace, dyFace);
    SetTextColor(button.dc, kBlack);
    SetBkColor(button.dc, kWhite);
    HBRUSH hilite = CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
    HGDIOBJ old = SelectObject(button.dc, hilite);
    BitBlt(button.dc, x + 1, y + 1, dxFace, dyFace, mono, 0, 0, 0x00B8074A);
    HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    SelectObject(button.dc, shadow);
    BitBlt(button.dc, x, y, dxFace, dyFace, mono, 0, 0, 0x00B8074A);
    SelectObject(button.dc, old);
    DeleteObject(hilite);
    DeleteObject(shadow);
    for (int py = 0; py < 22; ++py)
        for (int px = 0; px < 24; ++px) {
            const int gx = px - x - xoff, gy = py - y - yoff;
            COLORREF want = kGrey;
            if (isInk(gx, gy))
                want = kDark;
            else if (isInk(gx - 1, gy - 1))
                want = kWhite;
            EXPECT_EQ(button.at(px, py), want) << px << "," << py;
        }
}

TEST_F(ToolbarLook, CheckedDitherCoversTheFaceButNotTheInk) {
    // The dither brush: an 8 by 8 one-bit DIB of face (0) and highlight (1).
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colours[2];
    } info{};
    info.h.biSize = sizeof(BITMAPINFOHEADER);
    info.h.biWidth = 8;
    info.h.biHeight = 8;
    info.h.biPlanes = 1;
    info.h.biBitCount = 1;
    const COLORREF face = GetSysColor(COLOR_BTNFACE), hi = GetSysColor(COLOR_BTNHIGHLIGHT);
    info.colours[0] = {GetBValue(face), GetGValue(face), GetRValue(face), 0};
    info.colours[1] = {GetBValue(hi), GetGValue(hi), GetRValue(hi), 0};
    BYTE bits[8 * 4];
    for (int row = 0; row < 8; ++row) {
        BYTE a = row % 2 ? 0x55 : 0xAA, b = row % 2 ? 0xAA : 0x55;
        BYTE rowBytes[4] = {a, a, b, b};
        std::memcpy(bits + row * 4, rowBytes, 4);
    }
    HBITMAP dither = CreateDIBitmap(screen, &info.h, CBM_INIT, bits,
                                    reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    ASSERT_NE(dither, 0);
    HBRUSH brush = CreatePatternBrush(dither);
    DeleteObject(dither);
    ASSERT_NE(brush, 0);

    TestCanvas button(24, 22, false, kGrey);
    const int x = 2, y = 2, dxFace = 21, dyFace = 19, xoff = (dxFace - 16) / 2, yoff = 2;
    // Checked and enabled: the glyph in colour, then the dither around it.
    BitBlt(button.dc, x + xoff, y + yoff, 16, 15, glyphs, 16, 0, SRCCOPY);
    createMask(xoff, yoff, dxFace, dyFace);
    SetTextColor(button.dc, kBlack);
    SetBkColor(button.dc, kWhite);
    HGDIOBJ old = SelectObject(button.dc, brush);
    BitBlt(button.dc, x, y, dxFace, dyFace, mono, 0, 0, 0x00E20746);
    SelectObject(button.dc, old);
    DeleteObject(brush);
    for (int py = y; py < y + dyFace; ++py)
        for (int px = x; px < x + dxFace; ++px) {
            const int gx = px - x - xoff, gy = py - y - yoff;
            COLORREF want;
            if (isInk(gx, gy))
                want = colourOf(kGlyph[gy][gx]);
            else
                // Bottom-up DIB: the last stored row (55 55 AA AA) is the top row, so
                // pattern cell (0, 0) is face and the highlight falls on odd x + y.
                want = ((px + py) % 2 == 0) ? kGrey : kWhite;
            EXPECT_EQ(button.at(px, py), want) << px << "," << py;
        }
    EXPECT_EQ(button.at(0, 0), kGrey) << "outside the copy nothing changes";
}

TEST_F(ToolbarLook, SystemColourChangesAreSeenAtOnce) {
    const COLORREF before = GetSysColor(COLOR_BTNFACE);
    const int index = COLOR_BTNFACE;
    const COLORREF teal = RGB(0, 128, 128);
    SetSysColors(1, &index, &teal);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), teal);
    SetSysColors(1, &index, &before);
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), kGrey);
}

} // namespace
