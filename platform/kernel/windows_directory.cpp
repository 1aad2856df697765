/*
 * Maps the Windows and SYSTEM directories to host directories, making them when missing, and finds
 * the running program's file through /proc.
 */
#include "kernel/windows_directory.h"

#include "kernel/dos_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace w16 {

namespace {

std::optional<std::string> ensureDirectory(const char* dosPath) {
    std::optional<std::string> host = resolveDosPath(dosPath);
    if (!host) return std::nullopt;
    struct stat st;
    // Something other than a directory under that name counts as failure and is left alone.
    if (::stat(host->c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? host : std::nullopt;
    if (::mkdir(host->c_str(), 0777) != 0) return std::nullopt;
    return host;
}

} // namespace

std::optional<std::string> windowsDirectoryHost() {
    return ensureDirectory(kWindowsDirectory);
}

std::optional<std::string> systemDirectoryHost() {
    // mkdir makes one level only, so the parent must exist before SYSTEM.
    if (!windowsDirectoryHost()) return std::nullopt;
    return ensureDirectory(kSystemDirectory);
}

std::string runningProgramPath() {
    char buffer[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    return std::string(buffer, static_cast<std::size_t>(n));
}

std::string runningProgramDirectory() {
    std::string path = runningProgramPath();
    std::size_t slash = path.rfind('/');
    // A program directly under the root keeps the slash: "/prog" gives "/", while "/bin/prog"
    // gives "/bin".
    return slash == std::string::npos ? std::string() : path.substr(0, slash == 0 ? 1 : slash);
}

} // namespace w16
