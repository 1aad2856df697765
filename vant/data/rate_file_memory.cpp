/*
 * Serves block and line reads from a private copy of the given bytes, so the caller's buffer may
 * go once OpenRateBytes returns; both kinds of read advance the same position and can be mixed.
 */
#include "rate_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

class CMemoryRateFile final : public CRateFile {
public:
    CMemoryRateFile(const void* bytes, std::size_t size)
        : m_bytes(static_cast<const char*>(bytes), static_cast<const char*>(bytes) + size) {}

    std::size_t Read(void* buffer, std::size_t bytes) override {
        // m_pos stops at the size at most, so this subtraction cannot wrap; at the end it gives 0.
        std::size_t n = std::min(bytes, m_bytes.size() - m_pos);
        if (n) std::memcpy(buffer, m_bytes.data() + m_pos, n);
        m_pos += n;
        return n;
    }

    int ReadLine(char* buffer, int size) override {
        if (size <= 0) return -1;
        // Tested before the loop so that the end of the data gives -1 rather than an empty line.
        if (m_pos >= m_bytes.size()) return -1;
        int n = 0;
        while (n < size - 1 && m_pos < m_bytes.size()) {
            char c = m_bytes[m_pos++];
            buffer[n++] = c;
            if (c == '\n') break;
        }
        buffer[n] = '\0';
        return n;
    }

private:
    std::vector<char> m_bytes;
    std::size_t m_pos = 0;
};

} // namespace

std::unique_ptr<CRateFile> OpenRateBytes(const void* bytes, std::size_t size) {
    return std::make_unique<CMemoryRateFile>(bytes, size);
}
