/*
 * Gives each service one Unix socket file in a private folder and moves bytes over it.
 * serviceSocketPath builds the file's path and, through runtimeDirectory, makes and checks the
 * folders above it; listenService or connectService then takes that path, and acceptPeer hands out
 * the listener's connections. The sockets made here are non-blocking, so sendAll waits with poll
 * while readSome reports that nothing has come yet. Both ends ask the kernel for the other's uid
 * and drop a peer of another user.
 */
#include "services/dde/transport.h"

#include "kernel/drives.h"
#include "kernel/instance.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <set>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace w16::dde {

namespace {

// Makes one directory level (mode 0700) or accepts an existing one we own, tightening its
// mode; the reason when it cannot be used, else nullptr.
const char* privateDirectory(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return "cannot be made";
    struct stat st;
    // lstat does not follow a symbolic link, so a link to a folder is refused here too, as is a
    // plain file that made mkdir say EEXIST.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "is not a folder";
    if (st.st_uid != ::getuid()) return "belongs to another user";
    // This tightens a folder that was there before: 0755 & 0077 leaves 0055, so the mode becomes
    // 0700.
    if ((st.st_mode & 0077) != 0 && ::chmod(path.c_str(), 0700) != 0)
        return "is open to other users and cannot be made private";
    return nullptr;
}

// Names a runtime folder that cannot be used on the error output, once per folder, so the
// user learns why no program answers.
struct ReportedFolders {
    std::set<std::string> folders;
};

void reportUnusable(const std::string& folder, const char* why) {
    auto& reported = Instance::the<ReportedFolders>().folders;
    // The key is the folder alone, so a later failure of the same folder for another reason stays
    // silent.
    if (!reported.insert(folder).second) return;
    std::fprintf(stderr, "w16: the DDE folder %s %s; programs cannot talk to each other\n",
                 folder.c_str(), why);
    std::fflush(stderr);
}

bool fillAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // sun_path must also hold the closing NUL that the copy below takes along, so a path exactly
    // as long as the array is refused.
    if (path.size() >= sizeof addr.sun_path) return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

int newSocket() {
    return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// A non-blocking connect to a Unix socket completes at once or is refused.
bool connectTo(int fd, const std::string& path) {
    sockaddr_un addr;
    if (!fillAddress(path, addr)) return false;
    return ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
}

int millisUntil(Deadline deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // A deadline in the past gives 0 and not a negative number, which poll would take as waiting
    // without end.
    return left.count() < 0 ? 0 : static_cast<int>(std::min<long long>(left.count(), 60000));
}

} // namespace

std::string driveNamespace(const std::string& hostDriveC) {
    // FNV-1a over the real path: the same drive C by any spelling gives the same name.
    std::error_code ec;
    std::string key = std::filesystem::weakly_canonical(hostDriveC, ec).string();
    // A path that cannot be resolved is hashed as it was spelled, so a name still comes out.
    if (ec || key.empty()) key = hostDriveC;
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (unsigned char c : key) {
        // The byte goes in before the multiplication, and the product wraps at 64 bits. Programs
        // find each other by this name, so changing either step parts new programs from running
        // ones.
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    char text[24];
    std::snprintf(text, sizeof text, "c-%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::optional<std::string> runtimeDirectory() {
    // The base is ours alone: the session's runtime folder, else one under our own cache
    // folder, which no other user can make before us as they could in the shared /tmp.
    std::string base;
    // Only an absolute path counts; a relative one would depend on the current folder, and two
    // programs could then miss each other.
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg == '/') {
        base = std::string(xdg) + "/w16";
    } else {
        std::string cache;
        if (const char* c = std::getenv("XDG_CACHE_HOME"); c && *c == '/')
            cache = c;
        else if (const char* home = std::getenv("HOME"); home && *home == '/')
            cache = std::string(home) + "/.cache";
        if (cache.empty()) {
            reportUnusable("(none)", "neither XDG_RUNTIME_DIR nor HOME is set");
            return std::nullopt;
        }
        std::error_code ec;
        // privateDirectory makes one level only, so the cache folder must be there first. A
        // failure here needs no check: the first level below then fails and is reported.
        std::filesystem::create_directories(cache, ec);
        base = cache + "/w16-run";
    }
    auto drive = driveRoot(kDriveC);
    std::string dir = base + "/dde";
    std::string sub = dir + "/" + driveNamespace(drive ? *drive : std::string());
    // Outer levels come first, as each is the parent of the next; the first unusable one ends the
    // walk.
    for (const std::string& level : {base, dir, sub}) {
        if (const char* why = privateDirectory(level)) {
            reportUnusable(level, why);
            return std::nullopt;
        }
    }
    return sub;
}

std::optional<std::string> serviceSocketPath(const std::string& service) {
    // The limit counts bytes before escaping. Each may grow to three characters, 64 to 192, so the
    // whole path is measured again at the end.
    if (service.empty() || service.size() > 64) return std::nullopt;
    std::string file;
    for (unsigned char c : service) {
        // Only ASCII letters are folded, whatever the locale. "Rates/x" becomes "RATES%2FX": the
        // slash cannot lead out of the folder, and as '%' is escaped itself, names that differ in
        // more than case never share a file.
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
            file += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            file += hex;
        }
    }
    auto dir = runtimeDirectory();
    if (!dir) return std::nullopt;
    std::string path = *dir + "/" + file;
    if (path.size() >= sizeof(sockaddr_un{}.sun_path)) return std::nullopt;
    return path;
}

std::optional<uid_t> peerUid(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return std::nullopt;
    return cred.uid;
}

ListenResult listenService(const std::string& path, UniqueFd& out) {
    sockaddr_un addr;
    if (!fillAddress(path, addr)) return ListenResult::Failed;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) {
        // A live server keeps the name; a socket nobody answers on is left over and goes.
        UniqueFd probe(newSocket());
        if (probe && connectTo(probe.get(), path)) return ListenResult::InUse;
        // Only a socket is ever removed; any other kind of file at this path stays and the call
        // fails.
        if (!S_ISSOCK(st.st_mode) || ::unlink(path.c_str()) != 0) return ListenResult::Failed;
    }
    UniqueFd fd(newSocket());
    if (!fd) return ListenResult::Failed;
    // Another process can bind the name after the check above, which counts as in use as well.
    if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        return errno == EADDRINUSE ? ListenResult::InUse : ListenResult::Failed;
    ::chmod(path.c_str(), 0600);
    // No peer can connect before listen, so the file's mode is set by the time the first one may.
    if (::listen(fd.get(), 16) != 0) {
        ::unlink(path.c_str());
        return ListenResult::Failed;
    }
    // The caller's descriptor is replaced only on success.
    out = std::move(fd);
    return ListenResult::Listening;
}

UniqueFd connectService(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::getuid())
        return {};
    UniqueFd fd(newSocket());
    if (!fd || !connectTo(fd.get(), path)) return {};
    // The file's owner was checked before connecting; this asks who really serves the socket now
    // connected.
    auto peer = peerUid(fd.get());
    if (!peer || !peerAllowed(*peer, ::getuid())) return {};
    return fd;
}

UniqueFd acceptPeer(int listenFd, bool* outOfDescriptors) {
    if (outOfDescriptors) *outOfDescriptors = false;
    for (;;) {
        int raw = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (raw < 0) {
            // An interrupted call or a peer that left while queued says nothing about the next
            // connection, so the loop goes on.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if ((errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) &&
                outOfDescriptors)
                *outOfDescriptors = true;
            return {};
        }
        UniqueFd fd(raw);
        auto peer = peerUid(fd.get());
        if (peer && peerAllowed(*peer, ::getuid())) return fd;
        // Refused: closing tells the peer at once; look at the next one.
    }
}

bool sendAll(int fd, std::span<const std::uint8_t> bytes, Deadline deadline) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a peer that has closed into an error return, where SIGPIPE would end
        // the process. A send may take only part: 6 of 10 bytes, and the next round sends 4 from
        // offset 6.
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            // The deadline is looked at only when the socket is full; bytes that fit at once go
            // out even after it. The descriptor must be non-blocking, or send itself would wait.
            int wait = millisUntil(deadline);
            if (wait == 0 || ::poll(&p, 1, wait) <= 0) return false;
            continue;
        }
        return false;
    }
    return true;
}

long readSome(int fd, std::uint8_t* buffer, std::size_t size) {
    for (;;) {
        ssize_t n = ::recv(fd, buffer, size, 0);
        // The buffer size must not be 0, since the 0 returned would look like the end of the
        // stream.
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? -1 : -2;
    }
}

} // namespace w16::dde
