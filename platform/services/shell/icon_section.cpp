/*
 * Splits an icon section into one span per group, refusing the whole section if its tag, count or
 * any range is wrong.
 */
#include "services/shell/icon_section.h"

#include <cstring>

namespace w16 {

namespace {

constexpr std::size_t kHead = 8, kEntry = 8;

std::uint32_t rd32(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

} // namespace

std::optional<std::vector<std::span<const std::uint8_t>>>
iconSectionGroups(std::span<const std::uint8_t> section) {
    if (section.size() < kHead || std::memcmp(section.data(), "W16I", 4) != 0) return std::nullopt;
    std::size_t count = rd32(section, 4);
    // Dividing bounds the count before it sizes the reserve or the entry reads: 27 bytes leave
    // room for two entries.
    if (count > (section.size() - kHead) / kEntry) return std::nullopt;
    std::vector<std::span<const std::uint8_t>> groups;
    groups.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::size_t offset = rd32(section, kHead + i * kEntry);
        std::size_t length = rd32(section, kHead + i * kEntry + 4);
        if (offset > section.size() || length > section.size() - offset) return std::nullopt;
        // The spans point into the caller's bytes, which must outlive them.
        groups.push_back(section.subspan(offset, length));
    }
    return groups;
}

} // namespace w16
