/*
 * Paints each picture pixel by pixel into a Canvas, turns the canvas into an icon with a
 * transparency mask, and keeps the handle in a cache that belongs to the instance. messageBoxIcon
 * maps the type bits to a cache slot and runs a drawing function only while that slot is empty.
 * The drawing functions work in layers, since a later pixel replaces an earlier one: the disc or
 * octagon goes down first and the glyph over it.
 */
#include "user/message_box_icons.h"

#include "kernel/instance.h"

#include <w16/gdi.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

namespace w16 {

namespace {

constexpr int kSize = 32;

// The slots run stop, question, exclamation, information, and both switches in messageBoxIcon rely
// on that order. 0 means not made yet.
struct IconCache {
    HICON icons[4] = {0, 0, 0, 0};
};

// An image being drawn: colour per pixel, 0xFF000000 meaning transparent.
struct Canvas {
    // set leaves the top byte zero, so no drawn colour can equal this value, and black (0) stays
    // an opaque colour.
    static constexpr std::uint32_t kClear = 0xFF000000u;
    std::array<std::uint32_t, kSize * kSize> px;
    Canvas() { px.fill(kClear); }
    // Points off the canvas are dropped, so shapes need no clipping of their own. Red and blue
    // change places on the way in: RGB(255, 0, 0) is 0x000000FF as a COLORREF and is stored as
    // 0x00FF0000.
    void set(int x, int y, COLORREF c) {
        if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
        // Surfaces hold 0x00RRGGBB.
        px[static_cast<std::size_t>(y * kSize + x)] =
            (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
    // A glyph of '#' cells, each cell scale by scale pixels, its top left at x, y.
    void glyph(std::initializer_list<std::string_view> rows, int x, int y, int scale, COLORREF c) {
        int r = 0;
        for (std::string_view row : rows) {
            for (std::size_t i = 0; i < row.size(); ++i)
                if (row[i] == '#')
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            set(x + static_cast<int>(i) * scale + dx, y + r * scale + dy, c);
            ++r;
        }
    }
    // The mask has one bit per pixel, four bytes a row, with the leftmost pixel in the high bit: x
    // = 10 sets 0x20 in byte 1 of its row. A transparent pixel has its mask bit set and its colour
    // left at 0, the pair that leaves the screen unchanged.
    HICON make() const {
        BYTE mask[kSize * 4] = {};
        std::array<std::uint32_t, kSize * kSize> image{};
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                std::uint32_t p = px[static_cast<std::size_t>(y * kSize + x)];
                if (p == kClear)
                    mask[y * 4 + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
                else
                    image[static_cast<std::size_t>(y * kSize + x)] = p;
            }
        return CreateIcon(0, kSize, kSize, 1, 32, mask, image.data());
    }
};

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGray = RGB(128, 128, 128);

// A disc with a one-pixel outline and a grey shadow to the lower right.
void disc(Canvas& c, COLORREF inside) {
    // Measures from pixel centres to the point (15, 15). Radius 14.5 covers columns 1 to 28, so
    // the shadow, shifted by two, ends at column 30 and still fits.
    auto in = [](int x, int y, double r) {
        double dx = x + 0.5 - 15.0, dy = y + 0.5 - 15.0;
        return dx * dx + dy * dy <= r * r;
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (in(x - 2, y - 2, 14.5) && !in(x, y, 14.5)) c.set(x, y, kGray);
            if (in(x, y, 14.5)) c.set(x, y, in(x, y, 13.5) ? inside : kBlack);
        }
}

HICON stopSign() {
    Canvas c;
    // An octagon: the square with its corners cut by 9 pixels.
    auto inside = [](int x, int y, int inset) {
        // A larger inset shrinks the square and moves the cut corners inwards. At the top left the
        // limits come to x + y >= 9, 10 and 12 for insets 0, 1 and 2, which gives the black edge,
        // the white ring and the red field.
        int lo = inset, hi = 31 - inset, cut = 9 + inset / 2;
        if (x < lo || y < lo || x > hi || y > hi) return false;
        int a = x - lo, b = y - lo, n = hi - lo;
        return a + b >= cut - inset && (n - a) + b >= cut - inset && a + (n - b) >= cut - inset &&
               (n - a) + (n - b) >= cut - inset;
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (!inside(x, y, 0)) continue;
            COLORREF col = kBlack;
            if (inside(x, y, 1)) col = kWhite;
            if (inside(x, y, 2)) col = kRed;
            c.set(x, y, col);
        }
    // "STOP" in white letters of 5 by 7 cells.
    c.glyph({".###", "#...", "#...", ".##.", "...#", "...#", "###."}, 5, 12, 1, kWhite);
    // The word fills columns 5 to 26, which leaves five free on either side.
    c.glyph({"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}, 10, 12, 1, kWhite);
    c.glyph({".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}, 16, 12, 1, kWhite);
    c.glyph({"####", "#...#", "#...#", "####", "#...", "#...", "#..."}, 22, 12, 1, kWhite);
    return c.make();
}

HICON exclamation() {
    Canvas c;
    disc(c, kYellow);
    // At scale 2 the seven filled rows cover y 5 to 18, exactly the range of the two loops below.
    // They widen the stroke from columns 13-16 to 12-17, while the dot keeps its four columns.
    c.glyph({"##", "##", "##", "##", "##", "##", "##", "..", "##", "##"}, 13, 5, 2, kBlack);
    for (int y = 5; y < 19; ++y)
        c.set(12, y, kBlack); // a wider stroke at the top
    for (int y = 5; y < 19; ++y)
        c.set(17, y, kBlack);
    return c.make();
}

HICON question() {
    Canvas c;
    disc(c, kWhite);
    c.glyph(
        {".####.", "##..##", "....##", "...##.", "..##..", "..##..", "......", "..##..", "..##.."},
        9, 6, 2, kBlue);
    return c.make();
}

HICON information() {
    Canvas c;
    disc(c, kWhite);
    c.glyph({".##.", ".##.", "....", "###.", ".##.", ".##.", ".##.", ".##.", "####"}, 11, 6, 2,
            kBlue);
    return c.make();
}

} // namespace

// Only the icon digit of the type counts, so button bits may be left in: 0x0024 is masked to
// 0x0020 and gives the question mark.
HICON messageBoxIcon(UINT iconType) {
    int slot = 0;
    switch (iconType & 0x00F0) {
    case 0x0010:
        slot = 0;
        break;
    case 0x0020:
        slot = 1;
        break;
    case 0x0030:
        slot = 2;
        break;
    case 0x0040:
        slot = 3;
        break;
    default:
        return 0;
    }
    IconCache& cache = Instance::the<IconCache>();
    HICON& h = cache.icons[slot];
    // The same handle goes to every later caller, so a caller must not destroy it. If making the
    // icon failed, the slot still holds 0 and the next call tries again.
    if (h) return h;
    switch (slot) {
    case 0:
        h = stopSign();
        break;
    case 1:
        h = question();
        break;
    case 2:
        h = exclamation();
        break;
    default:
        h = information();
        break;
    }
    return h;
}

} // namespace w16
