// Frames as the page decodes them: the rectangles' pixels, clipped, with the cursor in.
#include "backends/web/frame_encoder.h"

#include <zlib.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace w16 {
namespace {

struct Decoded {
    std::vector<RECT> rects;
    std::vector<std::uint32_t> pixels; // 0xRRGGBB, rectangles one after another
};

// Without the casts a low byte of 0x80 or more would be sign-extended where char is signed and
// spoil the high byte.
int get16(const std::string& m, std::size_t at) {
    return static_cast<unsigned char>(m[at]) | (static_cast<unsigned char>(m[at + 1]) << 8);
}

// What the page does with a frame message.
Decoded decode(const std::string& m) {
    Decoded d;
    EXPECT_EQ(m[0], kFrameMessage);
    int count = get16(m, 1);
    // The letter and the count take 3 bytes and each rectangle 8, so after the loop this is the
    // offset of the zlib stream.
    std::size_t at = 3, pixels = 0;
    for (int i = 0; i < count; ++i, at += 8) {
        RECT r{get16(m, at), get16(m, at + 2), 0, 0};
        r.right = r.left + get16(m, at + 4);
        r.bottom = r.top + get16(m, at + 6);
        pixels += static_cast<std::size_t>(r.right - r.left) * (r.bottom - r.top);
        d.rects.push_back(r);
    }
    // The spare byte lets a stream that is one byte too long show up in the size check, and keeps
    // the buffer from being empty.
    std::vector<unsigned char> raw(pixels * 3 + 1);
    uLongf size = raw.size();
    EXPECT_EQ(
        uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(m.data() + at), m.size() - at),
        Z_OK);
    EXPECT_EQ(size, pixels * 3);
    for (std::size_t i = 0; i + 2 < size; i += 3)
        d.pixels.push_back((raw[i] << 16) | (raw[i + 1] << 8) | raw[i + 2]);
    return d;
}

class FrameEncoder : public ::testing::Test {
  protected:
    // The stride is wider than the screen, so code that mixes up the two reads wrong colours.
    static constexpr int kW = 40, kH = 30, kStride = 48;
    FrameEncoder() : m_pixels(kStride * kH) {
        // Every pixel its own colour, and junk in the top byte the page must not see.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kStride; ++x)
                m_pixels[y * kStride + x] = 0xAB000000u | (x << 8) | y;
    }
    // Only points into m_pixels, so a test may repaint the vector before it encodes.
    ScreenPixels screen() const { return {m_pixels.data(), kW, kH, kStride}; }
    // The colour expected at a point, without the junk byte: at(2, 3) is 0x000203.
    static std::uint32_t at(int x, int y) { return (x << 8) | y; }
    std::vector<std::uint32_t> m_pixels;
};

TEST_F(FrameEncoder, SendsEachRectanglesPixelsRowByRow) {
    RECT rects[] = {{2, 3, 5, 5}, {30, 20, 31, 21}};
    Decoded d = decode(encodeFrame(screen(), rects, {}));
    ASSERT_EQ(d.rects.size(), 2u);
    EXPECT_EQ(d.rects[0].left, 2);
    EXPECT_EQ(d.rects[0].bottom, 5);
    // The first rectangle gives 3 × 2 pixels and the second one. Index 3 therefore starts the
    // first one's second row, and index 6 is the second rectangle.
    ASSERT_EQ(d.pixels.size(), 3u * 2 + 1);
    EXPECT_EQ(d.pixels[0], at(2, 3));
    EXPECT_EQ(d.pixels[2], at(4, 3));
    EXPECT_EQ(d.pixels[3], at(2, 4));
    EXPECT_EQ(d.pixels[6], at(30, 20));
}

TEST_F(FrameEncoder, ClipsToTheScreenAndSkipsWhatIsLeftEmpty) {
    // The first two are cut to (0, 0, 2, 1) and (38, 29, 40, 30). The third has no width, and the
    // fourth begins right of column 39, so its right edge is cut to 40, below its left edge of 50.
    RECT rects[] = {{-5, -5, 2, 1}, {38, 29, 60, 90}, {10, 10, 10, 20}, {50, 0, 60, 5}};
    Decoded d = decode(encodeFrame(screen(), rects, {}));
    ASSERT_EQ(d.rects.size(), 2u);
    EXPECT_EQ(d.rects[0].left, 0);
    EXPECT_EQ(d.rects[0].right, 2);
    EXPECT_EQ(d.rects[1].right, kW);
    EXPECT_EQ(d.rects[1].bottom, kH);
    EXPECT_EQ(d.pixels.back(), at(39, 29)) << "the stride's extra pixels never show";
    RECT outside[] = {{50, 0, 60, 5}};
    EXPECT_EQ(encodeFrame(screen(), outside, {}), "");
    EXPECT_EQ(encodeFrame(screen(), {}, {}), "");
}

TEST_F(FrameEncoder, ManyRectanglesBecomeTheirBoundingRectangle) {
    std::vector<RECT> many;
    // One rectangle over the limit, each a single pixel. The left edges run from 0 to 19 and the
    // tops from 0 to 24, which makes the bound 20 by 25.
    for (int i = 0; i < static_cast<int>(kMaxFrameRects) + 1; ++i)
        many.push_back({i % 20, i % 25, i % 20 + 1, i % 25 + 1});
    Decoded d = decode(encodeFrame(screen(), many, {}));
    ASSERT_EQ(d.rects.size(), 1u);
    EXPECT_EQ(d.rects[0].left, 0);
    EXPECT_EQ(d.rects[0].top, 0);
    EXPECT_EQ(d.rects[0].right, 20);
    EXPECT_EQ(d.rects[0].bottom, 25);
}

TEST_F(FrameEncoder, LaysTheCursorOverThePixels) {
    // A cursor whose first row is: black (and 0, xor 0), inverted (and 1, xor 1),
    // white (and 0, xor 1), transparent (and 1, xor 0).
    std::uint8_t andMask[128], xorMask[128];
    // And bits of 1 with xor bits of 0 leave the screen as it is, so the rest of the cursor is
    // transparent.
    std::memset(andMask, 0xFF, sizeof andMask);
    std::memset(xorMask, 0, sizeof xorMask);
    // The highest bit is the leftmost pixel: and 0, 1, 0, 1 with xor 0, 1, 1, 0 gives the four
    // kinds in order.
    andMask[0] = 0b01011111;
    xorMask[0] = 0b01100000;
    CursorOverlay cursor{true, 10, 12, andMask, xorMask};
    RECT r[] = {{10, 12, 14, 13}};
    Decoded d = decode(encodeFrame(screen(), r, cursor));
    ASSERT_EQ(d.pixels.size(), 4u);
    EXPECT_EQ(d.pixels[0], 0x000000u);
    EXPECT_EQ(d.pixels[1], at(11, 12) ^ 0xFFFFFFu);
    EXPECT_EQ(d.pixels[2], 0xFFFFFFu);
    EXPECT_EQ(d.pixels[3], at(13, 12));
    cursor.visible = false;
    EXPECT_EQ(decode(encodeFrame(screen(), r, cursor)).pixels[0], at(10, 12));
}

TEST_F(FrameEncoder, AQuietRepaintIsSmall) {
    // A flat field: what a typed character's repaint mostly is.
    std::fill(m_pixels.begin(), m_pixels.end(), 0xFFFFFFu);
    RECT r[] = {{0, 0, kW, kH}};
    // The raw pixels would take 40 × 30 × 3 = 3600 bytes.
    EXPECT_LT(encodeFrame(screen(), r, {}).size(), 100u);
}

TEST(ControlMessages, EscapeTextForJson) {
    EXPECT_EQ(controlMessage(R"({"t":"bell"})"), "J{\"t\":\"bell\"}");
    // Carriage return and line feed take the general four-digit form, while the two bytes of the
    // last character pass unchanged.
    EXPECT_EQ(jsonUtf8("a\"b\\c\r\n\x01\x7F\xC3\xA9"),
              "\"a\\\"b\\\\c\\u000d\\u000a\\u0001\\u007f\xC3\xA9\"");
}

} // namespace
} // namespace w16
