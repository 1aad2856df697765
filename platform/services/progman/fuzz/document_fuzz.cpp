// An item's command and the document associations of WIN.INI, both from outside: the
// first line is the command, the rest is WIN.INI. The command WinExec would get is built.
#include "services/progman/item_start.h"
#include <w16testing/harness.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 16384) return 0;
    w16testing::ScratchInstance instance;
    std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t newline = text.find('\n');
    std::string command = text.substr(0, newline);
    std::string winIni = newline == std::string::npos ? std::string() : text.substr(newline + 1);
    std::ofstream(instance.driveC() + "/WINDOWS/WIN.INI", std::ios::binary | std::ios::trunc)
        << winIni;
    std::string resolved = w16::progman::resolveDocument(command);
    (void)resolved;
    return 0;
}
