#include "rate_file.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads bytes that stay where they are: nothing is copied.
class CMemoryRateFile final : public CRateFile {
  public:
    CMemoryRateFile(const void* bytes, std::size_t size)
        : m_bytes(static_cast<const char*>(bytes)), m_size(size),
          m_hasNul(size && std::memchr(bytes, '\0', size) != nullptr) {}

    std::size_t Read(void* buffer, std::size_t bytes) override {
        std::size_t n = std::min(bytes, m_size - m_pos);
        if (n) std::memcpy(buffer, m_bytes + m_pos, n);
        m_pos += n;
        return n;
    }

    int ReadLine(char* buffer, int size) override {
        if (size <= 0 || m_pos >= m_size) return -1;
        const std::size_t room = std::min(static_cast<std::size_t>(size - 1), m_size - m_pos);
        const char* start = m_bytes + m_pos;
        const void* feed = std::memchr(start, '\n', room);
        const std::size_t n =
            feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - start) + 1 : room;
        std::memcpy(buffer, start, n);
        buffer[n] = '\0';
        m_pos += n;
        // Only text that holds a NUL anywhere pays for looking for it line by line.
        return static_cast<int>(m_hasNul ? std::strlen(buffer) : n);
    }

    int ReadLineInPlace(char* buffer, int size, const char*& line) override {
        // A NUL ends a line's text early: only text without one is read where it lies.
        if (m_hasNul || size <= 0 || m_pos >= m_size) {
            line = buffer;
            return ReadLine(buffer, size);
        }
        const std::size_t room = std::min(static_cast<std::size_t>(size - 1), m_size - m_pos);
        line = m_bytes + m_pos;
        const void* feed = std::memchr(line, '\n', room);
        const std::size_t n =
            feed ? static_cast<std::size_t>(static_cast<const char*>(feed) - line) + 1 : room;
        m_pos += n;
        return static_cast<int>(n);
    }

  private:
    const char* m_bytes;
    std::size_t m_size;
    std::size_t m_pos = 0;
    bool m_hasNul;
};

} // namespace

std::unique_ptr<CRateFile> OpenRateBytes(const void* bytes, std::size_t size) {
    return std::make_unique<CMemoryRateFile>(bytes, size);
}
