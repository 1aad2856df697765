/*
 * Converts line ends in one pass each way, looking one character ahead or back to treat CR LF as a
 * pair.
 */
#include "backends/sdl/host_text.h"

namespace w16 {

std::string hostLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            // Skips the LF of a pair: "a\r\nb" gives "a\nb", not two line ends.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string platformLineEnds(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An LF at the very start has nothing before it and gets its CR too.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

} // namespace w16
