// The profile calls: GetPrivateProfileString/Int, WritePrivateProfileString, WIN.INI forms.
//
// Parsed files are remembered by host path and checked against the file's identity, size
// and change times on every call, so a program that reads thirty settings at start parses
// its INI file once, and a change by another process is still seen at once.
#include "host_io/regular_file.h"
#include "kernel/atomic_file.h"
#include "kernel/dos_paths.h"
#include "kernel/instance.h"
#include "kernel/profile.h"
#include "kernel/windows_directory.h"
#include <w16/kernel.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

namespace {

using namespace w16;

constexpr std::size_t kMaxRememberedFiles = 32;
constexpr std::size_t kMaxProfileBytes = 16u << 20;   // anything past this is not read
// A file of exactly this size is still remembered.
constexpr std::size_t kMaxRememberedBytes = 1u << 20; // larger files are parsed on each call

// A file replaced by renaming another over it normally shows a new inode, and ctime also moves
// when a program sets mtime back after an edit.
struct FileStamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    struct timespec mtime {
    }, ctime{};
    bool operator==(const FileStamp& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
               ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

FileStamp stampOf(const struct stat& st) {
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

// Shared ownership lets a caller go on using a profile after its cache entry has been replaced or
// dropped.
struct Remembered {
    FileStamp stamp;
    std::shared_ptr<const Profile> profile;
};

struct ProfileCache {
    std::unordered_map<std::string, Remembered> files;
};

// The host path of a profile name: a plain name lives in the Windows directory.
std::optional<std::string> profilePath(LPCSTR fileName) {
    if (!fileName || !*fileName) return std::nullopt;
    std::string name = fileName;
    // A separator or a colon makes the name a path, passed on as written: ".\GAME.INI" does not go
    // to the Windows directory, while "GAME.INI" does.
    if (name.find_first_of("\\/:") == std::string::npos) {
        if (!windowsDirectoryHost()) return std::nullopt;
        name = std::string(kWindowsDirectory) + "\\" + name;
    }
    return resolveDosPath(name);
}

// Reads up to the size that stat reported. If the file grows meanwhile, the added bytes are left
// out, but the stamp comes from that same earlier stat, so the next call sees a difference and
// parses again.
std::shared_ptr<const Profile> readProfile(const std::string& host, const struct stat& st) {
    UniqueFd file = w16::host::openRegularFile(host, O_RDONLY).fd;
    if (!file) return nullptr;
    int fd = file.get();
    std::string bytes;
    std::size_t want = std::min<std::size_t>(
        static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)), kMaxProfileBytes);
    bytes.resize(want);
    std::size_t got = 0;
    // read may deliver fewer bytes than asked for, so the loop goes on until want is reached or
    // nothing more comes.
    while (got < want) {
        ssize_t n = ::read(fd, bytes.data() + got, want - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    // A file that shrank after the stat would otherwise leave zero bytes at the end of the text.
    bytes.resize(got);
    return std::make_shared<const Profile>(Profile::Parse(bytes));
}

// The current content of a profile file; an empty profile when it does not exist.
std::shared_ptr<const Profile> loadProfile(const std::string& host) {
    auto& cache = Instance::the<ProfileCache>();
    struct stat st;
    if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        // Dropping the entry frees the parsed text of a file that is gone or is no longer a
        // regular file.
        cache.files.erase(host);
        return std::make_shared<const Profile>();
    }
    // The stamp must come from before the read. One taken afterwards could describe newer content
    // than was parsed, and the stale profile would pass as current.
    FileStamp stamp = stampOf(st);
    auto it = cache.files.find(host);
    if (it != cache.files.end() && it->second.stamp == stamp) return it->second.profile;
    auto profile = readProfile(host, st);
    if (!profile) return std::make_shared<const Profile>();
    if (static_cast<std::size_t>(st.st_size) > kMaxRememberedBytes) return profile;
    // A full cache is emptied as a whole, which needs no record of use. Profiles already handed
    // out live on through their shared pointers.
    if (cache.files.size() >= kMaxRememberedFiles) cache.files.clear();
    cache.files[host] = Remembered{stamp, profile};
    return profile;
}

// Needs size of at least 1, which GetPrivateProfileString checks. "Hello" with size 4 stores "Hel"
// and returns 3; the terminator is not counted.
int copyString(std::string_view text, LPSTR buffer, int size) {
    std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// Names, each terminated, and one more zero; a list too long is cut, ends in two zeros,
// and counts size - 2.
int copyList(const std::vector<std::string_view>& names, LPSTR buffer, int size) {
    // With size 1 there is room for a single zero, so the list's double ending is written from
    // size 2 up.
    if (size < 2 || names.empty()) {
        buffer[0] = '\0';
        if (size >= 2) buffer[1] = '\0';
        return 0;
    }
    std::size_t room = static_cast<std::size_t>(size) - 1; // keep one byte for the final zero
    std::size_t at = 0;
    for (std::string_view name : names) {
        // For "ab" and "cd" with size 6, room is 5 and at is 3 after "ab". "cd" needs 3 more
        // bytes, so one character fits: the buffer holds ab, zero, c, zero, zero, and the result
        // is 4. With size 10 both fit and the result is 6.
        if (at + name.size() + 1 > room) {
            std::size_t n = room - 1 > at ? room - 1 - at : 0;
            std::memcpy(buffer + at, name.data(), std::min(n, name.size()));
            buffer[size - 2] = '\0';
            buffer[size - 1] = '\0';
            return size - 2;
        }
        std::memcpy(buffer + at, name.data(), name.size());
        at += name.size();
        buffer[at++] = '\0';
    }
    buffer[at] = '\0';
    return static_cast<int>(at);
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

bool hasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

std::string_view firstLine(std::string_view s) {
    // Without a line break find_first_of gives npos, and substr then returns the whole text.
    return s.substr(0, s.find_first_of("\r\n"));
}

// The atoi rule: blanks, an optional sign, digits; stops at the first other character.
long atoiRule(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long value = 0;
    // The mask leaves twenty bits, so the multiplication by ten cannot overflow however many
    // digits follow: "1048577" ends as 1. Text without leading digits gives 0.
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        value = (value * 10 + (s[i] - '0')) & 0xFFFFF; // 16-bit arithmetic keeps only the low bits
    return negative ? -value : value;
}

} // namespace

int GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                            LPCSTR fileName) {
    if (!buffer || size <= 0) return 0;
    auto host = profilePath(fileName);
    if (!host) return copyString(trimmed(defaultValue ? defaultValue : ""), buffer, size);
    auto profile = loadProfile(*host);
    // The section is tested first, so a null section lists section names whatever the key is.
    if (!section) return copyList(profile->sections(), buffer, size);
    if (!key) return copyList(profile->keys(section), buffer, size);
    // A key that is present with nothing after '=' counts as found: the caller gets an empty
    // string, not the default.
    if (auto value = profile->value(section, key)) return copyString(*value, buffer, size);
    std::string_view fallback = defaultValue ? defaultValue : "";
    // Blanks at the front of the default stay, those at its end go.
    while (!fallback.empty() && (fallback.back() == ' ' || fallback.back() == '\t'))
        fallback.remove_suffix(1);
    return copyString(fallback, buffer, size);
}

UINT GetPrivateProfileInt(LPCSTR section, LPCSTR key, int defaultValue, LPCSTR fileName) {
    auto host = profilePath(fileName);
    if (!host || !section || !key) return static_cast<UINT>(defaultValue);
    auto profile = loadProfile(*host);
    auto value = profile->value(section, key);
    if (!value) return static_cast<UINT>(defaultValue);
    long n = atoiRule(*value);
    // Negative numbers become 0. The default stands for a missing key, not for an unreadable
    // number, so "x=abc" gives 0 as well.
    return n < 0 ? 0 : static_cast<UINT>(n);
}

BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    if (!section) return key == nullptr && value == nullptr ? TRUE : FALSE; // all NULL: flush
    std::string_view name = trimmed(section);
    // The reader ends a section name at the first ']' and a line at its break, so a name with
    // either could not be found again after writing.
    if (name.empty() || name.find(']') != std::string_view::npos || hasLineBreak(name))
        return FALSE;
    std::string_view keyName = key ? trimmed(key) : std::string_view();
    // An '=' in the key would move the split point, and a leading '[' or ';' could turn the line
    // into a header or a comment when read back.
    if (key && (keyName.empty() || keyName.find('=') != std::string_view::npos ||
                hasLineBreak(keyName) || keyName.front() == '[' || keyName.front() == ';'))
        return FALSE;
    auto host = profilePath(fileName);
    if (!host) return FALSE;

    // Edits go to a copy, because the loaded profile may be shared with the cache. A failed write
    // then leaves the cached content as it was.
    Profile edited = *loadProfile(*host);
    // A null key removes the whole section, even when a value is given; a null value removes the
    // key. A value is cut at its first line break so that it cannot add lines of its own.
    bool changed = !key     ? edited.removeSection(name)
                   : !value ? edited.removeKey(name, keyName)
                            : edited.set(name, keyName, trimmed(firstLine(value)));
    if (!changed) {
        // Removing what is not there is a success and creates no file.
        if (!key || !value) return TRUE;
        struct stat st;
        if (::stat(host->c_str(), &st) == 0) return TRUE; // the value is already there
    }
    if (!replaceFileContents(*host, edited.text())) return FALSE;
    // The next call must parse the new file even if its stamp happened to equal the remembered
    // one.
    Instance::the<ProfileCache>().files.erase(*host);
    return TRUE;
}

int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size) {
    return GetPrivateProfileString(section, key, defaultValue, buffer, size, "WIN.INI");
}

UINT GetProfileInt(LPCSTR section, LPCSTR key, int defaultValue) {
    return GetPrivateProfileInt(section, key, defaultValue, "WIN.INI");
}

BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value) {
    return WritePrivateProfileString(section, key, value, "WIN.INI");
}
