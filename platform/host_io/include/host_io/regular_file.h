// Opening a host file only when it is a regular file. The open itself never waits: a FIFO
// or a device under a data file's name would otherwise block the program at open() or at
// the first read, so the file is opened non-blocking, checked with fstat, and only then
// switched back to ordinary blocking reads and writes.
#pragma once

#include "host_io/unique_fd.h"

#include <cstddef>
#include <optional>
#include <string>

namespace w16::host {

// errno value of an open refused because the path names a directory, FIFO, socket or device.
constexpr int kNotRegularFile = -1;

struct OpenedFile {
    UniqueFd fd;
    int error = 0; // errno of the failure, or kNotRegularFile
    explicit operator bool() const { return static_cast<bool>(fd); }
};

// open(path, flags | O_CLOEXEC, mode), refused unless the result is a regular file.
OpenedFile openRegularFile(const std::string& path, int flags, unsigned mode = 0);

// The reason of a failed open, as the tools print it.
std::string openErrorText(int error);

// The whole content of a regular file, at most maxBytes of it; nullopt with the reason.
std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxBytes,
                                           std::string* why = nullptr);

} // namespace w16::host
