// The installation folder setup recorded in its profile, as read back to uninstall:
// whatever the file holds, the check of whether setup may empty that folder stays in its
// buffers, and a drive root or the Windows directory is never taken.
#include "setup.h"

#include <w16/kernel.h>
#include <w16testing/harness.h>

#include <strings.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= 512) return 0; // what the uninstall reads of the profile value
    w16testing::ScratchInstance instance;
    const std::string& root = instance.driveC();
    std::error_code ec;
    std::filesystem::create_directories(root + "/VANT/SUB", ec);
    std::string value(reinterpret_cast<const char*>(data), size);
    value = value.substr(0, value.find('\0')); // a profile value ends at its first zero
    BOOL exists = FALSE;
    if (!setup::IsRemovableDir(value.c_str(), &exists)) return 0;
    char full[600];
    if (!_fullpath(full, value.c_str(), sizeof full)) std::abort();
    std::string folder(full);
    while (folder.size() > 3 && folder.back() == '\\')
        folder.pop_back();
    if (folder.size() <= 3) std::abort();
    char windows[600];
    GetWindowsDirectory(windows, sizeof windows);
    if (::strcasecmp(folder.c_str(), windows) == 0) std::abort();
    return 0;
}
