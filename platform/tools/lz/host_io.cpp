/*
 * Moves bytes between host descriptors and the LZ byte streams, and looks after the files at
 * either end. FdSource and FdSink borrow a descriptor, so the InputFile or AtomicOutput that lends
 * it must outlive them. Written data reaches its final name through commit().
 */
#include "host_io.h"

#include "host_io/regular_file.h"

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
        if (errno != EINTR) return -1;
    }
}

bool FdSink::write(std::span<const std::uint8_t> data) {
    // A short write leaves the tail for the next pass: if 60 of 100 bytes are taken, data shrinks
    // to the remaining 40. A return of 0 counts as failure, which keeps the loop from spinning.
    while (!data.empty()) {
        ssize_t n = ::write(m_fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data = data.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

InputFile::InputFile(const std::string& path) {
    host::OpenedFile file = host::openRegularFile(path, O_RDONLY);
    struct stat st {};
    if (file && ::fstat(file.fd.get(), &st) != 0) file.error = errno;
    if (!file || file.error) {
        m_error = host::openErrorText(file.error);
        return;
    }
    m_fd = file.fd.release();
    m_size = static_cast<unsigned long long>(st.st_size);
    m_mode = st.st_mode & 0777;
}

InputFile::~InputFile() {
    if (m_fd >= 0) ::close(m_fd);
}

AtomicOutput::AtomicOutput(const std::string& path, unsigned mode)
    : m_replacement(host::Replacement::Begin(path, mode, &m_error)) {}

bool AtomicOutput::commit() {
    return m_replacement && m_replacement->commit(&m_error);
}

int fail(const char* tool, const std::string& file, const std::string& reason) {
    std::fprintf(stderr, "%s: %s: %s\n", tool, file.c_str(), reason.c_str());
    return 2;
}

} // namespace w16::lztool
