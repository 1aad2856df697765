// The profile calls on an arbitrary file: reads with small buffers never write past them.
#include <w16/kernel.h>
#include <w16testing/harness.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    w16testing::ScratchInstance instance;
    const std::string& root = instance.driveC();
    std::ofstream(root + "/WINDOWS/F.INI", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // The first bytes also name the section asked for.
    std::size_t nameLength = size > 1 ? std::min<std::size_t>(data[0] % 8, size - 1) : 0;
    std::string section =
        nameLength ? std::string(reinterpret_cast<const char*>(data) + 1, nameLength) : "A";
    for (int n : {1, 2, 3, 17}) {
        char* buffer = static_cast<char*>(std::malloc(static_cast<std::size_t>(n)));
        GetPrivateProfileString(nullptr, nullptr, "", buffer, n, "F.INI");
        GetPrivateProfileString(section.c_str(), nullptr, "", buffer, n, "F.INI");
        GetPrivateProfileString(section.c_str(), "k", "default", buffer, n, "F.INI");
        std::free(buffer);
    }
    GetPrivateProfileInt(section.c_str(), "k", 0, "F.INI");
    return 0;
}
