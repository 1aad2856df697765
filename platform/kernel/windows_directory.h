// The Windows directory C:\WINDOWS and its SYSTEM directory, made on first use, and the
// running program's own file.
#pragma once

#include <optional>
#include <string>

namespace w16 {

constexpr const char* kWindowsDirectory = "C:\\WINDOWS";
constexpr const char* kSystemDirectory = "C:\\WINDOWS\\SYSTEM";

// The host directory behind C:\WINDOWS (or C:\WINDOWS\SYSTEM), created when missing;
// nullopt when it cannot be made.
std::optional<std::string> windowsDirectoryHost();
std::optional<std::string> systemDirectoryHost();

// The host path of the running program and its directory.
std::string runningProgramPath();
std::string runningProgramDirectory();

} // namespace w16
