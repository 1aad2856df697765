/*
 * Translates between host file conventions and DOS ones: errno values, time stamps and permission
 * bits for new files. It also completes writes that the host accepts only in part. The functions
 * keep no state and do not depend on each other.
 */
#include "kernel/host_file.h"

#include "kernel/dos_error.h"

#include <cerrno>
#include <ctime>
#include <unistd.h>

namespace w16 {

unsigned dosErrorFromErrno(int error) {
    switch (error) {
    case ENOENT:
        return kDosFileNotFound;
    case ENOTDIR:
        return kDosPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENOTEMPTY:
    case EBUSY:
        return kDosAccessDenied;
    case EMFILE:
    case ENFILE:
        return kDosTooManyOpenFiles;
    case EBADF:
        return kDosInvalidHandle;
    case EEXIST:
        return kDosFileExists;
    case ENOSPC:
    case EDQUOT:
        return kDosDiskFull;
    case ENAMETOOLONG:
        return kDosPathNotFound;
    default:
        return kDosGeneralFailure;
    }
}

void dosDateTime(const struct stat& st, WORD& date, WORD& time) {
    std::tm tm{};
    time_t t = st.st_mtime;
    if (!localtime_r(&t, &tm) || tm.tm_year < 80) {
        date = (1 << 5) | 1; // 1980-01-01: the earliest DOS date
        time = 0;
        return;
    }
    int year = tm.tm_year - 80;
    // The year field has seven bits, so 2107 is the last year it can hold.
    if (year > 127) year = 127;
    // tm_mon counts from 0, DOS months from 1: 24 August 1995 gives 15 << 9 | 8 << 5 | 24 = 7960.
    date = static_cast<WORD>((year << 9) | ((tm.tm_mon + 1) << 5) | tm.tm_mday);
    time = static_cast<WORD>((tm.tm_hour << 11) | (tm.tm_min << 5) | (tm.tm_sec / 2));
}

bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A short write is no error; the loop goes on with the remainder. After a failure, part of
        // the data may already be written.
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

unsigned newFileMode(const std::string& hostPath) {
    // Searching for either character keeps a dot in a directory name from counting:
    // "/a.exe/readme" stops at the slash and gets 0666.
    std::size_t dot = hostPath.find_last_of("./");
    if (dot == std::string::npos || hostPath[dot] != '.') return 0666;
    std::string ext = hostPath.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return ext == "EXE" || ext == "COM" || ext == "DLL" || ext == "BAT" ? 0777 : 0666;
}

} // namespace w16
