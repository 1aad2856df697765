/*
 * Serves the codec from memory: the source copies out successive pieces of a span it does not own,
 * and the sink appends to a growing vector.
 */
#include "services/lz/byte_stream.h"

#include <algorithm>
#include <cstring>

namespace w16 {

std::ptrdiff_t MemorySource::read(std::span<std::uint8_t> buf) {
    std::size_t n = std::min(buf.size(), m_data.size() - m_pos);
    if (n) std::memcpy(buf.data(), m_data.data() + m_pos, n);
    m_pos += n;
    return static_cast<std::ptrdiff_t>(n);
}

bool MemorySink::write(std::span<const std::uint8_t> data) {
    m_bytes.insert(m_bytes.end(), data.begin(), data.end());
    return true;
}

} // namespace w16
