// Program and icon files are outside bytes: the ELF section reader, the icon section's
// directory and the .ICO images it holds must take any input apart safely.
#include "services/shell/elf_sections.h"
#include "services/shell/ico_image.h"
#include "services/shell/icon_section.h"

#include <cstdlib>

namespace {

void decodeAll(std::span<const std::uint8_t> section) {
    auto groups = w16::iconSectionGroups(section);
    if (!groups) return;
    for (auto group : *groups)
        if (auto image = w16::decodeIcoFile(group, 0))
            if (image->pixels.size() != static_cast<std::size_t>(image->width) * image->height)
                std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    w16::ElfSection s = w16::readElfSection(bytes, w16::kIconSectionName, 1 << 20);
    if (s.status == w16::ElfStatus::Found) {
        if (s.bytes.size() > size) std::abort();
        decodeAll(s.bytes);
    }
    decodeAll(bytes); // the section's own format, reached without a valid ELF around it
    return 0;
}
