// UTF-8 text to the platform's 8-bit character set, Windows-1252.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace w16::rc {

// The 1252 byte of a Unicode code point, nullopt when the set has no such character.
std::optional<std::uint8_t> CodePointToCp1252(std::uint32_t codePoint);

struct Cp1252Result {
    std::string text;  // valid when error is empty
    std::string error; // what went wrong, for a diagnostic
};

// Converts UTF-8 text; malformed UTF-8 and characters outside 1252 are errors.
Cp1252Result Utf8ToCp1252(std::string_view utf8);

} // namespace w16::rc
