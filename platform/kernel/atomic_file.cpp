/*
 * Replaces a file by building the new content in a temporary file beside it and renaming that over
 * the target. Create settles the real path and the permissions and opens the temporary file, write
 * fills it, and commit sets the mode, syncs, closes and renames. A failed write is remembered in
 * the object, so a later commit removes the temporary file instead of renaming it.
 * replaceFileContents runs the three steps in that order.
 */
#include "kernel/atomic_file.h"

#include "host_io/replace_file.h"
#include "kernel/dos_error.h"
#include "kernel/host_file.h"
#include "kernel/instance.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace w16 {

namespace {

struct ReplacementFaults {
    std::optional<std::size_t> budget;
};

unsigned defaultMode(const std::string& target) {
    // The mask can only be read by setting one, so it is set to 0 and put back at once. With a
    // mask of 022, a mode of 0666 becomes 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return newFileMode(target) & ~mask;
}

// A symbolic link is kept: the file it points at is replaced.
std::string realTarget(const std::string& target) {
    char buffer[PATH_MAX];
    if (::realpath(target.c_str(), buffer)) return buffer;
    return target;
}

} // namespace

std::optional<ReplacementFile> ReplacementFile::Create(const std::string& target,
                                                       unsigned* dosError) {
    unsigned ignored;
    unsigned& error = dosError ? *dosError : ignored;
    std::string real = realTarget(target);
    unsigned mode = defaultMode(real);
    struct stat st;
    bool replacing = ::stat(real.c_str(), &st) == 0;
    if (replacing) {
        // Renaming needs write permission on the folder, not on the file, so a read-only target
        // would be replaced if it were not refused here. Folders and devices are refused too.
        if (!S_ISREG(st.st_mode) || isReadOnly(st)) {
            error = kDosAccessDenied;
            return std::nullopt;
        }
        // mkostemp creates its file with mode 0600, so the old file's mode is kept for commit to
        // apply.
        mode = st.st_mode & 07777;
    }
    std::size_t slash = real.rfind('/');
    // The temporary file must share the target's folder, because rename cannot cross file systems.
    // For /a/b.ini the pattern is /a/.b.ini.w16-XXXXXX.
    std::string dir = slash == std::string::npos ? std::string(".") : real.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? real : real.substr(slash + 1);
    std::string pattern = dir + "." + base + ".w16-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        // ENOENT here means that the folder is missing, not the file, so it is reported as
        // ENOTDIR.
        error = dosErrorFromErrno(errno == ENOENT ? ENOTDIR : errno);
        return std::nullopt;
    }
    // The new file keeps the old one's owner where the host allows it.
    if (replacing && ::fchown(fd, st.st_uid, st.st_gid) != 0) { /* not ours to give away */
    }
    error = kDosOk;
    return ReplacementFile(UniqueFd(fd), name.data(), real, mode);
}

ReplacementFile::ReplacementFile(UniqueFd fd, std::string temp, std::string target, unsigned mode)
    : m_fd(std::move(fd)), m_temp(std::move(temp)), m_target(std::move(target)), m_mode(mode) {}

// The source is marked done, or its destructor would unlink the temporary file that now belongs to
// the new object.
ReplacementFile::ReplacementFile(ReplacementFile&& other) noexcept
    : m_fd(std::move(other.m_fd)), m_temp(std::move(other.m_temp)),
      m_target(std::move(other.m_target)), m_mode(other.m_mode), m_failed(other.m_failed),
      m_done(std::exchange(other.m_done, true)) {}

ReplacementFile::~ReplacementFile() {
    if (m_done) return;
    m_fd.reset();
    ::unlink(m_temp.c_str());
}

bool ReplacementFile::write(const void* data, std::size_t size) {
    if (m_failed || m_done) return false;
    Instance* instance = Instance::current();
    if (auto* faults = instance ? instance->find<ReplacementFaults>() : nullptr) {
        if (faults->budget) {
            // The budget spans calls: with 10 bytes left, a write of 4 leaves 6, and a following
            // write of 8 puts down 6 and fails.
            std::size_t allowed = std::min(size, *faults->budget);
            *faults->budget -= allowed;
            if (allowed < size) {
                WriteAll(m_fd.get(), data, allowed);
                m_failed = true;
                return false;
            }
        }
    }
    if (!WriteAll(m_fd.get(), data, size)) m_failed = true;
    return !m_failed;
}

bool ReplacementFile::commit() {
    if (m_done) return false;
    bool ok = !m_failed && ::fchmod(m_fd.get(), m_mode) == 0 && ::fsync(m_fd.get()) == 0;
    // The reset comes first in the expression so that the descriptor is closed even after an
    // earlier failure.
    ok = m_fd.reset() && ok;
    if (ok) ok = ::rename(m_temp.c_str(), m_target.c_str()) == 0;
    if (!ok) ::unlink(m_temp.c_str());
    // The new name is on the disk only once its folder is synced.
    if (ok) ok = host::syncFolderOf(m_target);
    m_done = true;
    return ok;
}

bool replaceFileContents(const std::string& target, std::string_view bytes) {
    auto file = ReplacementFile::Create(target, nullptr);
    if (!file) return false;
    if (!file->write(bytes.data(), bytes.size())) return false;
    return file->commit();
}

void failReplacementWritesAfter(std::optional<std::size_t> bytes) {
    Instance::the<ReplacementFaults>().budget = bytes;
}

} // namespace w16
