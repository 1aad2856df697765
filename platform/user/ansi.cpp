/*
 * Converts text between Windows-1252 and UTF-8, one Unicode code point at a time. Both directions
 * share the table for 0x80..0x9F; the other codes have the same number in both sets. The
 * whole-text functions decode a character, map it and append the result.
 */
#include "user/ansi.h"

namespace w16 {

namespace {
// 0x80..0x9F of Windows-1252; 0 marks the five unassigned codes.
constexpr std::uint16_t kHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

// 0 means both the NUL character and "not in the set", so a caller must tell them apart by cp.
// U+2122 stands at index 25 of the table and becomes 0x99.
std::uint8_t ansiFromUnicode(std::uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<std::uint8_t>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] && kHigh[i] == cp) return static_cast<std::uint8_t>(0x80 + i);
    return 0;
}

std::uint32_t unicodeFromAnsi(std::uint8_t ch) {
    if (ch >= 0x80 && ch < 0xA0) return kHigh[ch - 0x80] ? kHigh[ch - 0x80] : 0xFFFD;
    return ch;
}

std::string ansiFromUtf8(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        std::uint32_t cp = 0;
        // The lead byte gives the sequence length; 0 marks a stray continuation byte or an invalid
        // lead.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out += '?';
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits: for C3 A9 the mask is 0x1F, leaving 3, and the next
        // byte makes it 0xE9.
        cp = len == 1 ? b : b & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        // A broken sequence costs only its first byte, so E2 41 becomes '?' and then 'A'.
        i += ok ? len : 1;
        std::uint8_t a = ok ? ansiFromUnicode(cp) : 0;
        out += static_cast<char>(a ? a : (cp == 0 && ok ? 0 : '?'));
    }
    return out;
}

void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string utf8FromAnsi(const std::string& s) {
    std::string out;
    for (char c : s)
        appendUtf8(out, unicodeFromAnsi(static_cast<std::uint8_t>(c)));
    return out;
}

} // namespace w16
