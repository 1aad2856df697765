// Browser keys as virtual keys and typed text, as a PC keyboard on the desktop reports them.
#include "backends/web/browser_keys.h"

#include <w16/vkeys.h>

#include <gtest/gtest.h>

namespace w16 {
namespace {

struct KeyCase {
    const char* code;
    const char* key;
    unsigned mods;
    WORD vk;
    const char* typed;
};

class BrowserKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(BrowserKeys, MapLikeTheDesktop) {
    const KeyCase& c = GetParam();
    BrowserKey k = browserKeyOf(c.code, c.key, c.mods);
    EXPECT_EQ(k.vk, c.vk) << c.code << " / " << c.key;
    EXPECT_EQ(k.typed, c.typed) << c.code << " / " << c.key;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrowserKeys,
    ::testing::Values(
        // Letters follow the layout: Z on a German keyboard sits where the US Y is.
        KeyCase{"KeyA", "a", 0, 'A', "a"}, KeyCase{"KeyA", "A", kBrowserShift, 'A', "A"},
        KeyCase{"KeyY", "z", 0, 'Z', "z"},
        // A letter of a non-Latin layout: the key's place decides, the text is dropped
        // when the 8-bit set lacks it.
        KeyCase{"KeyD", "\xD0\xB2", 0, kProcessedKey, ""},
        // Digits and punctuation by place; the text is what the layout makes.
        KeyCase{"Digit3", "3", 0, '3', "3"}, KeyCase{"Digit3", "#", kBrowserShift, '3', "#"},
        KeyCase{"Digit1", "&", 0, '1', "&"},
        KeyCase{"Semicolon", ":", kBrowserShift, VK_OEM_1, ":"},
        KeyCase{"Quote", "'", 0, VK_OEM_7, "'"}, KeyCase{"Slash", "/", 0, VK_OEM_2, "/"},
        // Characters of the 8-bit set beyond ASCII keep their codes.
        KeyCase{"Semicolon", "\xC3\xB6", 0, VK_OEM_1, "\xF6"},
        KeyCase{"KeyE", "\xE2\x82\xAC", kBrowserAltGraph | kBrowserCtrl | kBrowserAlt, 'E', "\x80"},
        // With Ctrl or Alt a key types nothing: the program sees the key alone.
        KeyCase{"KeyC", "c", kBrowserCtrl, 'C', ""}, KeyCase{"F4", "F4", kBrowserAlt, VK_F4, ""},
        KeyCase{"KeyX", "x", kBrowserAlt, 'X', ""},
        // Keys that type no text of their own.
        KeyCase{"Enter", "Enter", 0, VK_RETURN, ""},
        KeyCase{"NumpadEnter", "Enter", 0, VK_RETURN, ""},
        KeyCase{"Backspace", "Backspace", 0, VK_BACK, ""},
        KeyCase{"Tab", "Tab", kBrowserShift, VK_TAB, ""},
        KeyCase{"Escape", "Escape", 0, VK_ESCAPE, ""},
        KeyCase{"ArrowLeft", "ArrowLeft", 0, VK_LEFT, ""},
        KeyCase{"PageDown", "PageDown", 0, VK_NEXT, ""},
        KeyCase{"Delete", "Delete", 0, VK_DELETE, ""}, KeyCase{"F1", "F1", 0, VK_F1, ""},
        KeyCase{"F16", "F16", 0, VK_F16, ""},
        KeyCase{"ShiftLeft", "Shift", kBrowserShift, VK_SHIFT, ""},
        KeyCase{"ControlRight", "Control", kBrowserCtrl, VK_CONTROL, ""},
        KeyCase{"AltLeft", "Alt", kBrowserAlt, VK_MENU, ""},
        // The space bar types a space.
        KeyCase{"Space", " ", 0, VK_SPACE, " "},
        // The numeric pad keeps its own codes.
        KeyCase{"Numpad7", "7", 0, VK_NUMPAD7, "7"}, KeyCase{"Numpad7", "Home", 0, VK_HOME, ""},
        KeyCase{"NumpadDecimal", "Delete", 0, VK_DELETE, ""},
        KeyCase{"NumpadDecimal", ".", 0, VK_DECIMAL, "."},
        KeyCase{"NumpadAdd", "+", 0, VK_ADD, "+"},
        // A dead key is used up by the host; the character it makes comes as text later.
        KeyCase{"BracketLeft", "Dead", 0, kProcessedKey, ""},
        // Keys the platform has no code for, and names out of range.
        KeyCase{"F17", "F17", 0, 0, ""}, KeyCase{"MetaLeft", "Meta", kBrowserMeta, 0, ""},
        KeyCase{"KeyAA", "Unidentified", 0, 0, ""}, KeyCase{"Digit", "", 0, 0, ""},
        KeyCase{"", "", 0, 0, ""}));

} // namespace
} // namespace w16
