// A bounds-checked little-endian reader over resource bytes. Reading past the end sets
// the failed flag and yields zeros, so a parser checks once at the end.
#pragma once

#include <w16/types.h>

#include <cstring>
#include <span>
#include <string>

namespace w16 {

class ResourceReader {
  public:
    explicit ResourceReader(std::span<const BYTE> bytes) : m_bytes(bytes) {}

    BYTE u8() {
        if (!need(1)) return 0;
        return m_bytes[m_pos++];
    }
    WORD u16() {
        if (!need(2)) return 0;
        WORD v = static_cast<WORD>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8));
        m_pos += 2;
        return v;
    }
    DWORD u32() {
        DWORD lo = u16();
        return lo | (static_cast<DWORD>(u16()) << 16);
    }
    std::int16_t s16() { return static_cast<std::int16_t>(u16()); }
    std::int32_t s32() { return static_cast<std::int32_t>(u32()); }

    // A zero-terminated string; a missing terminator is a failure.
    std::string cstring() {
        if (m_failed) return {};
        const void* end = std::memchr(m_bytes.data() + m_pos, 0, m_bytes.size() - m_pos);
        if (!end) {
            m_failed = true;
            return {};
        }
        std::size_t n = static_cast<const BYTE*>(end) - (m_bytes.data() + m_pos);
        std::string s(reinterpret_cast<const char*>(m_bytes.data() + m_pos), n);
        m_pos += n + 1;
        return s;
    }

    std::span<const BYTE> bytes(std::size_t n) {
        if (!need(n)) return {};
        auto out = m_bytes.subspan(m_pos, n);
        m_pos += n;
        return out;
    }

    bool failed() const { return m_failed; }
    bool atEnd() const { return m_pos >= m_bytes.size(); }
    std::size_t position() const { return m_pos; }

  private:
    bool need(std::size_t n) {
        if (m_failed || n > m_bytes.size() - m_pos) {
            m_failed = true;
            return false;
        }
        return true;
    }

    std::span<const BYTE> m_bytes;
    std::size_t m_pos = 0;
    bool m_failed = false;
};

} // namespace w16
