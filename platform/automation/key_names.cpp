// Key names of the `key` command: virtual-key names, single letters and digits, and the
// modifier prefixes.
#include "automation/command.h"

#include <w16/vkeys.h>

#include <array>
#include <cctype>
#include <string>

namespace w16 {
namespace {

struct NamedKey {
    const char* name;
    WORD vk;
};

// Names are in capitals because they are compared with text that upper() has converted.
constexpr std::array kNamedKeys{
    NamedKey{"TAB", VK_TAB},       NamedKey{"RETURN", VK_RETURN}, NamedKey{"ENTER", VK_RETURN},
    NamedKey{"ESCAPE", VK_ESCAPE}, NamedKey{"BACK", VK_BACK},     NamedKey{"DELETE", VK_DELETE},
    NamedKey{"INSERT", VK_INSERT}, NamedKey{"SPACE", VK_SPACE},   NamedKey{"LEFT", VK_LEFT},
    NamedKey{"RIGHT", VK_RIGHT},   NamedKey{"UP", VK_UP},         NamedKey{"DOWN", VK_DOWN},
    NamedKey{"HOME", VK_HOME},     NamedKey{"END", VK_END},       NamedKey{"PRIOR", VK_PRIOR},
    NamedKey{"NEXT", VK_NEXT},     NamedKey{"SHIFT", VK_SHIFT},   NamedKey{"CONTROL", VK_CONTROL},
    NamedKey{"MENU", VK_MENU},
};

std::string upper(std::string_view s) {
    std::string out(s);
    // The cast matters: toupper is undefined for negative values other than EOF, which a plain
    // char may hold.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool keyFromName(const std::string& name, WORD& vk) {
    // Tested before the function keys, so "F" alone is the letter.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        vk = static_cast<WORD>(name[0]); // letters and digits are their own codes
        return true;
    }
    // For "F12", n goes from 1 to 12 and the code is VK_F1 + 11. "F0", "F01" and "F13" are
    // refused.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        for (std::size_t i = 1; i < name.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(name[i]))) return false;
            n = n * 10 + (name[i] - '0');
        }
        if (n < 1 || n > 12 || name[1] == '0') return false;
        vk = static_cast<WORD>(VK_F1 + n - 1);
        return true;
    }
    for (const NamedKey& k : kNamedKeys)
        if (name == k.name) {
            vk = k.vk;
            return true;
        }
    return false;
}

} // namespace

// Strips one prefix per round: "Ctrl+Shift+F4" leaves "SHIFT+F4", then "F4", with both modifier
// bits set. The result is written only on success, so a failed call leaves the caller's chord as
// it was.
bool parseKeyChord(std::string_view text, KeyChord& out) {
    std::string rest = upper(text);
    KeyChord chord;
    for (;;) {
        std::size_t plus = rest.find('+');
        // A plus at the very end is no separator: "ctrl+" stays whole and then fails as a key
        // name.
        if (plus == std::string::npos || plus + 1 == rest.size()) break;
        std::string prefix = rest.substr(0, plus);
        unsigned bit = prefix == "CTRL"    ? kCtrl
                       : prefix == "SHIFT" ? kShift
                       : prefix == "ALT"   ? kAlt
                                           : 0u;
        // An unknown prefix or a repeated one, as in "ctrl+ctrl+a", makes the whole chord invalid.
        if (!bit || (chord.modifiers & bit)) return false;
        chord.modifiers |= bit;
        rest.erase(0, plus + 1);
    }
    if (!keyFromName(rest, chord.vk)) return false;
    out = chord;
    return true;
}

} // namespace w16
