/*
 * Lets a child program find its parent's server and tell it about the child's own page. The value
 * "PORT:TOKEN" is parsed strictly into a ParentServer, from which the request target and then a
 * small HTTP request over loopback are made. The parent's token admits the request, while the port
 * and token passed beside it describe the child's page.
 */
#include "backends/web/parent_link.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <charconv>

namespace w16 {
namespace {

bool isToken(std::string_view t) {
    return t.size() == 32 && t.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// A socket closed when it goes out of scope.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

std::optional<ParentServer> parseParentServer(std::string_view value) {
    std::size_t colon = value.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    unsigned port = 0;
    std::string_view digits = value.substr(0, colon);
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    // The end check refuses trailing characters: from_chars alone would read "80x" as 80.
    if (ec != std::errc() || end != digits.data() + digits.size() || port == 0 || port > 65535)
        return std::nullopt;
    std::string_view token = value.substr(colon + 1);
    if (!isToken(token)) return std::nullopt;
    return ParentServer{static_cast<std::uint16_t>(port), std::string(token)};
}

std::string childAnnouncement(const ParentServer& parent, std::uint16_t port,
                              std::string_view token) {
    return "/child?t=" + parent.token + "&port=" + std::to_string(port) +
           "&token=" + std::string(token);
}

bool announceToParent(const ParentServer& parent, std::uint16_t port, std::string_view token) {
    Fd s{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    if (s.fd < 0) return false;
    // Linux applies the send timeout to connect as well, so both limits are set before connecting.
    timeval limit{1, 0};
    ::setsockopt(s.fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(s.fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(parent.port);
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s.fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) return false;
    std::string request = "GET " + childAnnouncement(parent, port, token) +
                          " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(parent.port) +
                          "\r\nConnection: close\r\n\r\n";
    // Without MSG_NOSIGNAL, a server that has closed the connection could end this program with
    // SIGPIPE.
    if (::send(s.fd, request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size()))
        return false;
    char reply[64];
    ssize_t n = ::recv(s.fd, reply, sizeof reply, 0);
    // "HTTP/1.1 " takes nine characters, so the status code is at 9 to 11 and needs at least
    // twelve bytes.
    return n >= 12 && std::string_view(reply, static_cast<std::size_t>(n)).substr(9, 3) == "200";
}

} // namespace w16
