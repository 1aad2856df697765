// What the desktop backend turns host input and text into: keys, line ends, the window
// scale and the bell's samples.
#include "backends/sdl/beep_tone.h"
#include "backends/sdl/host_cursor.h"
#include "backends/sdl/host_text.h"
#include "backends/sdl/sdl_keys.h"
#include "backends/sdl/window_scale.h"

#include <w16/vkeys.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace w16 {
namespace {

struct KeyCase {
    SDL_Keycode key;
    SDL_Scancode position;
    WORD vk;
};

class HostKeys : public ::testing::TestWithParam<KeyCase> {};

// The pair goes in as the host reports it: the symbol the layout gives and the physical position.
// A symbol with a virtual key of its own wins; the position decides when the symbol has none.
TEST_P(HostKeys, BecomeVirtualKeys) {
    const KeyCase& k = GetParam();
    EXPECT_EQ(virtualKeyOf(k.key, k.position), k.vk) << SDL_GetKeyName(k.key);
}

// A sided modifier such as left Shift gives the plain virtual key, and both Enter keys give
// VK_RETURN. A result of 0 stands for a key without a counterpart, as SDLK_APPLICATION shows.
INSTANTIATE_TEST_SUITE_P(
    Keys, HostKeys,
    ::testing::Values(KeyCase{SDLK_a, SDL_SCANCODE_A, 'A'}, KeyCase{SDLK_z, SDL_SCANCODE_Z, 'Z'},
                      // An AZERTY keyboard: the key in Q's place means A.
                      KeyCase{SDLK_a, SDL_SCANCODE_Q, 'A'}, KeyCase{SDLK_0, SDL_SCANCODE_0, '0'},
                      KeyCase{SDLK_F1, SDL_SCANCODE_F1, VK_F1},
                      KeyCase{SDLK_F12, SDL_SCANCODE_F12, VK_F12},
                      KeyCase{SDLK_RETURN, SDL_SCANCODE_RETURN, VK_RETURN},
                      KeyCase{SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VK_RETURN},
                      KeyCase{SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, VK_BACK},
                      KeyCase{SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, VK_PRIOR},
                      KeyCase{SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, VK_NEXT},
                      KeyCase{SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, VK_SHIFT},
                      KeyCase{SDLK_RCTRL, SDL_SCANCODE_RCTRL, VK_CONTROL},
                      KeyCase{SDLK_LALT, SDL_SCANCODE_LALT, VK_MENU},
                      KeyCase{SDLK_KP_7, SDL_SCANCODE_KP_7, VK_NUMPAD7},
                      KeyCase{SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, VK_OEM_1},
                      KeyCase{SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
                      // A Cyrillic layout's letter: the key's place decides.
                      KeyCase{0x0444, SDL_SCANCODE_A, 'A'},
                      KeyCase{SDLK_APPLICATION, SDL_SCANCODE_APPLICATION, 0}));

// Shift merely picks another character, so it does not count as a command modifier, while Ctrl and
// Alt do.
TEST(HostKeys, TypeTextOnlyWithoutCommandModifiers) {
    EXPECT_TRUE(keyTypesText(SDLK_a, KMOD_NONE));
    EXPECT_TRUE(keyTypesText(SDLK_a, KMOD_LSHIFT));
    EXPECT_TRUE(keyTypesText(SDLK_KP_5, KMOD_NONE));
    EXPECT_FALSE(keyTypesText(SDLK_a, KMOD_LCTRL));
    EXPECT_FALSE(keyTypesText(SDLK_a, KMOD_LALT));
    EXPECT_FALSE(keyTypesText(SDLK_RETURN, KMOD_NONE));
    EXPECT_FALSE(keyTypesText(SDLK_F5, KMOD_NONE));
    EXPECT_FALSE(keyTypesText(SDLK_KP_ENTER, KMOD_NONE));
}

TEST(ClipboardText, LineEndsConvertBothWays) {
    EXPECT_EQ(hostLineEnds("a\r\nb\rc\nd"), "a\nb\nc\nd");
    // The CR LF already present must come through once: putting a CR before every LF blindly would
    // give "\r\r\n" between b and c.
    EXPECT_EQ(platformLineEnds("a\nb\r\nc"), "a\r\nb\r\nc");
    EXPECT_EQ(platformLineEnds("\n"), "\r\n");
    // The round trip starts from host text because the other direction loses information: a lone
    // CR would come back as CR LF.
    EXPECT_EQ(hostLineEnds(platformLineEnds("one\ntwo\n")), "one\ntwo\n");
}

struct ScaleCase {
    int asked, sw, sh, dw, dh, scale;
};

class WindowScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(WindowScale, IsAskedOrFitsTheDisplay) {
    const ScaleCase& c = GetParam();
    EXPECT_EQ(chooseScale(c.asked, c.sw, c.sh, c.dw, c.dh), c.scale);
}

// Twice 1024x768 is 2048x1536, which a display of that size just holds, while 1920 is too narrow
// and 1200 too low. A display size of 0 gives no doubling. A request for 3 is granted although the
// window exceeds the display, 40 is cut to 8, and -2 counts as not asked, so the display decides.
INSTANTIATE_TEST_SUITE_P(Cases, WindowScale,
                         ::testing::Values(ScaleCase{0, 1024, 768, 1920, 1080, 1},
                                           ScaleCase{0, 1024, 768, 2048, 1536, 2},
                                           ScaleCase{0, 1024, 768, 3840, 1200, 1},
                                           ScaleCase{0, 640, 480, 0, 0, 1},
                                           ScaleCase{3, 1024, 768, 800, 600, 3},
                                           ScaleCase{40, 1024, 768, 800, 600, 8},
                                           ScaleCase{-2, 1024, 768, 4096, 4096, 2}));

TEST(Bell, IsAShortToneThatStartsAndEndsQuietly) {
    std::vector<std::int16_t> s = beepSamples(22050, 880, 120);
    // 22050 samples a second for 120 ms make 2646 samples. Starting and ending on 0 keeps the tone
    // from clicking.
    ASSERT_EQ(s.size(), 22050u * 120 / 1000);
    EXPECT_EQ(s.front(), 0);
    EXPECT_EQ(s.back(), 0);
    // Loudness is the largest distance from zero in either direction. The lambda takes int, so
    // even abs(-32768) stays in range.
    auto loudest = std::max_element(s.begin(), s.end(),
                                    [](int a, int b) { return std::abs(a) < std::abs(b); });
    EXPECT_GT(std::abs(*loudest), 1000);
    EXPECT_LT(std::abs(*loudest), 32767);
    // About 880 sign changes per second: 2 per period.
    int changes = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        changes += (s[i - 1] > 0) != (s[i] > 0) && s[i] != 0 && s[i - 1] != 0;
    // The expected count is 211. A crossing that lands exactly on a zero sample is not counted
    // above, which is one reason for the slack of 12.
    EXPECT_NEAR(changes, 2 * 880 * 120 / 1000, 12);
    EXPECT_TRUE(beepSamples(0, 880, 100).empty());
}

} // namespace
} // namespace w16

namespace w16 {
namespace {

// Each of the four pixel kinds of the platform's pointer, in the host's bits.
TEST(HostCursor, EachKindOfPixelKeepsItsMeaning) {
    struct Case {
        bool andBit, xorBit; // the platform's
        bool data, mask;     // the host's
        const char* what;
    };
    // Read as a formula, the host's mask bit is the inverse of the AND bit, and its data bit is
    // set where AND and XOR are equal.
    const Case cases[] = {{false, false, true, true, "black"},
                          {false, true, false, true, "white"},
                          {true, false, false, false, "transparent"},
                          {true, true, true, false, "inverted"}};
    for (const Case& c : cases) {
        std::uint8_t andMask[128], xorMask[128], data[128], mask[128];
        std::memset(andMask, c.andBit ? 0xFF : 0x00, sizeof andMask);
        std::memset(xorMask, c.xorBit ? 0xFF : 0x00, sizeof xorMask);
        andMask[5] ^= 0x10; // one pixel of the other AND kind stays apart
        hostCursorBits(andMask, xorMask, data, mask);
        EXPECT_EQ(data[0] == 0xFF, c.data) << c.what;
        EXPECT_EQ(mask[0] == 0xFF, c.mask) << c.what;
        // The flipped AND bit must flip the same bit of the host's mask: for black it is 0 here
        // while mask[0] is 0xFF. A conversion that decided for the whole cursor at once would
        // fail.
        EXPECT_EQ((mask[5] & 0x10) != 0, !c.mask) << c.what;
    }
}

} // namespace
} // namespace w16
