// The icon section rc writes into a module ("w16_icons"): the four bytes "W16I", DWORD
// count, per icon group a DWORD offset and DWORD length from the section's start, then
// each group as a complete .ICO file image.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace w16 {

inline constexpr char kIconSectionName[] = "w16_icons";

// The .ICO images of the section in resource order; nullopt when it is malformed.
std::optional<std::vector<std::span<const std::uint8_t>>>
iconSectionGroups(std::span<const std::uint8_t> section);

} // namespace w16
