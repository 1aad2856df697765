// Replacing a host file so that a crash or a full disk never leaves it half written: the
// new content goes to a file with a unique name beside the target, which is synced, closed
// (both checked) and renamed over the target; the folder is synced after the rename so the
// new name survives a power loss too.
#pragma once

#include "host_io/unique_fd.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace w16::host {

class Replacement {
  public:
    // Starts replacing target (through a symbolic link, the file it names); the new file
    // gets exactly mode (the umask does not apply). nullopt with the reason when target is
    // not a regular file or no temporary file can be made beside it.
    static std::optional<Replacement> Begin(const std::string& target, unsigned mode,
                                            std::string* why = nullptr);

    Replacement(Replacement&&) noexcept;
    Replacement& operator=(Replacement&&) = delete;
    ~Replacement(); // an uncommitted temporary file is removed

    int fd() const { return m_fd.get(); }
    const std::string& tempPath() const { return m_temp; }
    // Writes every byte; false on failure (then commit fails too).
    bool write(const void* data, std::size_t size);
    // Syncs, closes and renames over the target, then syncs the folder; false with the
    // reason (the target untouched) on any failure.
    bool commit(std::string* why = nullptr);

  private:
    Replacement(UniqueFd fd, std::string temp, std::string target);
    UniqueFd m_fd;
    std::string m_temp;
    std::string m_target;
    int m_error = 0;
    bool m_done = false;
};

// Replaces target with bytes in one step; false with the reason, the target unchanged.
bool replaceFile(const std::string& target, std::string_view bytes, unsigned mode,
                 std::string* why = nullptr);

// mode as the umask leaves it for a new file.
unsigned modeAfterUmask(unsigned mode);

// fsync of the folder that holds path, so a rename into it is on the disk.
bool syncFolderOf(const std::string& path);

} // namespace w16::host
