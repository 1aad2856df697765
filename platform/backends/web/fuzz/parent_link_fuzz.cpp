// The parent's server as a child reads it from its environment ("PORT:TOKEN"): taken
// apart, and when accepted, the announcement built from it names it again.
#include "backends/web/parent_link.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    std::string_view value(reinterpret_cast<const char*>(data), size);
    auto parent = w16::parseParentServer(value);
    if (!parent) return 0;
    if (parent->port == 0) std::abort();
    std::string again = std::to_string(parent->port) + ":" + parent->token;
    auto back = w16::parseParentServer(again);
    if (!back || back->port != parent->port || back->token != parent->token) std::abort();
    w16::childAnnouncement(*parent, 1234, parent->token);
    return 0;
}
