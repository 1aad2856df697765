// Byte source and sink over the kernel's file handles, for the LZ API.
#pragma once

#include "services/lz/byte_stream.h"

#include <w16/types.h>

namespace w16 {

class HfileSource final : public ByteSource {
  public:
    explicit HfileSource(HFILE file) : m_file(file) {}
    std::ptrdiff_t read(std::span<std::uint8_t> buf) override;
    HFILE file() const { return m_file; }

  private:
    HFILE m_file;
};

class HfileSink final : public ByteSink {
  public:
    explicit HfileSink(HFILE file) : m_file(file) {}
    bool write(std::span<const std::uint8_t> data) override;

  private:
    HFILE m_file;
};

// True when the handle names an open plain file.
bool isOpenFile(HFILE file);

} // namespace w16
