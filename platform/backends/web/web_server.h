// The HTTP and WebSocket server of the web backend, on a thread of its own.
//
// Serves the page on 127.0.0.1 to requests that carry the session's token and upgrades
// such requests on /ws to a WebSocket. One page is active at a time: a new one takes over
// and the one before is told so and closed. Requests without the token, from another
// host name, too large or malformed get a refusal or a closed connection, nothing more;
// so does a connection that has not sent its whole request within a short deadline.
// Everything the program sends goes through send(), from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace w16 {

class WebServer {
  public:
    // Called on the server's thread.
    struct Events {
        std::function<void(std::string message)> message; // a text message of the active page
        std::function<void()> connected;                  // a page became the active one
        std::function<void()> lost;                       // the active page went away
        std::function<void()> behind; // frames were dropped: the page needs the whole screen
    };
    static constexpr std::size_t kMaxIncoming = 64 * 1024; // one message from the page
    static constexpr std::size_t kMaxQueued = 16u << 20;   // bytes waiting for a slow page
    // Connections waiting for their request at once; when all are taken, the one waiting
    // longest goes to make room, so silent connections cannot lock a page out.
    static constexpr std::size_t kMaxWaiting = 64;

    // A server on 127.0.0.1:port (0: a free port) serving `page`; nullptr with the reason
    // when the port cannot be had.
    static std::unique_ptr<WebServer> Start(std::uint16_t port, std::string token, std::string page,
                                            Events events, std::string& why);
    virtual ~WebServer() = default;

    virtual std::uint16_t port() const = 0;
    // Queues a binary message for the active page; frames may be dropped when it lags.
    virtual void send(std::string message, bool frame) = 0;
    // Sends a last message, closes the page's connection and stops (waits a bounded time).
    virtual void stop(std::string lastMessage) = 0;
};

} // namespace w16
