// DIB decoding at 1, 4, 8 and 24 bits with odd widths, the API calls around it, and
// refusal of bad headers.
#include "gdi/dib.h"
#include "gdi_fixture.h"

#include <cstring>

using namespace w16;
using namespace w16::test;

namespace {

// A DIB built in memory: header, colour table, bits.
struct DibBuffer {
    std::vector<std::uint8_t> bytes;
    // The header is a view into bytes, so a reference to it lasts only until the vector
    // reallocates.
    BITMAPINFOHEADER& header() { return *reinterpret_cast<BITMAPINFOHEADER*>(bytes.data()); }
    const BITMAPINFO* info() const { return reinterpret_cast<const BITMAPINFO*>(bytes.data()); }
    // The offset comes from colours and not from the header, so spoiling biBitCount does not move
    // the pixel pointer.
    const std::uint8_t* bits() const { return bytes.data() + 40 + colours * 4; }
    // Number of 4-byte colour table entries between header and bits; 0 at 24 bits, which has no
    // table.
    int colours = 0;
};

// A width by height DIB at bpp whose pixel (x, y from the top) has colour index
// (x + 2 * y) % colours (or, at 24 bits, the colour RGB(x, y, 7)).
DibBuffer makeDib(int width, int height, int bpp) {
    DibBuffer d;
    d.colours = bpp <= 8 ? (1 << bpp) : 0;
    // DIB rows are padded to a multiple of 4 bytes: 7 pixels at 24 bits need 21 bytes but take up
    // 24.
    const std::size_t rowBytes = DibReader::rowBytesFor(width, bpp);
    // The zero fill matters twice: pixels below 8 bits are ORed into place, and header fields not
    // set later must read as 0, meaning no compression and a full colour table.
    d.bytes.assign(40 + d.colours * 4 + rowBytes * height, 0);
    // Taken only after the assign above, which may move the buffer; nothing resizes it afterwards.
    BITMAPINFOHEADER& h = d.header();
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bpp);
    for (int i = 0; i < d.colours; ++i) {
        // Each entry is blue, green, red and an unused byte. Entry 1 holds 3, 254, 7, which is
        // RGB(7, 254, 3). Blue wraps to a byte for large indexes: 255 * 3 = 765 is stored as 253.
        std::uint8_t* q = d.bytes.data() + 40 + i * 4;
        q[0] = static_cast<std::uint8_t>(i * 3);       // blue
        q[1] = static_cast<std::uint8_t>(255 - i);     // green
        q[2] = static_cast<std::uint8_t>(i * 7 % 256); // red
    }
    std::uint8_t* bits = d.bytes.data() + 40 + d.colours * 4;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = bits + rowBytes * static_cast<std::size_t>(height - 1 - y); // bottom-up
        for (int x = 0; x < width; ++x) {
            int idx = d.colours ? (x + 2 * y) % d.colours : 0;
            switch (bpp) {
            case 1:
                // The leftmost pixel sits in the highest bit: x 0 shifts by 7, and x 9 goes to
                // byte 1 with a shift of 6.
                row[x / 8] |= static_cast<std::uint8_t>(idx << (7 - x % 8));
                break;
            case 4:
                // Even columns use the high half of the byte, odd ones the low half.
                row[x / 2] |= static_cast<std::uint8_t>(idx << (x % 2 ? 0 : 4));
                break;
            case 8:
                row[x] = static_cast<std::uint8_t>(idx);
                break;
            default:
                // 24-bit pixels are stored blue first, so 7, y, x reads back as RGB(x, y, 7).
                row[3 * x] = 7;
                row[3 * x + 1] = static_cast<std::uint8_t>(y);
                row[3 * x + 2] = static_cast<std::uint8_t>(x);
            }
        }
    }
    return d;
}

// Repeats the formulas of makeDib without going through the decoder. The two must change together,
// including the wrap of i * 3 to a byte.
COLORREF expectedColour(int x, int y, int bpp) {
    if (bpp == 24) return RGB(static_cast<BYTE>(x), static_cast<BYTE>(y), 7);
    int i = (x + 2 * y) % (1 << bpp);
    return RGB(static_cast<BYTE>(i * 7 % 256), static_cast<BYTE>(255 - i),
               static_cast<BYTE>(i * 3));
}

class Dibs : public GdiTest, public ::testing::WithParamInterface<int> {};

TEST_P(Dibs, DecodeWithOddWidthsThroughEveryDrawingCall) {
    const int bpp = GetParam();
    // Odd widths end rows in the middle of a byte at 1 and 4 bits and need padding at 8 and 24
    // bits, where a wrong row length would skew the rows above the bottom one.
    for (int width : {1, 3, 7, 13}) {
        const int height = 5;
        DibBuffer dib = makeDib(width, height, bpp);
        auto reader = DibReader::fromPacked(dib.bytes);
        ASSERT_TRUE(reader) << bpp << " bpp, width " << width;

        // The canvas is one pixel larger on each side, so that drawing outside the image would
        // spoil the black border checked below.
        TestCanvas direct(width + 2, height + 2, false, kBlack);
        EXPECT_EQ(SetDIBitsToDevice(direct.dc, 1, 1, width, height, 0, 0, 0, height, dib.bits(),
                                    dib.info(), DIB_RGB_COLORS),
                  height);
        HBITMAP bm =
            CreateDIBitmap(0, &dib.header(), CBM_INIT, dib.bits(), dib.info(), DIB_RGB_COLORS);
        ASSERT_NE(bm, 0);
        TestCanvas viaBitmap(width, height, false, kBlack);
        HDC mem = CreateCompatibleDC(0);
        HGDIOBJ old = SelectObject(mem, bm);
        BitBlt(viaBitmap.dc, 0, 0, width, height, mem, 0, 0, SRCCOPY);
        // The bitmap must leave the DC before it is deleted, as DeleteObject refuses one that is
        // still selected.
        SelectObject(mem, old);
        DeleteDC(mem);
        DeleteObject(bm);
        TestCanvas stretched(width, height, false, kBlack);
        // Source and destination extents are equal, so the stretching path has to be exact to the
        // pixel.
        EXPECT_EQ(StretchDIBits(stretched.dc, 0, 0, width, height, 0, 0, width, height, dib.bits(),
                                dib.info(), DIB_RGB_COLORS, SRCCOPY),
                  height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const COLORREF want = expectedColour(x, y, bpp);
                // An assertion stops at the first wrong pixel, so one decoding error does not
                // report the whole image.
                ASSERT_EQ(direct.at(x + 1, y + 1), want)
                    << bpp << " bpp w " << width << " at " << x << "," << y;
                ASSERT_EQ(viaBitmap.at(x, y), want);
                ASSERT_EQ(stretched.at(x, y), want);
            }
        EXPECT_EQ(direct.at(0, 0), kBlack);
        EXPECT_EQ(direct.at(width + 1, height + 1), kBlack);
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, Dibs, ::testing::Values(1, 4, 8, 24));

class DibCalls : public GdiTest {};

TEST_F(DibCalls, SetDIBitsToDeviceDrawsOnlyTheBandItWasGiven) {
    DibBuffer dib = makeDib(4, 6, 24);
    TestCanvas c(4, 6, false, kBlack);
    // Scan lines 2 and 3 counted from the bottom: image rows 3 and 2 from the top.
    const std::size_t rowBytes = DibReader::rowBytesFor(4, 24);
    EXPECT_EQ(SetDIBitsToDevice(c.dc, 0, 0, 4, 6, 0, 0, 2, 2, dib.bits() + 2 * rowBytes, dib.info(),
                                DIB_RGB_COLORS),
              2);
    // Blue is 7 in each pixel of the source, so a drawn row cannot be mistaken for the black
    // background.
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(c.at(1, y), (y == 2 || y == 3) ? expectedColour(1, y, 24) : kBlack) << y;
}

TEST_F(DibCalls, StretchDIBitsGrowsAndShrinks) {
    DibBuffer dib = makeDib(4, 2, 24);
    TestCanvas grow(8, 4, false, kBlack);
    StretchDIBits(grow.dc, 0, 0, 8, 4, 0, 0, 4, 2, dib.bits(), dib.info(), DIB_RGB_COLORS, SRCCOPY);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(grow.at(x, y), expectedColour(x / 2, y / 2, 24)) << x << "," << y;
    TestCanvas shrink(2, 1, false, kBlack);
    // Dropping pixels makes the result predictable: halving 4 by 2 keeps columns 0 and 2 of row 0,
    // while a combining mode would mix neighbours.
    SetStretchBltMode(shrink.dc, COLORONCOLOR);
    StretchDIBits(shrink.dc, 0, 0, 2, 1, 0, 0, 4, 2, dib.bits(), dib.info(), DIB_RGB_COLORS,
                  SRCCOPY);
    EXPECT_EQ(shrink.at(0, 0), expectedColour(0, 0, 24));
    EXPECT_EQ(shrink.at(1, 0), expectedColour(2, 0, 24));
}

TEST_F(DibCalls, GetDIBitsGivesBackWhatSetDIBitsStored) {
    DibBuffer dib = makeDib(5, 3, 24);
    HBITMAP bm = CreateCompatibleBitmap(0, 5, 3);
    ASSERT_EQ(SetDIBits(0, bm, 0, 3, dib.bits(), dib.info(), DIB_RGB_COLORS), 3);
    // Supplies only the header that tells GetDIBits which format to produce; the pixels go to the
    // separate vector below.
    DibBuffer out = makeDib(5, 3, 24);
    // A filler other than 0 exposes bytes that were never written. Rows are 15 bytes of pixels
    // plus 1 of padding, and the comparison covers the padding too, so it must come back as 0.
    std::vector<std::uint8_t> bits(DibReader::rowBytesFor(5, 24) * 3, 0xEE);
    ASSERT_EQ(GetDIBits(0, bm, 0, 3, bits.data(), reinterpret_cast<BITMAPINFO*>(out.bytes.data()),
                        DIB_RGB_COLORS),
              3);
    EXPECT_EQ(std::memcmp(bits.data(), dib.bits(), bits.size()), 0);
    DeleteObject(bm);
}

TEST_F(DibCalls, OneBitDibOnAMonochromeBitmapKeepsLightAndDark) {
    DibBuffer dib = makeDib(8, 1, 1);
    // Colour 0 is (0, 255, 0): light; colour 1 is (7, 254, 3): light too. Make 1 dark.
    std::uint8_t* q = dib.bytes.data() + 44;
    q[0] = q[1] = q[2] = 0;
    HDC mem = CreateCompatibleDC(0); // default monochrome bitmap: compatible bitmaps are too
    HBITMAP bm =
        CreateDIBitmap(mem, &dib.header(), CBM_INIT, dib.bits(), dib.info(), DIB_RGB_COLORS);
    BITMAP info;
    ASSERT_EQ(GetObject(bm, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmBitsPixel, 1);
    HGDIOBJ old = SelectObject(mem, bm);
    // In row 0 the colour index is x % 2, so even columns are green, which counts as light and
    // turns white, and odd ones are black.
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(GetPixel(mem, x, 0), x % 2 ? kBlack : kWhite) << x;
    SelectObject(mem, old);
    DeleteObject(bm);
    DeleteDC(mem);
}

struct BadHeader {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*spoil)(BITMAPINFOHEADER&);
};

TEST_F(DibCalls, BadHeadersAreRefused) {
    const BadHeader cases[] = {
        {"small header", [](BITMAPINFOHEADER& h) { h.biSize = 12; }},
        {"zero width", [](BITMAPINFOHEADER& h) { h.biWidth = 0; }},
        {"negative width", [](BITMAPINFOHEADER& h) { h.biWidth = -4; }},
        {"zero height", [](BITMAPINFOHEADER& h) { h.biHeight = 0; }},
        {"huge",
         [](BITMAPINFOHEADER& h) {
             // At 8 bits this is 2^40 bytes. A product kept in 32 bits would wrap to 0 and seem to
             // fit the buffer.
             h.biWidth = 1 << 20;
             h.biHeight = 1 << 20;
         }},
        {"two planes", [](BITMAPINFOHEADER& h) { h.biPlanes = 2; }},
        {"depth 3", [](BITMAPINFOHEADER& h) { h.biBitCount = 3; }},
        {"compressed", [](BITMAPINFOHEADER& h) { h.biCompression = BI_RLE8; }},
        {"too many colours", [](BITMAPINFOHEADER& h) { h.biClrUsed = 300; }},
        {"taller than the buffer", [](BITMAPINFOHEADER& h) { h.biHeight = 50; }},
    };
    for (const BadHeader& c : cases) {
        // Built afresh for each case, so that one fault cannot hide behind an earlier one.
        DibBuffer dib = makeDib(4, 4, 8);
        c.spoil(dib.header());
        EXPECT_FALSE(DibReader::fromPacked(dib.bytes)) << c.what;
    }
    DibBuffer dib = makeDib(4, 4, 8);
    EXPECT_FALSE(DibReader::fromPacked(std::span(dib.bytes).first(dib.bytes.size() - 1)))
        << "one byte short";
    // The same buffer at full length is accepted, which pins the refusal above on the single
    // missing byte.
    EXPECT_TRUE(DibReader::fromPacked(dib.bytes));
    // With a depth no DIB can have, the drawing call reports 0 lines and the creating call a null
    // handle.
    dib.header().biBitCount = 5;
    TestCanvas c(4, 4);
    EXPECT_EQ(
        SetDIBitsToDevice(c.dc, 0, 0, 4, 4, 0, 0, 0, 4, dib.bits(), dib.info(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(CreateDIBitmap(0, &dib.header(), CBM_INIT, dib.bits(), dib.info(), DIB_RGB_COLORS),
              0);
}

} // namespace
