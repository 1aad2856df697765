// The module's icons as .ICO file images in an ELF section of their own ("w16_icons"), so
// a shell can show a program's icon by reading its file, without loading or running it.
//
// Layout (little-endian): the four bytes "W16I", DWORD count, then per icon group in
// resource order a DWORD offset and a DWORD length (from the start of the section), then
// the .ICO images: WORD 0, WORD 1, WORD n, n 16-byte entries (the group's 12-byte entry
// head and the DWORD offset of the image in this .ICO), the RT_ICON images.
#pragma once

#include "compiler.h"

#include <cstdint>
#include <vector>

namespace w16::rc {

// The section's bytes for the icon groups among the resources; empty when there are none.
std::vector<std::uint8_t> iconSection(const std::vector<CompiledResource>& resources);

} // namespace w16::rc
