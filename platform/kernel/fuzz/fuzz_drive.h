// A throw-away drive C shared by the inputs of one fuzz run (made at the first input,
// removed at exit), with the Windows directory on it; each input runs on a fresh instance.
#pragma once

#include "kernel/instance.h"
#include "kernel/settings.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace w16::fuzz {

inline const std::string& fuzzDriveRoot() {
    static const struct TempDrive {
        std::string path;
        TempDrive() {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "w16-fuzz-XXXXXX").string();
            path = ::mkdtemp(pattern.data()) ? pattern : std::string("/tmp");
        }
        ~TempDrive() {
            std::error_code ec;
            if (path != "/tmp") std::filesystem::remove_all(path, ec);
        }
    } drive;
    return drive.path;
}

// Points the current instance at the fuzz drive.
inline void useFuzzDrive() {
    Settings settings = Settings::fromEnvironment();
    settings.driveC = fuzzDriveRoot();
    overrideSettings(settings);
    std::error_code ec;
    std::filesystem::create_directories(fuzzDriveRoot() + "/WINDOWS", ec);
}

} // namespace w16::fuzz
