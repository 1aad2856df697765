// The TrueType subsetter on tables cut from any bytes: the first twelve bytes give the
// lengths of head, hhea, maxp, hmtx, loca and glyf, which follow one after the other.
// Whatever they hold, a subset is refused or built, never read out of bounds.
#include "services/commdlg/print/truetype_subset.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 12) return 0;
    static const char* const kTags[] = {"head", "hhea", "maxp", "hmtx", "loca", "glyf"};
    std::map<std::uint32_t, std::string> tables;
    std::size_t at = 12;
    for (int i = 0; i < 6; ++i) {
        std::size_t length = static_cast<std::size_t>(data[2 * i] << 8 | data[2 * i + 1]);
        length = std::min(length, size - at);
        const char* t = kTags[i];
        tables[w16::sfntTag({t[0], t[1], t[2], t[3], 0})] =
            std::string(reinterpret_cast<const char*>(data) + at, length);
        at += length;
    }
    auto result = w16::subsetTrueType(
        [&](std::uint32_t tag) -> std::optional<std::string> {
            auto it = tables.find(tag);
            if (it == tables.end()) return std::nullopt;
            return it->second;
        },
        {0, 1, 2, 3, 5, 8});
    if (result && result->size() < 12) std::abort();
    return 0;
}
