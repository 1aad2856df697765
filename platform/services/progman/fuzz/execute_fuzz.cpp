// Execute strings from any DDE client: the parser must refuse or accept any bytes without
// reading out of bounds, and what it accepts stays within its bounds.
#include "services/progman/exec_command.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace w16::progman;
    auto parsed = parseExecuteString({reinterpret_cast<const char*>(data), size});
    if (!parsed) return 0;
    if (parsed->empty() || parsed->size() > kMaxCommands) std::abort();
    for (const ExecCommand& c : *parsed) {
        if (c.args.size() > 9) std::abort();
        for (const std::string& a : c.args)
            if (a.size() > kMaxArgLength) std::abort();
    }
    return 0;
}
