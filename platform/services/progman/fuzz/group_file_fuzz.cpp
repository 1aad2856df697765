// Group files as found on disk: the reader takes any bytes; a group it returns formats and
// reads back to the same items.
#include "services/progman/group_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace w16::progman;
    auto group = parseGroupFile({reinterpret_cast<const char*>(data), size});
    if (!group) return 0;
    if (group->items.size() > kMaxItemsPerGroup || group->name.size() > 255) std::abort();
    auto again = parseGroupFile(formatGroupFile(*group));
    if (!again || again->items.size() != group->items.size()) std::abort();
    for (std::size_t i = 0; i < group->items.size(); ++i)
        if (again->items[i].command != group->items[i].command ||
            again->items[i].name != group->items[i].name)
            std::abort();
    return 0;
}
