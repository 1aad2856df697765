// Pixel maps compiled to DIBs, icons and cursors, checked byte by byte.
#include "pixmap.h"

#include <gtest/gtest.h>

#include <vector>

using namespace w16::rc;

namespace {

// The bytes are cut out by shifting, so the expected data comes out low byte first whatever the
// host's byte order: le32(40) gives 40, 0, 0, 0.
std::vector<std::uint8_t> le32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

// BITMAPINFOHEADER for a 4-bit DIB, then the 16 standard colours as blue, green, red, 0.
std::vector<std::uint8_t> header(std::uint32_t width, std::uint32_t rows,
                                 std::uint32_t imageBytes) {
    // The result is 104 bytes, 40 of header and 64 of colours, and the tests append their pixel
    // rows to it. The caller works out rows and imageBytes, because an icon counts its mask in
    // both: a picture 2 high passes 4 rows.
    std::vector<std::uint8_t> out;
    auto put = [&](std::vector<std::uint8_t> v) { out.insert(out.end(), v.begin(), v.end()); };
    put(le32(40));
    put(le32(width));
    put(le32(rows));
    // Two 16-bit fields in one go: 1 plane, then 4 bits per pixel.
    put({1, 0, 4, 0});
    put(le32(0));
    put(le32(imageBytes));
    put(le32(0));
    put(le32(0));
    put(le32(0));
    put(le32(0));
    // An entry's position is the pixel value that selects it. Entry 9 is 0, 0, 255, bright red,
    // which is why a red pixel is expected as the nibble 9.
    put({0,   0,   0,   0, 0,   0, 128, 0, 0,   128, 0, 0, 0,   128, 128, 0,
         128, 0,   0,   0, 128, 0, 128, 0, 128, 128, 0, 0, 192, 192, 192, 0,
         128, 128, 128, 0, 0,   0, 255, 0, 0,   255, 0, 0, 0,   255, 255, 0,
         255, 0,   0,   0, 255, 0, 255, 0, 255, 255, 0, 0, 255, 255, 255, 0});
    return out;
}

// EXPECT lets the test run on after a parse error, since an ASSERT cannot be used in a function
// that returns a value. A broken text therefore shows its error message first and mismatched bytes
// after it.
PixelMap parse(std::string_view text, PixmapKind kind) {
    PixmapResult r = parsePixelMap(text, kind);
    EXPECT_EQ(r.error, "");
    return r.map;
}

} // namespace

TEST(PixmapDib, ThreeByTwoBitmapIsAFourBitDibWithRowsBottomUpPaddedToFourBytes) {
    PixelMap map = parse("# a tiny picture\n"
                         "pixmap 3 2\n"
                         "colour r red\n"
                         "colour w white\n"
                         "rows\n"
                         "r9A\n"
                         "w70\n",
                         PixmapKind::Bitmap);
    // Three pixels of 4 bits make 12 bits, so 2 bytes, padded to 4; two such rows give the image
    // size of 8.
    std::vector<std::uint8_t> expected = header(3, 2, 8);
    // Bottom row "w70": white 15, light grey 7, black 0; then top row "r9A": red 9, 9, green 10.
    expected.insert(expected.end(), {0xF7, 0x00, 0, 0, 0x99, 0xA0, 0, 0});
    EXPECT_EQ(bitmapResource(map), expected);
}

TEST(PixmapDib, IconHasDoubleHeightAndAnAndMaskOfItsTransparentPixels) {
    PixelMap map = parse("pixmap 3 2\nrows\n.F.\nC..\n", PixmapKind::Icon);
    // 4-bit rows of 4 bytes and 1-bit mask rows of 4 bytes, each bottom row first.
    std::vector<std::uint8_t> expected = header(3, 4, 16);
    // A transparent pixel is 0 in the colour rows: "C.." packs to C0 00 and ".F." to 0F 00.
    expected.insert(expected.end(), {0xC0, 0x00, 0, 0, 0x0F, 0x00, 0, 0});
    // A mask bit is 1 where the pixel is transparent, with the leftmost pixel in the highest bit:
    // "C.." is 011, so 0x60, and ".F." is 101, so 0xA0.
    expected.insert(expected.end(), {0x60, 0, 0, 0, 0xA0, 0, 0, 0});
    EXPECT_EQ(iconResource(map), expected);
}

TEST(PixmapDib, CursorStartsWithItsHotSpot) {
    PixelMap map = parse("pixmap 2 2\nhotspot 1 0\nrows\n0.\n.0\n", PixmapKind::Cursor);
    std::vector<std::uint8_t> bytes = cursorResource(map);
    // Stops the test here if the resource is too short, because the checks below index up to byte
    // 4.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4),
              (std::vector<std::uint8_t>{1, 0, 0, 0}));
    // The hot spot takes two 16-bit words, x then y. The DIB follows at once, so byte 4 is the low
    // byte of its header size, 40.
    EXPECT_EQ(bytes[4], 40);
}

TEST(PixmapDib, IcoFileHasAOneImageDirectoryBeforeTheImage) {
    PixelMap map = parse("pixmap 3 2\nrows\n.F.\nC..\n", PixmapKind::Icon);
    std::vector<std::uint8_t> ico = IcoFile(map);
    std::vector<std::uint8_t> image = iconResource(map);
    // Six bytes of file header (0, type 1, one image), then the start of the entry: width 3,
    // height 2, 16 colours, 0, 1 plane, 4 bits. The height here is the picture's own, not the
    // doubled one in the DIB header.
    std::vector<std::uint8_t> directory = {0, 0, 1, 0, 1, 0, 3, 2, 16, 0, 1, 0, 4, 0};
    auto size = le32(static_cast<std::uint32_t>(image.size()));
    directory.insert(directory.end(), size.begin(), size.end());
    // The image's offset in the file: 6 bytes of header plus one 16-byte entry is 22.
    directory.insert(directory.end(), {22, 0, 0, 0});
    // The sizes must agree before the file is split at byte 22, or the iterators below could run
    // past its end.
    ASSERT_EQ(ico.size(), directory.size() + image.size());
    EXPECT_EQ(std::vector<std::uint8_t>(ico.begin(), ico.begin() + 22), directory);
    EXPECT_EQ(std::vector<std::uint8_t>(ico.begin() + 22, ico.end()), image);
}

struct BadPixmap {
    const char* text;
    PixmapKind kind;
    int line;
    const char* error;
};

class PixmapErrors : public testing::TestWithParam<BadPixmap> {};

TEST_P(PixmapErrors, NameTheLineAndTheFault) {
    PixmapResult r = parsePixelMap(GetParam().text, GetParam().kind);
    EXPECT_EQ(r.error, GetParam().error);
    EXPECT_EQ(r.errorLine, GetParam().line);
    // A failed parse must hand back no pixels, not even the rows read before the fault.
    EXPECT_EQ(r.map.pixels.size(), 0u);
}

// The cases sit just past a limit where there is one: a side of 0, 257 for an icon that may have
// 256, and hot spot x 2 in a map whose columns are 0 and 1. Missing rows are reported at the last
// line present, here 3.
INSTANTIATE_TEST_SUITE_P(
    Table, PixmapErrors,
    testing::Values(
        BadPixmap{"pixmap 2 1\nrows\n0\n", PixmapKind::Bitmap, 3,
                  "row has 1 pixels, the width is 2"},
        BadPixmap{"pixmap 2 2\nrows\n00\n", PixmapKind::Bitmap, 3,
                  "fewer rows than the height says"},
        BadPixmap{"pixmap 1 1\nrows\nz\n", PixmapKind::Icon, 3,
                  "character 'z' is not in the legend"},
        BadPixmap{"pixmap 1 1\nrows\n.\n", PixmapKind::Bitmap, 3,
                  "character '.' is not in the legend"},
        BadPixmap{"pixmap 1 1\ncolour x transparent\n", PixmapKind::Bitmap, 2,
                  "a bitmap has no transparent colour"},
        BadPixmap{"pixmap 1 1\ncolour x mauve\n", PixmapKind::Icon, 2, "unknown colour 'mauve'"},
        BadPixmap{"pixmap 0 1\n", PixmapKind::Bitmap, 1,
                  "expected 'pixmap WIDTH HEIGHT' with sides from 1 to 2048"},
        BadPixmap{"pixmap 257 1\n", PixmapKind::Icon, 1,
                  "expected 'pixmap WIDTH HEIGHT' with sides from 1 to 256"},
        BadPixmap{"pixmap 2 2\nhotspot 2 0\n", PixmapKind::Cursor, 2,
                  "expected 'hotspot X Y' inside the map"},
        BadPixmap{"pixmap 1 1\nhotspot 0 0\n", PixmapKind::Icon, 2, "only cursors have a hot spot"},
        BadPixmap{"pixmap 1 1\nrows\n0\n0\n", PixmapKind::Bitmap, 4, "text after the last row"},
        BadPixmap{"", PixmapKind::Bitmap, 0, "no 'pixmap WIDTH HEIGHT' line"}));

// Names match in any case, and a plain number is taken as the colour's index: DarkGray is 8,
// lightgrey 7, 12 stays 12 and Yellow is 11.
TEST(PixmapLegend, ColoursByNameAndNumberAndGreySpelledEitherWay) {
    PixelMap map = parse("pixmap 4 1\ncolour a DarkGray\ncolour b lightgrey\ncolour c 12\ncolour d "
                         "Yellow\nrows\nabcd\n",
                         PixmapKind::Bitmap);
    EXPECT_EQ(map.pixels, (std::vector<std::int8_t>{8, 7, 12, 11}));
}
