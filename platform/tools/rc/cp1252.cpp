/*
 * Converts UTF-8 text to Windows-1252 one character at a time, stopping at the first that is
 * malformed or has no byte in the set. Utf8ToCp1252 takes a code point from decode and its byte
 * from CodePointToCp1252. The length decode returns moves the loop forward, so 0 must end it.
 */
#include "cp1252.h"

#include <array>
#include <cstdio>

namespace w16::rc {

namespace {

// Code points of bytes 0x80..0x9F; 0 where the set leaves the byte unassigned.
constexpr std::array<std::uint16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Decodes one UTF-8 sequence at s[i]; returns its length, 0 when malformed.
std::size_t decode(std::string_view s, std::size_t i, std::uint32_t& cp) {
    auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(s[i + k]); };
    std::uint8_t c = b(0);
    std::size_t len = c < 0x80         ? 1
                      : (c >> 5) == 6  ? 2
                      : (c >> 4) == 14 ? 3
                      : (c >> 3) == 30 ? 4
                                       : 0;
    // Tested before any continuation byte is read, so a sequence cut short by the end of the text
    // is refused.
    if (len == 0 || i + len > s.size()) return 0;
    cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(k) & 0x3F);
    }
    // Smallest code point for each length; C0 80 decodes to 0, below 0x80, and is refused as
    // overlong.
    static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

} // namespace

std::optional<std::uint8_t> CodePointToCp1252(std::uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<std::uint8_t>(cp);
    // The index is the offset from 0x80: 0x20AC at index 0 gives byte 0x80, while code point 0x81
    // matches nothing.
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == cp)
            return static_cast<std::uint8_t>(0x80 + i);
    return std::nullopt;
}

Cp1252Result Utf8ToCp1252(std::string_view utf8) {
    Cp1252Result out;
    out.text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        std::uint32_t cp = 0;
        std::size_t len = decode(utf8, i, cp);
        if (len == 0) {
            out.error = "malformed UTF-8 in text";
            out.text.clear();
            return out;
        }
        std::optional<std::uint8_t> byte = CodePointToCp1252(cp);
        if (!byte) {
            char buf[80];
            std::snprintf(buf, sizeof buf, "character U+%04X is not in the Windows-1252 set",
                          static_cast<unsigned>(cp));
            out.error = buf;
            out.text.clear();
            return out;
        }
        out.text.push_back(static_cast<char>(*byte));
        i += len;
    }
    return out;
}

} // namespace w16::rc
