/*
 * Turns UTF-8 into bytes of the 8-bit set in one pass: decode() reads a code point and says how
 * far to move on, and TypeableAnsi() maps it and appends the result.
 */
#include "automation/typed_text.h"

#include "user/ansi.h"

#include <cstdint>

namespace w16 {
namespace {

// The code point at the front of s and its length; 0 length for a malformed sequence.
std::uint32_t decode(std::string_view s, std::size_t& length) {
    auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char lead = b(0);
    length = 1;
    if (lead < 0x80) return lead;
    std::size_t n = lead >= 0xF0 && lead < 0xF5   ? 4
                    : lead >= 0xE0                ? 3
                    : lead >= 0xC2 && lead < 0xE0 ? 2
                                                  : 0;
    if (n == 0 || n > s.size()) return 0;
    // For C3 A9, n is 2 and the mask 0x1F, leaving 3; the next byte makes it (3 << 6) | 0x29 =
    // 0xE9.
    std::uint32_t cp = lead & (0x7F >> n);
    for (std::size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    static constexpr std::uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) return 0;
    // Set just on success: after a malformed sequence one byte is skipped and decoding resumes at
    // the next.
    length = n;
    return cp;
}

} // namespace

std::string TypeableAnsi(std::string_view utf8) {
    std::string out;
    while (!utf8.empty()) {
        std::size_t length = 1;
        std::uint32_t cp = decode(utf8, length);
        utf8.remove_prefix(length);
        if (cp == 0) continue;
        if (std::uint8_t ch = ansiFromUnicode(cp)) out += static_cast<char>(ch);
    }
    return out;
}

} // namespace w16
