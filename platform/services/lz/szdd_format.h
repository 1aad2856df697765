// The SZDD compressed-file form.
//
//   offset 0  "SZDD" 0x88 0xF0 0x27 0x33   magic
//          8  'A'                          mode: LZSS as below (the only one defined)
//          9  missing character            last character of the original name, or 0
//         10  expanded length              32-bit little-endian
//         14  data
//
// The data is a sequence of groups: a flag byte, then eight items, one per flag bit from the
// least significant up. A set bit is a literal byte; a clear bit is a two-byte match
// b0 b1: window position b0 | (b1 & 0xF0) << 4, length (b1 & 0x0F) + 3. The 4096-byte
// window starts filled with spaces and the first byte goes to position 4096 - 16.
#pragma once

#include "services/lz/lz_error.h"

#include <array>
#include <cstdint>
#include <span>

namespace w16::szdd {

inline constexpr std::array<std::uint8_t, 8> kMagic = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
inline constexpr std::size_t kHeaderSize = 14;
inline constexpr std::uint8_t kModeA = 'A';
inline constexpr unsigned kWindowSize = 4096;
inline constexpr unsigned kWindowMask = kWindowSize - 1;
inline constexpr unsigned kStartPosition = kWindowSize - 16;
inline constexpr std::uint8_t kFill = ' ';
inline constexpr unsigned kMinMatch = 3;
inline constexpr unsigned kMaxMatch = 18;

struct Header {
    std::uint8_t missingChar = 0;
    std::uint32_t expandedLength = 0;
};

// True when the bytes begin with the full 8-byte magic.
bool hasMagic(std::span<const std::uint8_t> bytes);

// Reads a header from the first bytes of a file that has the magic. Fails with Read when
// fewer than 14 bytes are there, UnknownAlg for a mode other than 'A'.
LzError parseHeader(std::span<const std::uint8_t> bytes, Header& out);

std::array<std::uint8_t, kHeaderSize> makeHeader(const Header& h);

} // namespace w16::szdd
