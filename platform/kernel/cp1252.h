// The platform's 8-bit character set, Windows-1252, and the host's Unicode (UTF-8).
//
// Five bytes of the set (0x81 0x8D 0x8F 0x90 0x9D) stand for no character, and most of
// Unicode has no byte. Each conversion says in its mode what becomes of those:
//   Strict     the conversion fails there;
//   Lossless   the five bytes are the C1 controls of the same value (U+0081 ..) both ways,
//              so any byte string survives a round trip; anything else fails;
//   Replacing  what has no counterpart, and malformed UTF-8, becomes the stated
//              replacement, or is dropped when the replacement is zero.
// The codec depends on nothing, so that build tools link it as well as the platform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace w16 {

enum class Cp1252Mode { Strict, Lossless, Replacing };

// What Replacing puts in place of what has no counterpart; zero drops it.
struct Cp1252Replacement {
    char byte = '?';             // toward the 8-bit set
    char32_t codePoint = 0xFFFD; // toward Unicode
};

// The code point of a byte; nullopt for an unassigned byte unless the mode is Lossless
// (Replacing leaves the replacement to the text conversions and their callers).
std::optional<char32_t> codePointOfCp1252(std::uint8_t byte, Cp1252Mode mode);
// The byte of a code point; nullopt when the set has none in this mode.
std::optional<std::uint8_t> cp1252OfCodePoint(char32_t codePoint, Cp1252Mode mode);

// The length (1 to 4) of the UTF-8 sequence at the front of text, with its code point in
// codePoint; 0 when there is none: empty, cut short, overlong, a surrogate, past U+10FFFF.
std::size_t decodeUtf8(std::string_view text, char32_t& codePoint);
// Appends the UTF-8 form of a code point (a surrogate or a value past U+10FFFF is U+FFFD).
void appendUtf8(std::string& out, char32_t codePoint);

struct Cp1252Conversion {
    std::string text;         // the converted text; empty when the conversion failed
    bool ok = true;           // false: Strict or Lossless met something it cannot convert
    std::size_t failedAt = 0; // then the input offset of that byte or sequence
    std::size_t replaced = 0; // Replacing: how many things were replaced or dropped
};

// UTF-8 to the 8-bit set. In Replacing mode each byte of malformed UTF-8 counts as one thing.
Cp1252Conversion cp1252FromUtf8(std::string_view utf8, Cp1252Mode mode,
                                Cp1252Replacement replacement = {});
// The 8-bit set to UTF-8.
Cp1252Conversion utf8FromCp1252(std::string_view ansi, Cp1252Mode mode,
                                Cp1252Replacement replacement = {});

} // namespace w16
