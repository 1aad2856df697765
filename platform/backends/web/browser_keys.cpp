/*
 * Maps a browser key event to a virtual key and the text it types. browserKeyOf tries its sources
 * in order: the numeric pad, the letter in `key`, then the place in `code`; a later one runs only
 * while the virtual key is still 0. So 0 means "no match" throughout the lookup helpers. Text is
 * worked out last, and only for a key that found a code.
 */
#include "backends/web/browser_keys.h"

#include "kernel/typed_text.h"

#include <w16/vkeys.h>

#include <array>
#include <cstdlib>
#include <utility>

namespace w16 {
namespace {

struct Named {
    std::string_view code;
    WORD vk;
};

// Keys by their place; the punctuation places are those of the US layout, as the
// platform's OEM codes are.
constexpr std::array kByCode{
    Named{"Backspace", VK_BACK},
    Named{"Tab", VK_TAB},
    Named{"Enter", VK_RETURN},
    Named{"NumpadEnter", VK_RETURN},
    Named{"Escape", VK_ESCAPE},
    Named{"Space", VK_SPACE},
    Named{"Delete", VK_DELETE},
    Named{"Insert", VK_INSERT},
    Named{"Home", VK_HOME},
    Named{"End", VK_END},
    Named{"PageUp", VK_PRIOR},
    Named{"PageDown", VK_NEXT},
    Named{"ArrowLeft", VK_LEFT},
    Named{"ArrowRight", VK_RIGHT},
    Named{"ArrowUp", VK_UP},
    Named{"ArrowDown", VK_DOWN},
    Named{"ShiftLeft", VK_SHIFT},
    Named{"ShiftRight", VK_SHIFT},
    Named{"ControlLeft", VK_CONTROL},
    Named{"ControlRight", VK_CONTROL},
    Named{"AltLeft", VK_MENU},
    Named{"AltRight", VK_MENU},
    Named{"CapsLock", VK_CAPITAL},
    Named{"NumLock", VK_NUMLOCK},
    Named{"ScrollLock", VK_SCROLL},
    Named{"Pause", VK_PAUSE},
    Named{"PrintScreen", VK_SNAPSHOT},
    Named{"Help", VK_HELP},
    Named{"NumpadMultiply", VK_MULTIPLY},
    Named{"NumpadAdd", VK_ADD},
    Named{"NumpadSubtract", VK_SUBTRACT},
    Named{"NumpadDecimal", VK_DECIMAL},
    Named{"NumpadDivide", VK_DIVIDE},
    Named{"Semicolon", VK_OEM_1},
    Named{"Equal", VK_OEM_PLUS},
    Named{"Comma", VK_OEM_COMMA},
    Named{"Minus", VK_OEM_MINUS},
    Named{"Period", VK_OEM_PERIOD},
    Named{"Slash", VK_OEM_2},
    Named{"Backquote", VK_OEM_3},
    Named{"BracketLeft", VK_OEM_4},
    Named{"Backslash", VK_OEM_5},
    Named{"BracketRight", VK_OEM_6},
    Named{"Quote", VK_OEM_7},
};

// "F1".."F16", "Numpad0".."Numpad9", "KeyA".."KeyZ", "Digit0".."Digit9".
WORD numbered(std::string_view code, std::string_view prefix, int first, int last, WORD base) {
    // At least one digit has to follow the prefix. "F12" with first 1 and base VK_F1 gives VK_F1 +
    // 11; "F17" is out of range and gives 0.
    if (code.size() <= prefix.size() || code.substr(0, prefix.size()) != prefix) return 0;
    std::string_view rest = code.substr(prefix.size());
    // Two digits at most, so n stays below 100 and cannot overflow.
    if (rest.size() > 2) return 0;
    int n = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    if (n < first || n > last) return 0;
    return static_cast<WORD>(base + (n - first));
}

WORD fromCode(std::string_view code) {
    for (const Named& n : kByCode)
        if (n.code == code) return n.vk;
    if (WORD vk = numbered(code, "F", 1, 16, VK_F1)) return vk;
    if (WORD vk = numbered(code, "Numpad", 0, 9, VK_NUMPAD0)) return vk;
    if (WORD vk = numbered(code, "Digit", 0, 9, '0')) return vk;
    // The virtual key of a letter is its upper-case ASCII code.
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<WORD>(code[3]);
    return 0;
}

bool isLatinLetter(std::string_view key) {
    if (key.size() != 1) return false;
    char c = key[0];
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// One code point of UTF-8: the browser's name for a key that types a character.
bool isOneCharacter(std::string_view key) {
    if (key.empty() || key.size() > 4) return false;
    auto lead = static_cast<unsigned char>(key[0]);
    // The lead byte tells the sequence's length; a continuation byte gives 0, which no key's size
    // equals here. "End" gives 1 against a size of 3, so named keys fail.
    std::size_t n = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    return n == key.size();
}

bool typesText(std::string_view key, unsigned mods) {
    if (!isOneCharacter(key) && key != "Dead") return false;
    // AltGr goes first because it may be reported together with Ctrl and Alt, which would
    // otherwise suppress the character.
    if (mods & kBrowserAltGraph) return true;
    return !(mods & (kBrowserCtrl | kBrowserAlt | kBrowserMeta));
}

} // namespace

BrowserKey browserKeyOf(std::string_view code, std::string_view key, unsigned mods) {
    BrowserKey out;
    WORD vk = 0;
    if (code.substr(0, 6) == "Numpad") {
        // The numeric pad types digits with Num Lock on and moves the caret without it.
        bool digit = key.size() == 1 && key[0] >= '0' && key[0] <= '9';
        // "Numpad7" with key "7" gives VK_NUMPAD7, with key "Home" VK_HOME, since `key` then
        // equals a `code` name in the table. With "+" nothing is found and the place decides
        // below.
        vk = digit ? numbered(code, "Numpad", 0, 9, VK_NUMPAD0) : fromCode(key);
    }
    // Clearing bit 0x20 makes the letter upper case: 'a' (0x61) becomes 'A' (0x41). Key "a" at
    // place "KeyQ" thus gives 'A', not 'Q'.
    if (!vk && isLatinLetter(key)) vk = static_cast<WORD>(key[0] & ~0x20);
    if (!vk) vk = fromCode(code);
    if (!vk && key == " ") vk = VK_SPACE;
    out.vk = vk;
    if (!vk || !typesText(key, mods)) return out;
    out.typed = key == "Dead" ? std::string() : typeableAnsi(key);
    // A space or a control key is typed by the key itself; a character the set lacks
    // is used up by the host.
    if (out.typed.empty()) out.vk = kProcessedKey;
    return out;
}

} // namespace w16
