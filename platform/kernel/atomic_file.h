// Replacing a file without ever losing it: the new content goes to a temporary file in the
// same directory, which is synced and renamed over the target only when every byte was
// written. Until then, and after any failure, the target keeps its old content.
#pragma once

#include "host_io/unique_fd.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace w16 {

class ReplacementFile {
  public:
    // Starts the replacement of target (which need not exist); nullopt with a DOS error
    // code when the directory is missing or the target is read-only.
    static std::optional<ReplacementFile> Create(const std::string& target, unsigned* dosError);

    ReplacementFile(ReplacementFile&&) noexcept;
    ReplacementFile& operator=(ReplacementFile&&) = delete;
    ~ReplacementFile(); // an uncommitted temporary file is removed

    int fd() const { return m_fd.get(); }
    // Writes every byte; false on failure (then commit() fails too).
    bool write(const void* data, std::size_t size);
    // Syncs and renames the temporary file over the target; false (target untouched) on failure.
    bool commit();

  private:
    ReplacementFile(UniqueFd fd, std::string temp, std::string target, unsigned mode);
    UniqueFd m_fd;
    std::string m_temp;
    std::string m_target;
    unsigned m_mode;
    bool m_failed = false;
    bool m_done = false;
};

// Replaces target's content with bytes in one atomic step; false (target unchanged) on failure.
bool replaceFileContents(const std::string& target, std::string_view bytes);

// Test hook: the replacement writes of this instance fail once they have written this many
// bytes in total, as a full disk would make them. Cleared with nullopt.
void failReplacementWritesAfter(std::optional<std::size_t> bytes);

} // namespace w16
