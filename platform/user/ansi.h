// The 8-bit Windows-1252 character set of the platform and the host's Unicode.
#pragma once

#include <cstdint>
#include <string>

namespace w16 {

// The ANSI code of a Unicode code point, or 0 when the set has no such character.
std::uint8_t ansiFromUnicode(std::uint32_t codepoint);
std::uint32_t unicodeFromAnsi(std::uint8_t ch);
// Appends the UTF-8 form of a code point of the Basic Multilingual Plane.
void appendUtf8(std::string& out, std::uint32_t codepoint);
// Whole texts; characters outside the set become '?'.
std::string ansiFromUtf8(const std::string& utf8);
std::string utf8FromAnsi(const std::string& ansi);

} // namespace w16
