/*
 * Converts between Windows-1252 and UTF-8 through single code points. One table covers the bytes
 * 0x80 to 0x9F, read by index toward Unicode and searched by value toward the 8-bit set; other
 * bytes equal their code points. The two text conversions walk their input, call the
 * single-character functions, and let the mode decide whether a character without a counterpart
 * ends the conversion or is replaced and counted.
 */
#include "kernel/cp1252.h"

#include <array>

namespace w16 {

namespace {

// The code points of bytes 0x80..0x9F, the only ones that differ from their own value;
// 0 marks the five bytes the set leaves unassigned.
constexpr std::array<char16_t, 32> kHighBytes = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool isHighByte(char32_t value) {
    return value >= 0x80 && value < 0xA0;
}

bool isUnassigned(char32_t value) {
    return isHighByte(value) && kHighBytes[value - 0x80] == 0;
}

Cp1252Conversion failure(std::size_t offset) {
    Cp1252Conversion result;
    result.ok = false;
    result.failedAt = offset;
    return result;
}

} // namespace

std::optional<char32_t> codePointOfCp1252(std::uint8_t byte, Cp1252Mode mode) {
    if (!isHighByte(byte)) return byte;
    // A zero entry is an unassigned byte and falls through to the mode check.
    if (char16_t cp = kHighBytes[byte - 0x80]) return cp;
    if (mode == Cp1252Mode::Lossless) return byte;
    return std::nullopt;
}

std::optional<std::uint8_t> cp1252OfCodePoint(char32_t codePoint, Cp1252Mode mode) {
    // Code points U+0080 to U+009F cannot pass straight through, since their byte values mean
    // other characters: byte 0x80 is U+20AC.
    if (codePoint > 0xFF || isHighByte(codePoint)) {
        for (std::size_t i = 0; i < kHighBytes.size(); ++i)
            if (kHighBytes[i] != 0 && kHighBytes[i] == codePoint)
                return static_cast<std::uint8_t>(0x80 + i);
        // U+0081 may become byte 0x81, which is unassigned, but U+0080 still fails, because its
        // byte is taken and the round trip would be ambiguous.
        if (mode == Cp1252Mode::Lossless && isUnassigned(codePoint))
            return static_cast<std::uint8_t>(codePoint);
        return std::nullopt;
    }
    return static_cast<std::uint8_t>(codePoint);
}

std::size_t decodeUtf8(std::string_view text, char32_t& codePoint) {
    if (text.empty()) return 0;
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    std::uint8_t lead = byte(0);
    std::size_t length = lead < 0x80             ? 1
                         : (lead & 0xE0) == 0xC0 ? 2
                         : (lead & 0xF0) == 0xE0 ? 3
                         : (lead & 0xF8) == 0xF0 ? 4
                                                 : 0;
    if (length == 0 || length > text.size()) return 0;
    // The shift leaves the lead byte's payload: masks 0x1F, 0x0F and 0x07 for lengths 2, 3 and 4.
    // For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC.
    char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    // The smallest code point each length may carry, indexed by length. C0 80 decodes to 0, below
    // 0x80, and is refused as overlong.
    static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    codePoint = cp;
    return length;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
        return;
    }
    // U+20AC needs two continuation bytes: the lead is 0xE0 | 0x2 = 0xE2, then the lower bits
    // follow six at a time as 0x82 and 0xAC.
    int continuations = cp < 0x800 ? 1 : cp < 0x10000 ? 2 : 3;
    static constexpr std::uint8_t kLeadMark[] = {0, 0xC0, 0xE0, 0xF0};
    out += static_cast<char>(kLeadMark[continuations] | (cp >> (6 * continuations)));
    for (int k = continuations - 1; k >= 0; --k)
        out += static_cast<char>(0x80 | ((cp >> (6 * k)) & 0x3F));
}

Cp1252Conversion cp1252FromUtf8(std::string_view utf8, Cp1252Mode mode,
                                Cp1252Replacement replacement) {
    Cp1252Conversion result;
    result.text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        std::size_t length = decodeUtf8(utf8.substr(i), cp);
        std::optional<std::uint8_t> byte;
        if (length > 0) byte = cp1252OfCodePoint(cp, mode);
        if (byte) {
            result.text += static_cast<char>(*byte);
        } else if (mode != Cp1252Mode::Replacing) {
            // The failure is a fresh result, so text converted so far is not handed out.
            return failure(i);
        } else {
            ++result.replaced;
            if (replacement.byte != 0) result.text += replacement.byte;
        }
        // A valid sequence is skipped whole, so a three-byte character without a counterpart gives
        // one replacement. Malformed input advances by one byte, which lets the next valid
        // character be found and keeps the loop moving.
        i += length > 0 ? length : 1;
    }
    return result;
}

Cp1252Conversion utf8FromCp1252(std::string_view ansi, Cp1252Mode mode,
                                Cp1252Replacement replacement) {
    Cp1252Conversion result;
    result.text.reserve(ansi.size());
    for (std::size_t i = 0; i < ansi.size(); ++i) {
        std::optional<char32_t> cp = codePointOfCp1252(static_cast<std::uint8_t>(ansi[i]), mode);
        if (cp) {
            appendUtf8(result.text, *cp);
        } else if (mode != Cp1252Mode::Replacing) {
            return failure(i);
        } else {
            ++result.replaced;
            if (replacement.codePoint != 0) appendUtf8(result.text, replacement.codePoint);
        }
    }
    return result;
}

} // namespace w16
