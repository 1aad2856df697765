// Program files whose icons are looked for: the section reader, reading in pieces at the
// offsets the file's own headers give, stays inside the file and agrees with the reader
// over the bytes in memory.
#include "services/shell/elf_sections.h"
#include "services/shell/icon_section.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace w16;
    auto readAt = [&](std::uint64_t offset, std::span<std::uint8_t> out) {
        if (offset > size || out.size() > size - offset) return false;
        if (!out.empty()) std::memcpy(out.data(), data + offset, out.size());
        return true;
    };
    for (std::size_t limit : {std::size_t{64}, std::size_t{1} << 20}) {
        ElfSection streamed = readElfSection(size, readAt, kIconSectionName, limit);
        ElfSection whole = readElfSection(std::span(data, size), kIconSectionName, limit);
        if (streamed.status != whole.status || streamed.bytes != whole.bytes) std::abort();
        if (streamed.bytes.size() > limit) std::abort();
    }
    return 0;
}
