// Host files for the LZ tools: a descriptor source and sink, and an output that appears
// under its name only when complete (written to a temporary name beside it, then renamed).
#pragma once

#include "host_io/replace_file.h"
#include "services/lz/byte_stream.h"

#include <optional>

#include <string>

namespace w16::lztool {

class FdSource final : public ByteSource {
  public:
    explicit FdSource(int fd) : m_fd(fd) {}
    std::ptrdiff_t read(std::span<std::uint8_t> buf) override;

  private:
    int m_fd;
};

class FdSink final : public ByteSink {
  public:
    explicit FdSink(int fd) : m_fd(fd) {}
    bool write(std::span<const std::uint8_t> data) override;

  private:
    int m_fd;
};

// An input file opened for reading; error() is the reason when it did not open.
class InputFile {
  public:
    explicit InputFile(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    bool ok() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    const std::string& error() const { return m_error; }
    unsigned long long size() const { return m_size; }
    unsigned mode() const { return m_mode; }

  private:
    int m_fd = -1;
    std::string m_error;
    unsigned long long m_size = 0;
    unsigned m_mode = 0644;
};

// The output file, under a unique temporary name until commit; removed unless committed.
class AtomicOutput {
  public:
    AtomicOutput(const std::string& path, unsigned mode);
    bool ok() const { return m_replacement.has_value(); }
    int fd() const { return m_replacement ? m_replacement->fd() : -1; }
    const std::string& error() const { return m_error; }
    // Syncs, closes and renames into place, then syncs the folder; false (with error()) on failure.
    bool commit();

  private:
    std::string m_error;
    std::optional<host::Replacement> m_replacement;
};

// "tool: file: reason" on standard error; returns the tools' failure status, 2.
int fail(const char* tool, const std::string& file, const std::string& reason);

} // namespace w16::lztool
