// The profile calls on an arbitrary file: reads with small buffers never write past them.
#include "kernel/instance.h"
#include "kernel/settings.h"
#include <w16/kernel.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One drive C for the whole run, removed at exit.
    static const struct TempDrive {
        std::string path;
        TempDrive() {
            std::string pattern = (std::filesystem::temp_directory_path() / "w16-fuzz-XXXXXX").string();
            // mkdtemp replaces the X characters in pattern itself, so on success pattern holds the
            // directory's name. The fallback /tmp is shared, so the destructor leaves it alone.
            path = ::mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
        }
        ~TempDrive() {
            std::error_code ec;
            if (path != "/tmp") std::filesystem::remove_all(path, ec);
        }
    } drive;
    const std::string& root = drive.path;
    // Each input gets its own instance, so state kept in one does not carry over to the next.
    w16::Instance instance;
    w16::Settings settings = w16::Settings::FromEnvironment();
    settings.driveC = root;
    w16::OverrideSettings(settings);
    std::filesystem::create_directories(root + "/WINDOWS");
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the calls below read it.
    std::ofstream(root + "/WINDOWS/F.INI", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // The first bytes also name the section asked for.
    std::size_t nameLength = size > 1 ? std::min<std::size_t>(data[0] % 8, size - 1) : 0;
    // With 3 bytes of input and data[0] at 13, 13 % 8 = 5 is capped at 2 and the section is
    // data[1..2].
    std::string section = nameLength ? std::string(reinterpret_cast<const char*>(data) + 1, nameLength) : "A";
    for (int n : {1, 2, 3, 17}) {
        // A heap block of exactly n bytes lets a memory checker notice a write even one byte past
        // the end.
        char* buffer = static_cast<char*>(std::malloc(static_cast<std::size_t>(n)));
        GetPrivateProfileString(nullptr, nullptr, "", buffer, n, "F.INI");
        GetPrivateProfileString(section.c_str(), nullptr, "", buffer, n, "F.INI");
        GetPrivateProfileString(section.c_str(), "k", "default", buffer, n, "F.INI");
        std::free(buffer);
    }
    GetPrivateProfileInt(section.c_str(), "k", 0, "F.INI");
    return 0;
}
