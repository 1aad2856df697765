// DOS paths from outside (command lines, profiles, dialogs): parsed, made full and resolved
// to host files through the file calls, from a current directory the input also chooses.
#include <w16testing/harness.h>

#include <w16/kernel.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    w16testing::ScratchInstance instance;
    std::error_code ec;
    std::filesystem::create_directories(instance.driveC() + "/DATA/SUB", ec);
    // Up to the first newline: the directory to change to; the rest: the path.
    std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t newline = text.find('\n');
    std::string path = text;
    if (newline != std::string::npos) {
        _chdir(text.substr(0, newline).c_str());
        path = text.substr(newline + 1);
    }
    char full[160];
    for (int room : {1, 4, 16, 80, static_cast<int>(sizeof full)}) {
        char* got = _fullpath(full, path.c_str(), room);
        if (got && std::strlen(got) >= static_cast<std::size_t>(room)) std::abort();
    }
    OFSTRUCT of{};
    if (OpenFile(path.c_str(), &of, OF_PARSE) != HFILE_ERROR &&
        strnlen(of.szPathName, sizeof of.szPathName) == sizeof of.szPathName)
        std::abort();
    HFILE f = OpenFile(path.c_str(), &of, OF_EXIST);
    (void)f;
    unsigned attributes = 0;
    _dos_getfileattr(path.c_str(), &attributes);
    return 0;
}
