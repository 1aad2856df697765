// What a page sends is outside bytes: the message parser, the key mapping and the
// request-target helpers must take anything without reading or writing out of bounds.
#include "backends/web/access_token.h"
#include "backends/web/browser_keys.h"
#include "backends/web/browser_message.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto m = w16::parseBrowserMessage(text)) {
        if (m->kind == w16::BrowserMessage::Kind::Key) {
            w16::BrowserKey k = w16::browserKeyOf(m->code, m->key, m->modifiers);
            // A press types at most the few bytes of one character.
            if (k.typed.size() > 4) std::abort();
        }
    }
    w16::queryValue(text, "t");
    w16::targetPath(text);
    w16::tokenMatches(text, "0123456789abcdef0123456789abcdef");
    return 0;
}
