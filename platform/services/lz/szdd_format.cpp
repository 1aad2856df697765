/*
 * Recognises, reads and builds the SZDD header: magic, mode at byte 8, missing character at 9,
 * expanded length at 10 to 13. parseHeader does not check the magic, so hasMagic must be asked
 * first.
 */
#include "services/lz/szdd_format.h"

#include <algorithm>

namespace w16::szdd {

bool hasMagic(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= kMagic.size() && std::equal(kMagic.begin(), kMagic.end(), bytes.begin());
}

LzError parseHeader(std::span<const std::uint8_t> bytes, Header& out) {
    if (bytes.size() < kHeaderSize) return LzError::Read;
    // On either failure out stays untouched.
    if (bytes[8] != kModeA) return LzError::UnknownAlg;
    out.missingChar = bytes[9];
    // Least significant byte first: A0 86 01 00 gives 100000.
    out.expandedLength =
        static_cast<std::uint32_t>(bytes[10]) | static_cast<std::uint32_t>(bytes[11]) << 8 |
        static_cast<std::uint32_t>(bytes[12]) << 16 | static_cast<std::uint32_t>(bytes[13]) << 24;
    return LzError::None;
}

std::array<std::uint8_t, kHeaderSize> makeHeader(const Header& h) {
    std::array<std::uint8_t, kHeaderSize> out{};
    std::copy(kMagic.begin(), kMagic.end(), out.begin());
    out[8] = kModeA;
    out[9] = h.missingChar;
    for (int i = 0; i < 4; ++i)
        out[10 + i] = static_cast<std::uint8_t>(h.expandedLength >> (8 * i));
    return out;
}

} // namespace w16::szdd
