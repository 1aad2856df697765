// Directory and file-name calls of the C run-time: current drive and directories, making,
// removing and renaming, file attributes, and the Windows and system directories.
#include "kernel/dos_error.h"
#include "kernel/dos_paths.h"
#include "kernel/drives.h"
#include "kernel/host_file.h"
#include "kernel/windows_directory.h"
#include <w16/kernel.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using namespace w16;

bool isDirectory(const std::string& host) {
    struct stat st;
    return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Copies text with its terminator; false (nothing written) when it does not fit.
bool copyOut(const std::string& text, char* buffer, std::size_t size) {
    // The size must leave room for the terminator: "C:\DIR" has 6 characters and needs a size of
    // 7. A null buffer counts as too small.
    if (!buffer || size <= text.size()) return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

// The result tells the caller which case it met. For a 10-character name, a size of 11 copies it
// and returns 10, while a size of 10 copies nothing and returns 11, the size to ask for. 0 means
// there is no host directory.
UINT directoryName(const std::optional<std::string>& host, const char* name, LPSTR buffer,
                   UINT size) {
    if (!host) return 0;
    std::string text = name;
    if (!copyOut(text, buffer, size)) return static_cast<UINT>(text.size() + 1);
    return static_cast<UINT>(text.size());
}

} // namespace

int _chdir(LPCSTR path) {
    if (!path) return -1;
    auto parsed = parseDosPath(path);
    if (!parsed) return -1;
    auto host = resolveDosPath(path);
    if (!host || !isDirectory(*host)) return -1;
    // This moves the drive the path names and leaves the current drive alone: from C:, "Z:\TMP"
    // changes the directory of Z: while C: stays current. The host process's own working directory
    // is not touched.
    setCurrentDirectory(*parsed);
    return 0;
}

char* _getdcwd(int drive, char* buffer, int size) {
    // Drive 0 is the current one and 1 is A:, so 3 gives index 2, which is C:.
    int index = drive == 0 ? currentDrive() : drive - 1;
    // The size is tested here because a negative one would become huge in the cast to size_t
    // below.
    if (index < 0 || index >= 26 || !driveRoot(index) || size <= 0) return nullptr;
    std::string text = formatDosPath(DosPath{index, currentDirectory(index)});
    return copyOut(text, buffer, static_cast<std::size_t>(size)) ? buffer : nullptr;
}

char* _getcwd(char* buffer, int size) {
    return _getdcwd(0, buffer, size);
}

int _mkdir(LPCSTR path) {
    auto host = path ? resolveDosPath(path) : std::nullopt;
    if (!host) return -1;
    // Missing parents are not made, and a name that already exists makes the call fail. The umask
    // narrows the 0777.
    return ::mkdir(host->c_str(), 0777) == 0 ? 0 : -1;
}

int _rmdir(LPCSTR path) {
    auto parsed = path ? parseDosPath(path) : std::nullopt;
    if (!parsed || parsed->components.empty()) return -1; // never a drive's root
    // DOS will not remove a directory that is some drive's current directory.
    auto current = currentDirectory(parsed->drive);
    // Both sides are upper case, so the spelling of the path does not matter. A parent of an
    // existing current directory passes this test, but it is not empty and the host's rmdir
    // refuses it.
    if (upperDos(formatDosPath(DosPath{parsed->drive, current})) == formatDosPath(*parsed))
        return -1;
    auto host = resolveDosPath(path);
    if (!host) return -1;
    return ::rmdir(host->c_str()) == 0 ? 0 : -1;
}

int _getdrive() {
    return currentDrive() + 1;
}

int _chdrive(int drive) {
    return setCurrentDrive(drive - 1) ? 0 : -1;
}

int w16_remove(LPCSTR path) {
    auto host = path ? resolveDosPath(path) : std::nullopt;
    if (!host) return -1;
    struct stat st;
    // lstat looks at a symbolic link itself, which is also what unlink removes. The read-only test
    // is needed because the host goes by the folder's permissions when it unlinks, not by the
    // file's.
    if (::lstat(host->c_str(), &st) != 0 || S_ISDIR(st.st_mode) || isReadOnly(st)) return -1;
    return ::unlink(host->c_str()) == 0 ? 0 : -1;
}

int _unlink(LPCSTR path) {
    return w16_remove(path);
}

int w16_rename(LPCSTR oldPath, LPCSTR newPath) {
    auto from = oldPath ? resolveDosPath(oldPath) : std::nullopt;
    auto to = newPath ? resolveDosPath(newPath) : std::nullopt;
    if (!from || !to) return -1;
    struct stat st;
    if (::lstat(from->c_str(), &st) != 0) return -1;
    // A rename that only changes case of the same entry is allowed; any other existing target is
    // not.
    if (::lstat(to->c_str(), &st) == 0 && *from != *to) {
        // Two different host paths can still lead to one file. Inode numbers repeat across file
        // systems, so the device is compared too. A target that is a dangling link fails stat here
        // and counts as taken.
        struct stat a, b;
        if (::stat(from->c_str(), &a) != 0 || ::stat(to->c_str(), &b) != 0 ||
            a.st_ino != b.st_ino || a.st_dev != b.st_dev)
            return -1;
    }
    return ::rename(from->c_str(), to->c_str()) == 0 ? 0 : -1;
}

// Unlike w16_rename, this takes the place of an existing target, and rename does so in one step:
// other programs see the old file or the new one, not a gap. Both must be on one host file system,
// or the rename fails.
int w16_replace(LPCSTR newFile, LPCSTR target) {
    auto from = newFile ? resolveDosPath(newFile) : std::nullopt;
    auto to = target ? resolveDosPath(target) : std::nullopt;
    if (!from || !to) return -1;
    struct stat st;
    if (::lstat(from->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    if (::lstat(to->c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return -1;
    int fd = ::open(from->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    // The contents must reach the disk before the rename; otherwise a crash could leave the target
    // naming a file whose data was not written.
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || ::rename(from->c_str(), to->c_str()) != 0) return -1;
    // For "/a/b.txt" this is "/a/". Syncing the folder makes the rename itself last; a failure
    // there is not reported, since the target has already been replaced.
    std::string folder = to->substr(0, to->find_last_of('/') + 1);
    int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

// Modes 0 and 4 ask only whether the path exists; 2 and 6 carry the write bit tested below.
int _access(LPCSTR path, int mode) {
    auto host = path ? resolveDosPath(path) : std::nullopt;
    struct stat st;
    if (!host || ::stat(host->c_str(), &st) != 0) return -1;
    // Reading is always allowed in DOS; writing is what the read-only attribute forbids.
    if ((mode & 2) && !S_ISDIR(st.st_mode) && isReadOnly(st)) return -1;
    return 0;
}

char* _fullpath(char* buffer, LPCSTR path, int size) {
    auto parsed = path ? parseDosPath(path) : std::nullopt;
    if (!parsed || size <= 0) return nullptr;
    // The file need not exist, as the path is only parsed. With C:\WORK current, "SUB\..\a.txt"
    // gives "C:\WORK\A.TXT".
    return copyOut(formatDosPath(*parsed), buffer, static_cast<std::size_t>(size)) ? buffer
                                                                                   : nullptr;
}

unsigned _dos_getfileattr(LPCSTR path, unsigned* attributes) {
    auto host = path ? resolveDosPath(path) : std::nullopt;
    if (!host) return kDosPathNotFound;
    struct stat st;
    if (::stat(host->c_str(), &st) != 0) return dosErrorFromErrno(errno);
    unsigned a = S_ISDIR(st.st_mode) ? _A_SUBDIR : _A_ARCH;
    if (isReadOnly(st)) a |= _A_RDONLY;
    // Hidden means a host name that starts with a dot. The root "/" has nothing after its slash,
    // so the size test keeps the index in range.
    std::size_t slash = host->rfind('/');
    if (slash != std::string::npos && slash + 1 < host->size() && (*host)[slash + 1] == '.')
        a |= _A_HIDDEN;
    if (attributes) *attributes = a;
    return kDosOk;
}

unsigned _dos_setfileattr(LPCSTR path, unsigned attributes) {
    auto host = path ? resolveDosPath(path) : std::nullopt;
    if (!host) return kDosPathNotFound;
    struct stat st;
    if (::stat(host->c_str(), &st) != 0) return dosErrorFromErrno(errno);
    if (S_ISDIR(st.st_mode)) return kDosAccessDenied;
    mode_t mode = st.st_mode & 07777;
    // Only the read-only bit has an effect. Setting it turns 0664 into 0444; clearing it gives
    // write permission back to the owner alone, so 0644 results.
    mode = (attributes & _A_RDONLY) ? (mode & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    return ::chmod(host->c_str(), mode) == 0 ? kDosOk : dosErrorFromErrno(errno);
}

UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
    return directoryName(windowsDirectoryHost(), kWindowsDirectory, buffer, size);
}

UINT GetSystemDirectory(LPSTR buffer, UINT size) {
    return directoryName(systemDirectoryHost(), kSystemDirectory, buffer, size);
}
