/*
 * Moves bytes between host descriptors and the LZ code, and lets an output take its final name
 * only when it is complete. FdSource and FdSink borrow their descriptors, while InputFile and
 * AtomicOutput own and close theirs, so the owners must outlive the adapters. After the last write
 * the caller runs commit(); an AtomicOutput destroyed without it deletes its temporary file.
 */
#include "host_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace w16::lztool {

std::ptrdiff_t FdSource::read(std::span<std::uint8_t> buf) {
    for (;;) {
        ssize_t n = ::read(m_fd, buf.data(), buf.size());
        if (n >= 0) return n;
        // Only an interrupted read is retried; a count of 0 goes back to the caller as end of
        // file.
        if (errno != EINTR) return -1;
    }
}

bool FdSink::write(std::span<const std::uint8_t> data) {
    while (!data.empty()) {
        ssize_t n = ::write(m_fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // The kernel may take fewer bytes than offered: of 100 with 60 taken, the last 40 go round
        // again.
        data = data.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

InputFile::InputFile(const std::string& path) {
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        m_error = std::strerror(errno);
        return;
    }
    struct stat st {};
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_error = "not a regular file";
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_size = static_cast<unsigned long long>(st.st_size);
    m_mode = st.st_mode & 0777;
}

InputFile::~InputFile() {
    if (m_fd >= 0) ::close(m_fd);
}

AtomicOutput::AtomicOutput(const std::string& path, unsigned mode) : m_path(path) {
    std::size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // The same directory keeps both names on one file system, which rename() needs: "sub/a.bin" is
    // written as "sub/.a.bin.XXXXXX".
    m_temp = dir + "." + name + ".XXXXXX";
    m_fd = ::mkstemp(m_temp.data());
    if (m_fd < 0) {
        m_error = std::strerror(errno);
        m_temp.clear();
        return;
    }
    ::fchmod(m_fd, mode);
}

AtomicOutput::~AtomicOutput() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_temp.empty()) ::unlink(m_temp.c_str());
}

bool AtomicOutput::commit() {
    if (m_fd < 0) return false;
    int fd = m_fd;
    // Given up before close(), so the destructor cannot close the descriptor a second time if a
    // step below fails.
    m_fd = -1;
    if (::close(fd) != 0 || ::rename(m_temp.c_str(), m_path.c_str()) != 0) {
        m_error = std::strerror(errno);
        return false;
    }
    // An empty name tells the destructor that nothing is left to unlink.
    m_temp.clear();
    return true;
}

int fail(const char* tool, const std::string& file, const std::string& reason) {
    std::fprintf(stderr, "%s: %s: %s\n", tool, file.c_str(), reason.c_str());
    return 2;
}

} // namespace w16::lztool
