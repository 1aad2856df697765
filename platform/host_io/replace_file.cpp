/*
 * Replaces a file by filling a temporary one beside it and renaming that over the target. Begin
 * settles the target's real path and creates the temporary file, write adds bytes and keeps the
 * first error in m_error, and commit checks that error before it syncs, closes and renames. m_done
 * marks an object that no longer owns a temporary name, so the destructor of a committed or
 * moved-from object removes nothing.
 */
#include "host_io/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace w16::host {

namespace {

// "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".", so the result can always be opened
// as a folder.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool fail(std::string* why, int error) {
    if (why) *why = std::strerror(error);
    return false;
}

} // namespace

std::optional<Replacement> Replacement::Begin(const std::string& given, unsigned mode,
                                              std::string* why) {
    // A symbolic link stays: the file it names is replaced. Anything but a regular file
    // (a device, a FIFO, a folder) is never replaced.
    std::string target = given;
    struct stat st;
    if (::stat(given.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            if (why) *why = "not a regular file";
            return std::nullopt;
        }
        // rename would replace the link itself, so the path is resolved first.
        char real[PATH_MAX];
        if (::realpath(given.c_str(), real)) target = real;
    }
    std::size_t slash = target.rfind('/');
    std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    // Staying in the target's folder keeps the rename within one file system; "/a/b" gives the
    // pattern "/a/.b.XXXXXX".
    std::string pattern = dir + "." + base + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        fail(why, errno);
        return std::nullopt;
    }
    // mkostemp creates the file with mode 0600, so the wanted mode has to be set here.
    if (::fchmod(fd, static_cast<mode_t>(mode)) != 0) {
        // Saved because close and unlink may change errno.
        int error = errno;
        ::close(fd);
        ::unlink(name.data());
        fail(why, error);
        return std::nullopt;
    }
    return Replacement(UniqueFd(fd), name.data(), target);
}

Replacement::Replacement(UniqueFd fd, std::string temp, std::string target)
    : m_fd(std::move(fd)), m_temp(std::move(temp)), m_target(std::move(target)) {}

Replacement::Replacement(Replacement&& other) noexcept
    : m_fd(std::move(other.m_fd)), m_temp(std::move(other.m_temp)),
      m_target(std::move(other.m_target)), m_error(other.m_error),
      m_done(std::exchange(other.m_done, true)) {}

Replacement::~Replacement() {
    if (m_done) return;
    m_fd.reset();
    ::unlink(m_temp.c_str());
}

bool Replacement::write(const void* data, std::size_t size) {
    if (m_done || m_error) return false;
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(m_fd.get(), p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of zero bytes counts as a full disk, which ends the loop and leaves m_error
            // nonzero for commit.
            m_error = n < 0 ? errno : ENOSPC;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool Replacement::commit(std::string* why) {
    if (m_done) return fail(why, EBADF);
    // Set before the first step that can fail, since from here on commit itself renames or unlinks
    // the temporary file.
    m_done = true;
    int error = m_error;
    if (!error && ::fsync(m_fd.get()) != 0) error = errno;
    // The descriptor is closed even after an error, but the earlier error is the one reported.
    if (!m_fd.reset() && !error) error = errno;
    if (!error && ::rename(m_temp.c_str(), m_target.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(m_temp.c_str());
        return fail(why, error);
    }
    if (!syncFolderOf(m_target)) return fail(why, errno);
    return true;
}

bool replaceFile(const std::string& target, std::string_view bytes, unsigned mode,
                 std::string* why) {
    auto file = Replacement::Begin(target, mode, why);
    if (!file) return false;
    // The result can be ignored: a failed write stays in m_error and makes commit fail.
    file->write(bytes.data(), bytes.size());
    return file->commit(why);
}

unsigned modeAfterUmask(unsigned mode) {
    // umask can be read only by setting it, so the second call puts it back; 0666 under mask 022
    // gives 0644.
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mode & ~static_cast<unsigned>(mask);
}

bool syncFolderOf(const std::string& path) {
    UniqueFd dir(::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir) return false;
    // Some file systems cannot sync a folder; the rename is then as safe as they make it.
    if (::fsync(dir.get()) != 0 && errno != EINVAL && errno != EROFS) return false;
    return true;
}

} // namespace w16::host
