#include "rate_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>
#include <string>
#include <strings.h>
#include <sys/stat.h>

namespace {

// Reads through a buffer of its own: the whole rate file usually arrives in one read.
class CHostRateFile final : public CRateFile {
public:
    // The buffer holds a small file whole; a large one is read in 64 KB pieces.
    CHostRateFile(int fd, std::size_t fileSize)
        : m_fd(fd), m_size(std::clamp<std::size_t>(fileSize + 1, 4096, 64 * 1024)),
          m_buffer(new char[m_size]) {}
    ~CHostRateFile() override { ::close(m_fd); }

    std::size_t Read(void* buffer, std::size_t bytes) override {
        char* out = static_cast<char*>(buffer);
        std::size_t done = 0;
        while (done < bytes && Fill()) {
            std::size_t n = std::min(bytes - done, m_end - m_pos);
            std::memcpy(out + done, m_buffer.get() + m_pos, n);
            m_pos += n;
            done += n;
        }
        return done;
    }

    int ReadLine(char* buffer, int size) override {
        if (size <= 0 || !Fill()) return -1;
        int n = 0;
        while (n < size - 1 && Fill()) {
            std::size_t room = std::min<std::size_t>(size - 1 - n, m_end - m_pos);
            const char* start = m_buffer.get() + m_pos;
            const void* newline = std::memchr(start, '\n', room);
            std::size_t take = newline ? static_cast<const char*>(newline) - start + 1 : room;
            std::memcpy(buffer + n, start, take);
            n += static_cast<int>(take);
            m_pos += take;
            if (newline) break;
        }
        buffer[n] = '\0';
        return n;
    }

private:
    // True when unread bytes are buffered, reading more when the buffer is used up.
    bool Fill() {
        if (m_pos < m_end) return true;
        if (m_eof) return false;
        ssize_t n;
        do n = ::read(m_fd, m_buffer.get(), m_size);
        while (n < 0 && errno == EINTR);
        m_pos = 0;
        m_end = n > 0 ? static_cast<std::size_t>(n) : 0;
        if (n <= 0) m_eof = true;
        return m_end > 0;
    }

    int m_fd;
    std::size_t m_size;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_pos = 0, m_end = 0;
    bool m_eof = false;
};

// The entry of dir whose name equals name without regard to case; an exact match wins.
std::string FindEntry(const std::string& dir, const std::string& name) {
    std::string exact = dir + name;
    struct stat st;
    if (::stat(exact.c_str(), &st) == 0) return exact;
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return exact;
    std::string found = exact;
    while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            found = dir + e->d_name;
            break;
        }
    }
    ::closedir(d);
    return found;
}

// Resolves every component of a relative or absolute path without regard to case.
std::string ResolveIgnoringCase(const std::string& path) {
    std::string resolved = path.size() && path[0] == '/' ? "/" : "";
    std::size_t start = resolved.size();
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        bool last = slash == std::string::npos;
        if (!part.empty()) {
            resolved = FindEntry(resolved, part);
            if (!last) resolved += '/';
        }
        if (last) break;
        start = slash + 1;
    }
    return resolved;
}

} // namespace

std::unique_ptr<CRateFile> OpenRateFile(const char* name) {
    if (!name || !*name) return nullptr;
    int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) fd = ::open(ResolveIgnoringCase(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return std::make_unique<CHostRateFile>(fd, static_cast<std::size_t>(st.st_size));
}
