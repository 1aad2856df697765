// Feeds arbitrary bytes to the profile reader, then queries and edits the result.
#include "kernel/profile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    w16::Profile profile = w16::Profile::Parse(bytes);
    std::size_t total = 0;
    for (std::string_view section : profile.sections()) {
        for (std::string_view key : profile.keys(section)) {
            auto value = profile.value(section, key);
            if (!value) __builtin_trap(); // a listed key must be found
            total += value->size();
        }
    }
    // Edits must keep the file readable and their own result visible.
    w16::Profile edited = profile;
    edited.set("Fuzz", "Key", "Value");
    w16::Profile reread = w16::Profile::Parse(edited.text());
    auto value = reread.value("fuzz", "KEY");
    if (!value || *value != "Value") __builtin_trap();
    reread.removeSection("FUZZ");
    if (reread.value("Fuzz", "Key")) __builtin_trap();
    return total > size ? 1 : 0;
}
