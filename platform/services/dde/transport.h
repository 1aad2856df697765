// The sockets under conversations: the runtime directory, one listening socket per
// service, connections, the same-user check and the byte moves with deadlines.
#pragma once

#include "host_io/unique_fd.h"

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>

namespace w16::dde {

using Deadline = std::chrono::steady_clock::time_point;

// The folder of this drive C's services: $XDG_RUNTIME_DIR/w16/dde/<drive> (else the same
// under $XDG_CACHE_HOME/w16-run or ~/.cache/w16-run), each level mode 0700 and owned by us.
// Programs of different drives C never meet. nullopt, with the folder and the reason on
// the error output, when a level cannot be made or someone else owns it.
std::optional<std::string> runtimeDirectory();
// The name of a drive C's folder of services: the same for the same real folder.
std::string driveNamespace(const std::string& hostDriveC);
// The socket path of a service (its name upper-cased, unusual bytes escaped); nullopt when
// the name is empty or the path would be too long.
std::optional<std::string> serviceSocketPath(const std::string& service);

// True when a peer of uid may talk to a process running as self.
inline bool peerAllowed(uid_t peer, uid_t self) {
    return peer == self;
}
// The uid of the process at the other end of a connected socket.
std::optional<uid_t> peerUid(int fd);

enum class ListenResult { Listening, InUse, Failed };
// Binds the service's socket (a stale socket of a dead server is replaced).
ListenResult listenService(const std::string& path, UniqueFd& out);
// Connects to the service's socket, which must be a socket we own, served by our user.
UniqueFd connectService(const std::string& path);
// The next connection of a listening socket whose peer is our user; an invalid fd when
// none is waiting or none can be taken, and then *outOfDescriptors tells whether the
// process ran out of descriptors (the listener stays readable). Peers of other users are
// closed here.
UniqueFd acceptPeer(int listenFd, bool* outOfDescriptors = nullptr);

// Writes all bytes before the deadline; false on failure or time-out.
bool sendAll(int fd, std::span<const std::uint8_t> bytes, Deadline deadline);
// Reads what is there (fd non-blocking); the count, 0 at the end of the stream, -1 when
// nothing is waiting, -2 on error.
long readSome(int fd, std::uint8_t* buffer, std::size_t size);

} // namespace w16::dde
