// Command lines from outside (Program Manager items, WinExec callers): split into words,
// where joining the words back and splitting again gives the same words.
#include "kernel/command_line.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 8192) return 0;
    std::string_view line(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> words = w16::splitCommandLine(line);
    std::string joined;
    bool plain = true;
    for (const std::string& w : words) {
        plain = plain && !w.empty() && w.find_first_of(" \t\r\n\"") == std::string::npos;
        joined += w + " ";
    }
    if (plain && w16::splitCommandLine(joined) != words) std::abort();
    return 0;
}
