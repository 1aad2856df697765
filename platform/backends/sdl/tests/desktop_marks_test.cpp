// What counts as drawing on the bare desktop, and how it is cut into bands.
#include "backends/sdl/desktop_marks.h"

#include <gtest/gtest.h>

#include <vector>

namespace w16 {
namespace {

constexpr std::uint32_t kDesk = 0x008080;

struct Screen {
    int w = 40, h = 30;
    std::vector<std::uint32_t> px = std::vector<std::uint32_t>(40 * 30, kDesk);
    ScreenPixels view() const { return {px.data(), w, h, w, kDesk}; }
    void frame(RECT r, int t, std::uint32_t c) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (x < r.left + t || x >= r.right - t || y < r.top + t || y >= r.bottom - t)
                    px[y * w + x] = c;
    }
};

bool same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(DesktopMarks, AnOutlineIsItsFourBands) {
    Screen s;
    s.frame({5, 4, 25, 20}, 2, 0xFF7F7F);
    std::vector<RECT> m = marksOnDesktop(s.view(), {0, 0, 40, 30}, {}, kDesk, 32);
    ASSERT_EQ(m.size(), 4u);
    std::vector<RECT> want = {{5, 4, 25, 6}, {5, 6, 7, 18}, {23, 6, 25, 18}, {5, 18, 25, 20}};
    for (const RECT& w : want)
        EXPECT_TRUE(std::any_of(m.begin(), m.end(), [&](const RECT& r) { return same(r, w); }))
            << w.left << "," << w.top << "," << w.right << "," << w.bottom;
}

TEST(DesktopMarks, WhatWindowsCoverAndTheBareDesktopAreNoMarks) {
    Screen s;
    s.frame({5, 4, 25, 20}, 2, 0xFF7F7F);
    RECT window{0, 0, 15, 30}; // covers the outline's left half
    std::vector<RECT> m = marksOnDesktop(s.view(), {0, 0, 40, 30}, {&window, 1}, kDesk, 32);
    for (const RECT& r : m)
        EXPECT_GE(r.left, 15);
    ASSERT_EQ(m.size(), 3u); // top and bottom from x 15, the right band
    Screen bare;
    EXPECT_TRUE(marksOnDesktop(bare.view(), {0, 0, 40, 30}, {}, kDesk, 32).empty());
}

TEST(DesktopMarks, OnlyTheAreaAskedIsLookedAtAndTheLimitHolds) {
    Screen s;
    s.frame({5, 4, 25, 20}, 2, 0xFF7F7F);
    std::vector<RECT> m = marksOnDesktop(s.view(), {0, 0, 40, 5}, {}, kDesk, 32);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_TRUE(same(m[0], {5, 4, 25, 5}));
    // A scattered pattern cannot make more band windows than the limit.
    Screen dots;
    for (int i = 0; i < 40 * 30; i += 3)
        dots.px[i] = 0;
    EXPECT_LE(marksOnDesktop(dots.view(), {0, 0, 40, 30}, {}, kDesk, 8).size(), 8u);
    // An area off the screen is no trouble.
    EXPECT_TRUE(marksOnDesktop(s.view(), {-50, -50, -10, -10}, {}, kDesk, 8).empty());
}

} // namespace
} // namespace w16
