// Little-endian output for resource bytes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace w16::rc {

// Appends without range checks: a value too wide for its field loses its high bits, so callers
// check first.
class ByteWriter {
  public:
    void u8(unsigned v) { m_bytes.push_back(static_cast<std::uint8_t>(v)); }
    // Low byte first: 0x1234 is stored as 34 12.
    void u16(unsigned v) {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void cstring(std::string_view s) {
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        u8(0);
    }
    // Adds no terminator or length; the caller supplies either.
    void raw(std::string_view s) { m_bytes.insert(m_bytes.end(), s.begin(), s.end()); }
    std::vector<std::uint8_t>& bytes() { return m_bytes; }

  private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace w16::rc
