// Browser keyboard events as the platform's virtual keys and 8-bit text.
#pragma once

#include <w16/types.h>

#include <string>
#include <string_view>

namespace w16 {

// Modifier bits the page sends with each key.
enum BrowserModifier : unsigned {
    kBrowserShift = 1,
    kBrowserCtrl = 2,
    kBrowserAlt = 4,
    kBrowserMeta = 8,
    kBrowserAltGraph = 16,
};

// A key the host's input method used up (a dead key, a character the set lacks).
constexpr WORD kProcessedKey = 0xE5;

struct BrowserKey {
    WORD vk = 0;       // 0: a key the platform has no code for
    std::string typed; // the 8-bit text the press types (empty: none, or derived from vk)
};

// The virtual key of a browser key: `code` names its place on the keyboard, `key` what
// the layout makes of it. Letters follow the layout, the rest the place, as a PC keyboard
// reports them. A press that would type a character the 8-bit set lacks, or a dead key,
// becomes kProcessedKey with no text.
BrowserKey browserKeyOf(std::string_view code, std::string_view key, unsigned modifiers);

} // namespace w16
