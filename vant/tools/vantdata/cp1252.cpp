/*
 * Converts text between Windows-1252 and UTF-8 one character at a time, by way of its Unicode code
 * point. Bytes outside 0x80..0x9F equal their code points, and the rest go through a table that is
 * searched backwards for the return trip. Going to UTF-8 cannot fail, while the other direction
 * stops at the first character it cannot place.
 */
#include "cp1252.h"

#include <cstdint>

namespace vantdata {

namespace {

// Code points of bytes 0x80..0x9F; the undefined ones keep their own value.
constexpr std::uint16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::uint32_t CodePoint(unsigned char byte) { return byte >= 0x80 && byte < 0xA0 ? kHigh[byte - 0x80] : byte; }

int ByteFor(std::uint32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp) return 0x80 + i;
    return -1;
}

// 0xE9 becomes C3 A9. Three bytes are the longest form needed, because every code point in kHigh
// fits in 16 bits.
void AppendUtf8(std::string& out, std::uint32_t cp) {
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

} // namespace

std::string Cp1252ToUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) AppendUtf8(out, CodePoint(c));
    return out;
}

bool Utf8ToCp1252(const std::string& text, std::string& out, std::size_t& badOffset) {
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::uint32_t cp;
        int length;
        if (c < 0x80) cp = c, length = 1;
        else if ((c & 0xE0) == 0xC0) cp = c & 0x1F, length = 2;
        else if ((c & 0xF0) == 0xE0) cp = c & 0x0F, length = 3;
        else if ((c & 0xF8) == 0xF0) cp = c & 0x07, length = 4;
        else return badOffset = i, false;
        // Tested before the continuation bytes are read, so a character cut off by the end of the
        // text is reported rather than read past.
        if (i + length > text.size()) return badOffset = i, false;
        for (int k = 1; k < length; ++k) {
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            // The offset reported is where the character starts, not the byte that broke it.
            if ((next & 0xC0) != 0x80) return badOffset = i, false;
            cp = (cp << 6) | (next & 0x3F);
        }
        int byte = ByteFor(cp);
        if (byte < 0) return badOffset = i, false;
        out += static_cast<char>(byte);
        i += length;
    }
    return true;
}

} // namespace vantdata
