/*
 * Sets up and uses Unix stream sockets that connect processes of one user. A service name becomes
 * a file path inside a private directory; a server binds and listens there, a client connects
 * there, and both ends compare the kernel's record of the peer's uid with their own. The functions
 * keep no state between calls: what the processes share is the socket file. Sockets made here are
 * non-blocking, so the send and receive functions treat "would block" as a normal outcome.
 */
#include "services/dde/transport.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace w16::dde {

namespace {

// Makes one directory level (mode 0700) or accepts an existing one we own.
bool privateDirectory(const std::string& path, bool tighten) {
    // An existing entry is no failure yet; the checks below decide whether it will do.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st;
    // lstat() does not follow a symbolic link, so a link planted under this name fails the
    // directory test even if it leads to a directory we own.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    // Only group and other bits count as open: 0755 & 0077 is 0055 and gets tightened, 0700 gives
    // 0. Without tighten the mode stays as found.
    if (tighten && (st.st_mode & 0077) != 0 && ::chmod(path.c_str(), 0700) != 0) return false;
    return true;
}

bool fillAddress(const std::string& path, sockaddr_un& addr) {
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    // The path needs room for its terminator as well, hence >= and the copy of size() + 1 bytes
    // below.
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
    // The result fits poll()'s int: a deadline 90 seconds away gives 60000, a past one 0. Less
    // than a millisecond left is cut to 0 too and so counts as expired.
    return left.count() < 0 ? 0 : static_cast<int>(std::min<long long>(left.count(), 60000));
}

} // namespace

std::optional<std::string> RuntimeDirectory() {
    std::string base;
    bool tightenBase = false;
    // An unset, empty or relative value falls through to /tmp, where the uid in the name keeps
    // users apart.
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg == '/') {
        base = std::string(xdg) + "/w16";
    } else {
        base = "/tmp/w16-" + std::to_string(::getuid());
        tightenBase = true;
    }
    // The base is checked before the directory inside it, because the owner of the base could swap
    // what lies below.
    if (!privateDirectory(base, tightenBase)) return std::nullopt;
    std::string dir = base + "/dde";
    if (!privateDirectory(dir, true)) return std::nullopt;
    return dir;
}

std::optional<std::string> ServiceSocketPath(const std::string& service) {
    if (service.empty() || service.size() > 64) return std::nullopt;
    std::string file;
    for (unsigned char c : service) {
        // Upper-casing comes first, so "Progman" and "PROGMAN" meet at one socket. Only ASCII
        // letters change, whatever the locale.
        if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-') {
            file += static_cast<char>(c);
        } else {
            // Room for a percent sign, two digits and the terminator. c is unsigned, so a byte
            // such as 0xE9 gives %E9 and not a longer sign-extended number.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            file += hex;
        }
    }
    auto dir = RuntimeDirectory();
    if (!dir) return std::nullopt;
    std::string path = *dir + "/" + file;
    // Escaping triples a byte, so a name within 64 bytes can still give a path too long for a
    // socket address.
    if (path.size() >= sizeof(sockaddr_un{}.sun_path)) return std::nullopt;
    return path;
}

std::optional<uid_t> PeerUid(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) return std::nullopt;
    return cred.uid;
}

ListenResult ListenService(const std::string& path, UniqueFd& out) {
    sockaddr_un addr;
    if (!fillAddress(path, addr)) return ListenResult::Failed;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0) {
        // A live server keeps the name; a socket nobody answers on is left over and goes.
        UniqueFd probe(newSocket());
        if (probe && connectTo(probe.get(), path)) return ListenResult::InUse;
        // The type is tested before unlink() runs, so a file that is not a socket stays where it
        // is.
        if (!S_ISSOCK(st.st_mode) || ::unlink(path.c_str()) != 0) return ListenResult::Failed;
    }
    UniqueFd fd(newSocket());
    if (!fd) return ListenResult::Failed;
    // Another server may have taken the path since the check above; bind() then reports EADDRINUSE
    // and the name counts as in use.
    if (::bind(fd.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        return errno == EADDRINUSE ? ListenResult::InUse : ListenResult::Failed;
    ::chmod(path.c_str(), 0600);
    // bind() has already created the file, so a failure here must remove it again.
    if (::listen(fd.get(), 16) != 0) {
        ::unlink(path.c_str());
        return ListenResult::Failed;
    }
    // out is assigned only on success; after InUse or Failed the caller's descriptor is as it was.
    out = std::move(fd);
    return ListenResult::Listening;
}

UniqueFd ConnectService(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::getuid())
        return {};
    UniqueFd fd(newSocket());
    if (!fd || !connectTo(fd.get(), path)) return {};
    // The owner of the file does not prove who is listening, so the connected peer's uid is
    // checked as well. On refusal fd closes as it leaves scope.
    auto peer = PeerUid(fd.get());
    if (!peer || !PeerAllowed(*peer, ::getuid())) return {};
    return fd;
}

UniqueFd AcceptPeer(int listenFd) {
    for (;;) {
        int raw = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (raw < 0) {
            // An interrupted call or a client that gave up while queued says nothing about the
            // next connection, so the loop goes on. Other errors, including an empty queue, end it
            // with an invalid descriptor.
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return {};
        }
        UniqueFd fd(raw);
        auto peer = PeerUid(fd.get());
        if (peer && PeerAllowed(*peer, ::getuid())) return fd;
        // Refused: closing tells the peer at once; look at the next one.
    }
}

bool SendAll(int fd, std::span<const std::uint8_t> bytes, Deadline deadline) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A send may take part of the bytes, so done marks where the next one starts. MSG_NOSIGNAL
        // turns a closed peer into an error return; without it SIGPIPE could end the process.
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            // The deadline is looked at only when the socket is full, so bytes that fit at once go
            // out even after it has passed.
            int wait = millisUntil(deadline);
            if (wait == 0 || ::poll(&p, 1, wait) <= 0) return false;
            continue;
        }
        return false;
    }
    return true;
}

long ReadSome(int fd, std::uint8_t* buffer, std::size_t size) {
    for (;;) {
        ssize_t n = ::recv(fd, buffer, size, 0);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? -1 : -2;
    }
}

} // namespace w16::dde
