#include "host_io/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace w16::host {

OpenedFile openRegularFile(const std::string& path, int flags, unsigned mode) {
    OpenedFile out;
    UniqueFd fd(::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, static_cast<mode_t>(mode)));
    if (!fd) {
        // A FIFO opened for writing with no reader answers ENXIO at once: not a file either.
        out.error = errno == ENXIO || errno == EISDIR ? kNotRegularFile : errno;
        return out;
    }
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) {
        out.error = errno;
        return out;
    }
    if (!S_ISREG(st.st_mode)) {
        out.error = kNotRegularFile;
        return out;
    }
    // F_SETFL sets only the status flags (O_APPEND, O_NONBLOCK and the like) and ignores the
    // access mode and creation flags, so the caller's own flags are the ones to set back.
    if (::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        out.error = errno;
        return out;
    }
    out.fd = std::move(fd);
    return out;
}

std::string openErrorText(int error) {
    return error == kNotRegularFile ? "not a regular file" : std::strerror(error);
}

std::optional<std::string> readRegularFile(const std::string& path, std::size_t maxBytes,
                                           std::string* why) {
    OpenedFile file = openRegularFile(path, O_RDONLY);
    if (!file) {
        if (why) *why = openErrorText(file.error);
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    while (bytes.size() < maxBytes) {
        std::size_t want = std::min(sizeof buffer, maxBytes - bytes.size());
        ssize_t n = ::read(file.fd.get(), buffer, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (why) *why = std::strerror(errno);
            return std::nullopt;
        }
        if (n == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

} // namespace w16::host
