// Windows-1252 text (the data file's) to and from UTF-8 (the source's).
// The five bytes 1252 leaves undefined map to the C1 controls of the same value, so
// every byte string survives the round trip.
#pragma once

#include <string>

namespace vantdata {

std::string Cp1252ToUtf8(const std::string& text);
// False, with the byte offset of the problem, when text is not UTF-8 of 1252 characters.
bool Utf8ToCp1252(const std::string& text, std::string& out, std::size_t& badOffset);

} // namespace vantdata
