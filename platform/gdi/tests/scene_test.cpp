// A sample scene of everything the layer draws, written as a PNG beside the test (for a
// person to look at), with a few checks that the picture holds what it should.
#include "gdi/png_writer.h"
#include "gdi/screen.h"
#include "gdi_fixture.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

using namespace w16;
using namespace w16::test;

namespace {

// Paints one picture on the screen through the public drawing calls and saves it as an image. The
// test fills a grey desk and a white panel, has the helpers draw shapes, text in several faces, a
// palette bitmap, icons and tip boxes at fixed places, and enlarges two parts into a second
// bitmap. Only then does it read single pixels back, so the coordinates in the checks depend on
// the positions passed to the helpers. The helpers delete the objects they create, and pens,
// brushes and fonts are first replaced in the DC.
constexpr COLORREF kYellow = RGB(255, 255, 128);

void tipBox(HDC dc, int x, int y, int style, const char* text) {
    SIZE size;
    // Measured with one extra character, so the box is a digit wider than its text and leaves room
    // at the sides.
    GetTextExtentPoint(dc, (std::string(text) + "1").c_str(),
                       static_cast<int>(std::strlen(text)) + 1, &size);
    const int pad = style == 2 ? 8 : 2;
    const int w = size.cx + pad, h = size.cy + size.cy / 4 + pad;
    // Paired with the RestoreDC at the end, which undoes the origin, selections and text settings,
    // so a tip leaves the DC as it found it.
    SaveDC(dc);
    SetViewportOrg(dc, x, y);
    RECT text_rect{0, 0, w, h};
    if (style == 2) {
        HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        HPEN hi = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        HPEN face = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
        HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
        SelectObject(dc, black);
        SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
        Rectangle(dc, 1, 1, w - 1, h - 1);
        POINT p1[] = {{1, h - 1}, {1, 1}, {w - 1, 1}, {w - 1, h - 1}, {1, h - 1}};
        Polyline(dc, p1, 5);
        // Light top and left with dark bottom and right makes the outer edge look raised; the same
        // pens swapped after the face-coloured ring make the inner edge look sunken.
        SelectObject(dc, hi);
        POINT p2[] = {{2, h - 2}, {2, 2}, {w - 1, 2}};
        Polyline(dc, p2, 3);
        SelectObject(dc, shadow);
        POINT p3[] = {{w - 2, 3}, {w - 2, h - 2}, {2, h - 2}};
        Polyline(dc, p3, 3);
        SelectObject(dc, face);
        POINT p4[] = {{3, h - 3}, {3, 3}, {w - 3, 3}, {w - 3, h - 3}, {3, h - 3}};
        Polyline(dc, p4, 5);
        SelectObject(dc, shadow);
        POINT p5[] = {{4, h - 4}, {4, 4}, {w - 4, 4}};
        Polyline(dc, p5, 3);
        SelectObject(dc, hi);
        POINT p6[] = {{w - 4, 5}, {w - 4, h - 4}, {4, h - 4}};
        Polyline(dc, p6, 3);
        // None of the four pens may still be selected when they are deleted, so a stock pen takes
        // the place of the last one.
        SelectObject(dc, GetStockObject(BLACK_PEN));
        for (HPEN p : {black, hi, face, shadow})
            DeleteObject(p);
        text_rect = {4, 4, w - 4, h - 4};
    } else {
        HBRUSH yellow = CreateSolidBrush(kYellow);
        HGDIOBJ old = SelectObject(dc, yellow);
        if (style == 1)
            RoundRect(dc, 0, 0, w, h, 5, 10);
        else
            Rectangle(dc, 0, 0, w, h);
        SelectObject(dc, old);
        DeleteObject(yellow);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    DrawText(dc, text, -1, &text_rect, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    RestoreDC(dc, -1);
}

void drawShapes(HDC dc) {
    HBRUSH red = CreateSolidBrush(RGB(200, 40, 40));
    HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 160));
    HPEN thick = CreatePen(PS_SOLID, 3, RGB(0, 110, 0));
    HPEN dash = CreatePen(PS_DASH, 1, RGB(0, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc, red);
    Rectangle(dc, 10, 10, 80, 60);
    RoundRect(dc, 90, 10, 170, 60, 20, 20);
    SelectObject(dc, hatch);
    Ellipse(dc, 180, 10, 260, 60);
    HGDIOBJ oldPen = SelectObject(dc, thick);
    // The points are visited in crossing order, so the middle of the star is wound twice: WINDING
    // fills it, where ALTERNATE would leave a hole.
    POINT star[] = {{300, 10}, {315, 58}, {272, 28}, {328, 28}, {285, 58}};
    SetPolyFillMode(dc, WINDING);
    Polygon(dc, star, 5);
    SelectObject(dc, dash);
    for (int i = 0; i < 5; ++i) {
        MoveTo(dc, 340, 10 + i * 12);
        LineTo(dc, 440, 10 + i * 12 + i * 3);
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    for (HGDIOBJ o : {HGDIOBJ(red), HGDIOBJ(hatch), HGDIOBJ(thick), HGDIOBJ(dash)})
        DeleteObject(o);
}

void drawFaces(HDC dc, int y) {
    const char* faces[] = {"System",          "Fixedsys",    "MS Sans Serif", "Arial",
                           "Times New Roman", "Courier New", "Lucinda Sans B"};
    SetBkMode(dc, TRANSPARENT);
    for (const char* face : faces) {
        // A positive height is that of the whole character cell, a negative one that of the
        // characters without internal leading.
        int height =
            std::strcmp(face, "System") == 0 || std::strcmp(face, "Fixedsys") == 0 ? 16 : -13;
        HFONT f = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
        HGDIOBJ old = SelectObject(dc, f);
        // The high bytes are Windows-1252 characters: 0xE9 is an accented e, 0x93 and 0x94 are
        // curly quotes.
        std::string line = std::string(face) + ": Postage due $1.23 \x80 caf\xE9 \x93quoted\x94 &";
        TextOut(dc, 10, y, line.c_str(), static_cast<int>(line.size()));
        TEXTMETRIC tm;
        GetTextMetrics(dc, &tm);
        y += tm.tmHeight + 2;
        SelectObject(dc, old);
        DeleteObject(f);
    }
    HFONT u = CreateFont(-13, 0, 0, 0, FW_BOLD, 1, 1, 0, 0, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, u);
    // OPAQUE makes the text fill its background with the navy colour. The text colour is put back
    // afterwards, but this mode and the background colour stay set for the caller.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, RGB(0, 0, 128));
    SetTextColor(dc, RGB(255, 255, 255));
    TextOut(dc, 10, y, "Bold italic underlined, opaque", 30);
    SetTextColor(dc, RGB(0, 0, 0));
    SelectObject(dc, old);
    DeleteObject(u);
}

// A 16-colour DIB (4 bits per pixel): bands of the standard colours.
void drawDib(HDC dc, int x, int y) {
    // The colour table has to follow the header directly, since the casts below pass the pair as
    // one BITMAPINFO.
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colours[16];
    } info{};
    static constexpr BYTE k16[16][3] = {
        {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},  {0, 0, 128}, {128, 0, 128},
        {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
        {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    info.h = {40, 33, 16, 1, 4, BI_RGB, 0, 0, 0, 16, 0};
    for (int i = 0; i < 16; ++i)
        info.colours[i] = {k16[i][2], k16[i][1], k16[i][0], 0};
    const int stride = 20; // 33 pixels at 4 bits, padded to 32 bits
    std::vector<BYTE> bits(stride * 16);
    for (int row = 0; row < 16; ++row)
        for (int px = 0; px < 33; ++px) {
            // Two neighbouring pixels share a colour and each row shifts by one, which gives
            // slanted bands. The even pixel goes in the high half of the byte: px 3 in row 1 has
            // colour 2, in the low half of byte 1.
            int c = (px / 2 + row) % 16;
            bits[row * stride + px / 2] |= static_cast<BYTE>(c << (px % 2 ? 0 : 4));
        }
    SetDIBitsToDevice(dc, x, y, 33, 16, 0, 0, 0, 16, bits.data(),
                      reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    StretchDIBits(dc, x + 40, y, 99, 48, 0, 0, 33, 16, bits.data(),
                  reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY);
}

void drawIcon(HDC dc, int x, int y) {
    // A 32 by 32 icon: a red disc with a transparent surround and an inverted ring.
    std::vector<BYTE> andBits(32 * 4, 0xFF);
    std::vector<std::uint32_t> xorBits(32 * 32, 0);
    for (int py = 0; py < 32; ++py)
        for (int px = 0; px < 32; ++px) {
            int dx = px - 16, dy = py - 16, d = dx * dx + dy * dy;
            if (d < 12 * 12) {
                // A cleared AND bit blacks out the screen pixel so that the XOR colour appears as
                // it is. The leftmost pixel is the high bit: px 10 clears 0x20 in byte 1.
                andBits[py * 4 + px / 8] &= static_cast<BYTE>(~(0x80 >> (px % 8)));
                xorBits[py * 32 + px] = 0xD02020;
            } else if (d < 15 * 15) {
                xorBits[py * 32 + px] = 0xFFFFFF; // AND 1, XOR white: inverts the screen
            }
        }
    HICON icon = CreateIcon(0, 32, 32, 1, 32, andBits.data(), xorBits.data());
    DrawIcon(dc, x, y, icon);
    DestroyIcon(icon);
}

TEST(Scene, SampleSceneIsWrittenAsPng) {
    Instance instance;
    HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    RECT all{0, 0, 640, 480};
    HBRUSH desk = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    FillRect(dc, &all, desk);
    DeleteObject(desk);
    RECT panel{5, 70, 470, 250};
    FillRect(dc, &panel, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    drawShapes(dc);
    drawFaces(dc, 75);
    drawDib(dc, 480, 10);
    drawIcon(dc, 480, 70);
    drawIcon(dc, 520, 70);
    tipBox(dc, 480, 120, 0, "Domestic");
    tipBox(dc, 480, 150, 1, "Parcel Post");
    tipBox(dc, 480, 180, 2, "Express Mail");
    RECT frame{475, 215, 630, 250};
    FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT inv{480, 220, 625, 245};
    InvertRect(dc, &inv);
    // A close-up of the star, the rounded tip and the icons, grown four times.
    HDC zoom = CreateCompatibleDC(dc);
    HBITMAP zoomBits = CreateCompatibleBitmap(dc, 4 * 160, 4 * 60);
    HGDIOBJ oldZoom = SelectObject(zoom, zoomBits);
    StretchBlt(zoom, 0, 0, 4 * 80, 4 * 60, dc, 260, 5, 80, 60, SRCCOPY);
    StretchBlt(zoom, 4 * 80, 0, 4 * 80, 4 * 60, dc, 480, 70, 80, 60, SRCCOPY);
    // The bitmap leaves the DC before the DC is deleted, and lives on for the checks and the
    // second PNG.
    SelectObject(zoom, oldZoom);
    DeleteDC(zoom);
    DeleteDC(dc);

    Surface& screen = Screen();
    // A few facts the picture must show: the tip boxes' fills and the icon's red disc.
    EXPECT_EQ(screen.pixel(482, 125), 0xFFFF80u);
    EXPECT_EQ(screen.pixel(496, 86), 0xD02020u);
    EXPECT_EQ(screen.pixel(480, 70), 0xC0C0C0u) << "transparent icon corner";
    // (300, 34) is in the star's middle, the part that depends on WINDING.
    EXPECT_NE(screen.pixel(300, 34), 0xC0C0C0u) << "the star is filled";
    EXPECT_NE(screen.pixel(290, 30), 0xC0C0C0u) << "the star is filled";

    Surface crop(640, 260, PixelFormat::XRGB32);
    for (int y = 0; y < crop.height(); ++y)
        std::memcpy(crop.row32(y), screen.row32(y), 640 * 4);
    const std::string path = "gdi_scene.png";
    ASSERT_TRUE(writePng(crop, path));
    std::ifstream in(path, std::ios::binary);
    char signature[8] = {};
    in.read(signature, 8);
    EXPECT_EQ(std::memcmp(signature, "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_FALSE(writePng(crop, "/nonexistent-dir/x.png"));
    BitmapObject* zoomed = findBitmap(zoomBits);
    ASSERT_NE(zoomed, nullptr);
    // Source pixel (300, 35) is 40 right and 30 down from the corner (260, 5) of the first
    // close-up, so it fills the 4 by 4 block at (160, 120); the probe is inside that block.
    EXPECT_EQ(zoomed->surface->pixel(4 * 40 + 1, 4 * 30 + 2), screen.pixel(300, 35));
    ASSERT_TRUE(writePng(*zoomed->surface, "gdi_scene_zoom.png"));
    // zoomed points into this bitmap, so it is deleted after the last use.
    DeleteObject(zoomBits);
}

} // namespace
