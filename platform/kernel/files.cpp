// OpenFile and the _l* file calls over HFILE handles.
#include "host_io/regular_file.h"
#include "kernel/dos_error.h"
#include "kernel/dos_paths.h"
#include "kernel/drives.h"
#include "kernel/file_table.h"
#include "kernel/host_file.h"
#include "kernel/windows_directory.h"
#include <w16/kernel.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

namespace {

using namespace w16;

constexpr UINT kAccessMask = 0x0003;

// Opens a host file as DOS would: anything but a regular file (a directory, a FIFO, a
// device) and, for writing, read-only files are refused, and the open never waits.
UniqueFd openHost(const std::string& host, int flags, unsigned& error) {
    // O_TRUNC counts as writing because it changes the file even when opened for reading.
    bool writing = (flags & O_ACCMODE) != O_RDONLY || (flags & O_TRUNC);
    // A read is refused anything but a regular file by the open itself.
    struct stat st;
    // A path that cannot be stat'ed goes on to the open, which creates the file or supplies the
    // error.
    if (writing && ::stat(host.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode) || isReadOnly(st)) {
            error = kDosAccessDenied;
            return UniqueFd();
        }
    }
    w16::host::OpenedFile file = w16::host::openRegularFile(host, flags, newFileMode(host));
    // error is set only on failure, so callers give it a starting value. kNotRegularFile gets its
    // own DOS code instead of going through the errno table.
    if (!file)
        error = file.error == w16::host::kNotRegularFile ? kDosAccessDenied
                                                         : dosErrorFromErrno(file.error);
    return std::move(file.fd);
}

int accessFlags(UINT mode) {
    // Only the two low bits count; sharing bits are dropped. A mode of 0x42 leaves 2 and opens for
    // reading and writing.
    switch (mode & kAccessMask) {
    case OF_WRITE:
        return O_WRONLY;
    case OF_READWRITE:
        return O_RDWR;
    default:
        return O_RDONLY;
    }
}

bool hasDirectoryPart(const std::string& name) {
    // The colon counts as well, since "C:A.TXT" already says where to look.
    return name.find_first_of("\\/:") != std::string::npos;
}

void fillPath(OFSTRUCT* of, const std::string& dosPath) {
    // A path too long for the field is cut to fit, so the terminator has its place.
    std::size_t n = std::min(dosPath.size(), sizeof of->szPathName - 1);
    std::memcpy(of->szPathName, dosPath.data(), n);
    of->szPathName[n] = '\0';
}

// The DOS path a bare name is found under with OF_SEARCH: the current directory first,
// then the Windows directory, the system directory and the program's directory.
std::string searchPath(const std::string& name) {
    // Only regular files count, so a directory of the same name does not end the search.
    auto found = [](const std::string& dos) {
        auto host = resolveDosPath(dos);
        struct stat st;
        return host && ::stat(host->c_str(), &st) == 0 && S_ISREG(st.st_mode);
    };
    if (found(name) || hasDirectoryPart(name)) return name;
    for (std::string dir : {std::string(kWindowsDirectory), std::string(kSystemDirectory),
                            hostToDosPath(runningProgramDirectory())}) {
        std::string candidate = dir + "\\" + name;
        if (found(candidate)) return candidate;
    }
    // With nothing found the bare name comes back, so OpenFile reports the error, or creates the
    // file, in the current directory.
    return name;
}

HFILE fail(OFSTRUCT* of, unsigned error) {
    of->nErrCode = static_cast<UINT>(error);
    return HFILE_ERROR;
}

} // namespace

// The steps run in a fixed order: take the name, search, fill in the path, then parse, delete or
// open as the style asks. OF_PARSE returns 0 and OF_DELETE returns 1, neither of them an open
// handle; failures past the null check also leave a DOS code in nErrCode.
HFILE OpenFile(LPCSTR fileName, OFSTRUCT* of, UINT style) {
    if (!of) return HFILE_ERROR;
    // The name may be of->szPathName itself (OF_REOPEN), so take a copy before filling *of.
    std::string name =
        (style & OF_REOPEN)
            ? std::string(of->szPathName, strnlen(of->szPathName, sizeof of->szPathName))
            : std::string(fileName ? fileName : "");
    of->cBytes = static_cast<BYTE>(sizeof(OFSTRUCT));
    of->fFixedDisk = 1;
    of->nErrCode = 0;
    std::memset(of->reserved, 0, sizeof of->reserved);
    if (style & OF_SEARCH) name = searchPath(name);
    auto parsed = parseDosPath(name);
    if (!parsed) {
        of->szPathName[0] = '\0';
        return fail(of, kDosPathNotFound);
    }
    // Filled in before the file is touched, so the caller has the full path even when the open
    // fails, and OF_REOPEN can use it later.
    fillPath(of, formatDosPath(*parsed));
    if (style & OF_PARSE) return 0;
    auto host = resolveDosPath(name);
    if (!host) return fail(of, kDosPathNotFound);

    if (style & OF_DELETE) {
        struct stat st;
        if (::stat(host->c_str(), &st) != 0) return fail(of, dosErrorFromErrno(errno));
        // The host would unlink a read-only file if its folder allows writing, so the attribute is
        // tested here.
        if (S_ISDIR(st.st_mode) || isReadOnly(st)) return fail(of, kDosAccessDenied);
        if (::unlink(host->c_str()) != 0) return fail(of, dosErrorFromErrno(errno));
        return 1;
    }
    unsigned error = kDosOk;
    int flags = accessFlags(style);
    // Creating needs write access, so a style asking for reading is raised to O_RDWR; only
    // OF_WRITE stays write-only. An existing file is emptied.
    if (style & OF_CREATE) flags = (flags == O_WRONLY ? O_WRONLY : O_RDWR) | O_CREAT | O_TRUNC;
    UniqueFd fd = openHost(*host, flags, error);
    if (!fd) return fail(of, error);
    struct stat st;
    if (::fstat(fd.get(), &st) == 0) {
        WORD date, time;
        dosDateTime(st, date, time);
        // The date takes the first two reserved bytes and the time the next two. They stay zero
        // when fstat fails.
        std::memcpy(of->reserved, &date, 2);
        std::memcpy(of->reserved + 2, &time, 2);
    }
    HFILE file = addOpenFile(std::move(fd));
    if (file == HFILE_ERROR) return fail(of, kDosTooManyOpenFiles);
    // The caller learns only that the open worked. The number returned is closed by now and may go
    // to the next file opened.
    if (style & OF_EXIST) closeOpenFile(file);
    return file;
}

HFILE _lopen(LPCSTR path, int mode) {
    if (!path) return HFILE_ERROR;
    auto host = resolveDosPath(path);
    if (!host) return HFILE_ERROR;
    unsigned error = kDosOk;
    // The DOS code is dropped, as this call has no place for it. A refused open gives an empty
    // descriptor, which addOpenFile turns into HFILE_ERROR.
    return addOpenFile(openHost(*host, accessFlags(static_cast<UINT>(mode)), error));
}

HFILE _lcreat(LPCSTR path, int attribute) {
    if (!path) return HFILE_ERROR;
    auto host = resolveDosPath(path);
    if (!host) return HFILE_ERROR;
    unsigned error = kDosOk;
    // An existing file is emptied, unless openHost refuses it as read-only.
    UniqueFd fd = openHost(*host, O_RDWR | O_CREAT | O_TRUNC, error);
    if (!fd) return HFILE_ERROR;
    // The descriptor stays writable; only later opens see the attribute.
    if (attribute & _A_RDONLY) ::fchmod(fd.get(), 0444);
    return addOpenFile(std::move(fd));
}

LONG _hread(HFILE file, void* buffer, LONG count) {
    int fd = w16::openFileDescriptor(file);
    if (fd < 0 || count < 0 || (!buffer && count > 0)) return HFILE_ERROR;
    char* p = static_cast<char*>(buffer);
    LONG total = 0;
    // One read may return less than asked, so the loop goes on until count is reached or the file
    // ends; a short result therefore means end of file. A signal restarts the read, and any other
    // error gives HFILE_ERROR even after some bytes were read.
    while (total < count) {
        ssize_t n = ::read(fd, p + total, static_cast<std::size_t>(count - total));
        if (n < 0) {
            if (errno == EINTR) continue;
            return HFILE_ERROR;
        }
        if (n == 0) break;
        total += static_cast<LONG>(n);
    }
    return total;
}

LONG _hwrite(HFILE file, const void* buffer, LONG count) {
    int fd = w16::openFileDescriptor(file);
    if (fd < 0 || count < 0 || (!buffer && count > 0)) return HFILE_ERROR;
    // Writing zero bytes sets the file's length to the current position, as in DOS. After a seek
    // to 100, a 40-byte file grows to 100 with zeros and a 500-byte file is cut to 100.
    if (count == 0) {
        off_t here = ::lseek(fd, 0, SEEK_CUR);
        return here >= 0 && ::ftruncate(fd, here) == 0 ? 0 : HFILE_ERROR;
    }
    return w16::WriteAll(fd, buffer, static_cast<std::size_t>(count)) ? count : HFILE_ERROR;
}

UINT _lread(HFILE file, void* buffer, UINT count) {
    // A failure arrives as HFILE_ERROR cast to UINT, a large number, so callers must compare with
    // that before using the result as a length.
    return static_cast<UINT>(_hread(file, buffer, count));
}

UINT _lwrite(HFILE file, const void* buffer, UINT count) {
    return static_cast<UINT>(_hwrite(file, buffer, count));
}

LONG _llseek(HFILE file, LONG offset, int origin) {
    int fd = w16::openFileDescriptor(file);
    if (fd < 0 || origin < 0 || origin > 2) return HFILE_ERROR;
    // The DOS origins 0, 1 and 2 index this table, which is why the range is checked first.
    static constexpr int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    off_t at = ::lseek(fd, offset, whence[origin]);
    // A position beyond LONG_MAX does not fit the result, so it is reported as a failure.
    if (at < 0 || at > LONG_MAX) return HFILE_ERROR;
    return static_cast<LONG>(at);
}

HFILE _lclose(HFILE file) {
    return w16::closeOpenFile(file) ? 0 : HFILE_ERROR;
}
