// Small host file helpers shared by the file calls: the read-only attribute, DOS time stamps.
//
// The read-only attribute is the owner's write permission. It is checked here rather than
// left to the host, so it holds even for a process the host lets write anywhere.
#pragma once

#include <w16/types.h>

#include <sys/stat.h>

#include <string>

namespace w16 {

inline bool isReadOnly(const struct stat& st) {
    return (st.st_mode & S_IWUSR) == 0;
}

// Modification time in DOS form: date (year - 1980) << 9 | month << 5 | day, and
// time hours << 11 | minutes << 5 | seconds / 2, in local time.
void dosDateTime(const struct stat& st, WORD& date, WORD& time);

// Permission bits for a new host file (before the umask): programs and libraries
// (.EXE, .COM, .DLL, .BAT) are made executable, as their extension makes them on DOS.
unsigned newFileMode(const std::string& hostPath);

// Full write of a buffer, retrying after interruptions; false on failure.
bool WriteAll(int fd, const void* data, std::size_t size);

} // namespace w16
