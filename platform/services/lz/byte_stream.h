// Minimal pull source and push sink of bytes that the codec reads and writes, so the same
// code serves memory buffers, host files and the platform's file handles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace w16 {

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    // Fills up to buf.size() bytes; returns the count (0 at the end) or -1 on a read error.
    virtual std::ptrdiff_t read(std::span<std::uint8_t> buf) = 0;
};

class ByteSink {
  public:
    virtual ~ByteSink() = default;
    // Writes all of data; false on a write error (including a short write).
    virtual bool write(std::span<const std::uint8_t> data) = 0;
};

class MemorySource final : public ByteSource {
  public:
    explicit MemorySource(std::span<const std::uint8_t> data) : m_data(data) {}
    std::ptrdiff_t read(std::span<std::uint8_t> buf) override;

  private:
    std::span<const std::uint8_t> m_data;
    std::size_t m_pos = 0;
};

class MemorySink final : public ByteSink {
  public:
    bool write(std::span<const std::uint8_t> data) override;
    std::vector<std::uint8_t>& bytes() { return m_bytes; }

  private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace w16
