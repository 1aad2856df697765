/*
 * Runs an HTTP and WebSocket listener on the loopback address, with one thread executing all the
 * handlers. An accepted socket becomes an HttpConnection, which reads one request under a
 * deadline, checks host and token, and then writes one response or gives its socket to a
 * PageSocket. Core holds what they share: the active page, the connections still waiting for a
 * request and the state of a stop in progress. send() and stop() post their work to the server's
 * thread, so page state needs no lock. Pending handlers keep connections alive, so stop() must
 * destroy the context while Core still exists.
 */
#include "backends/web/web_server.h"

#include "backends/web/access_token.h"
#include "host_io/unique_fd.h"

#include <utility> // before asio, which uses std::exchange

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

namespace w16 {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Request = http::request<http::empty_body>;

// The result refers to the same bytes, so it is valid only as long as the request it came from.
std::string_view sv(beast::string_view s) {
    return {s.data(), s.size()};
}

constexpr std::size_t kMaxHeader = 8 * 1024;
// A browser on this machine sends its request at once; a connection that does not is
// dropped soon. Answering a request with the token may take longer.
constexpr auto kRequestTime = std::chrono::seconds(2);
constexpr auto kAnswerTime = std::chrono::seconds(10);
// Bounds how long stop() waits for the last page to finish closing; after that the context is
// stopped anyway.
constexpr auto kStopWait = std::chrono::seconds(1);
// After a failed accept the listener is left alone this long: it stays readable while
// descriptors are short, and looking again at once would only spin.
constexpr auto kAcceptPause = std::chrono::milliseconds(100);

// Opening /dev/null takes up one descriptor and nothing else, which acceptFailed() can give back
// when it needs one. O_CLOEXEC keeps it out of programs started from here.
UniqueFd openReserve() {
    return UniqueFd(::open("/dev/null", O_RDONLY | O_CLOEXEC));
}

// The errno values mean something only in the system category; the same number in another category
// is a different error, so the category is checked first.
bool outOfDescriptors(const beast::error_code& ec) {
    if (ec.category() != boost::system::system_category()) return false;
    int e = ec.value();
    return e == EMFILE || e == ENFILE || e == ENOBUFS || e == ENOMEM;
}

class Core;

// The WebSocket of one page: one read outstanding, writes one after another from a
// queue whose size is bounded (frames go first when a page falls behind).
class PageSocket : public std::enable_shared_from_this<PageSocket> {
  public:
    PageSocket(tcp::socket socket, Core& core) : m_ws(std::move(socket)), m_core(core) {}
    void accept(const Request& request);
    void queue(std::string bytes, bool frame);
    void closeAfter(std::string last);

  private:
    void read();
    void write();
    void close();

    // An entry marked as a frame may be discarded when the page falls behind; the others stay
    // queued in order.
    struct Outgoing {
        std::string bytes;
        bool frame;
    };
    websocket::stream<beast::tcp_stream> m_ws;
    // A plain reference is enough because stop() destroys the handlers that own this object before
    // Core's members go.
    Core& m_core;
    beast::flat_buffer m_in;
    std::deque<Outgoing> m_out;
    // Sum of the sizes in m_out, including the entry being written, which is subtracted only when
    // its write ends.
    std::size_t m_queued = 0;
    bool m_writing = false;
    // Set once a close has been asked for: queue() takes nothing more, while entries already
    // queued are still written.
    bool m_closing = false;
    // Set when the close handshake starts or a read or write fails; from then on nothing is queued
    // and no second close begins.
    bool m_closed = false;
};

// One HTTP request before it is known to carry the token.
class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
  public:
    HttpConnection(tcp::socket socket, Core& core);
    ~HttpConnection();
    void start();
    // Closes a connection still waiting for its request, to make room for a new one.
    void drop();

  private:
    void route();
    void respond(http::status status, std::string body, const char* type);

    beast::tcp_stream m_stream;
    Core& m_core;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::empty_body>> m_parser;
    http::response<http::string_body> m_response;
    bool m_waiting = true; // in the core's list of connections waiting for their request
};

class Core final : public WebServer {
  public:
    Core(std::string token, std::string page, Events events)
        : m_token(std::move(token)), m_page(std::move(page)), m_events(std::move(events)) {
        // The hint of 1 tells Asio that a single thread runs the context. The context, acceptor
        // and timer are optionals so that stop() can destroy them in a chosen order before the
        // other members.
        m_ioc.emplace(1);
        m_acceptor.emplace(*m_ioc);
        m_acceptPause.emplace(*m_ioc);
    }
    // When stop() has already run, or listen() failed, there is no thread to join and this call
    // returns at once.
    ~Core() override { stop({}); }

    bool listen(std::uint16_t port, std::string& why);
    std::uint16_t port() const override { return m_port; }
    void send(std::string message, bool frame) override;
    void stop(std::string lastMessage) override;

    // On the server's thread.
    void activate(const std::shared_ptr<PageSocket>& page);
    void gone(const PageSocket* page);
    void closed(const PageSocket* page);
    // A page that has been taken over can still be finishing reads and writes. Comparing it with
    // the active page, here and in message(), keeps its events from reaching the program.
    void behind(const PageSocket* page) {
        if (page == m_active.get() && m_events.behind) m_events.behind();
    }
    void message(const PageSocket* page, std::string text) {
        if (page == m_active.get() && m_events.message) m_events.message(std::move(text));
    }
    const std::string& token() const { return m_token; }
    const std::string& page() const { return m_page; }
    bool hostAllowed(std::string_view host) const;
    bool offerChild(std::string_view port, std::string_view token);
    bool originAllowed(std::string_view origin) const;
    // Connections waiting for their request, the longest waiting first.
    void waiting(HttpConnection* c) { m_waiting.push_back(c); }
    void answered(HttpConnection* c) { m_waiting.remove(c); }

  private:
    void acceptNext();
    void acceptFailed(const beast::error_code& ec);

    std::string m_token;
    std::string m_page;
    Events m_events;
    std::optional<asio::io_context> m_ioc;
    std::optional<tcp::acceptor> m_acceptor;
    std::optional<asio::steady_timer> m_acceptPause;
    // Held so that a connection can still be taken, and refused, when descriptors run out.
    UniqueFd m_reserve;
    std::thread m_thread;
    std::uint16_t m_port = 0;
    // Used on the server's thread, and by stop() only after that thread has been joined.
    std::shared_ptr<PageSocket> m_active;
    std::list<HttpConnection*> m_waiting;
    bool m_stopped = false;
    // The last page's close, waited for by stop().
    std::mutex m_stopMutex;
    std::condition_variable m_stopDone;
    bool m_lastClosed = false;
    // The page stop() is waiting for; it is only compared, never dereferenced, so it may outlive
    // the object.
    const PageSocket* m_closing = nullptr;
};

// ---- PageSocket ----

void PageSocket::accept(const Request& request) {
    // The WebSocket stream keeps its own timeouts, set just below, so the timer of the TCP stream
    // beneath it is turned off to keep the two from interfering.
    beast::get_lowest_layer(m_ws).expires_never();
    websocket::stream_base::timeout t{};
    t.handshake_timeout = std::chrono::seconds(10);
    // The server pings an idle page; one that stops answering is let go.
    t.idle_timeout = std::chrono::seconds(60);
    // Pings go out after half the idle time: a silent page is pinged at about 30 seconds and
    // dropped at 60 if nothing comes back.
    t.keep_alive_pings = true;
    m_ws.set_option(t);
    // A longer message makes the pending read fail, which ends the page through the error branch
    // of read().
    m_ws.read_message_max(WebServer::kMaxIncoming);
    m_ws.binary(true);
    // The handler's shared pointer is what keeps this object alive. If the handshake fails it is
    // simply released, as the core has not heard of the page yet. On success activate() runs
    // before the first read, so the connected event comes before any message.
    m_ws.async_accept(request, [self = shared_from_this()](beast::error_code ec) {
        if (ec) return;
        self->m_core.activate(self);
        self->read();
    });
}

void PageSocket::read() {
    m_ws.async_read(m_in, [self = shared_from_this()](beast::error_code ec, std::size_t) {
        // The page closing, a timeout and a broken connection all end here. gone() reports the
        // loss if this page is active, and closed() wakes a stop() that waits for it; self keeps
        // the object alive after the core lets go of it.
        if (ec) {
            self->m_closed = true;
            self->m_core.gone(self.get());
            self->m_core.closed(self.get());
            return;
        }
        // Binary messages from the page are read and discarded; only text reaches the program.
        if (self->m_ws.got_text())
            self->m_core.message(self.get(), beast::buffers_to_string(self->m_in.data()));
        // async_read appends to the buffer, so without this the next message would arrive with the
        // previous one in front of it.
        self->m_in.consume(self->m_in.size());
        self->read();
    });
}

// Runs on the server's thread. With 15 MiB queued, a new 2 MiB entry passes the 16 MiB limit:
// waiting frames are erased and the behind event is raised. If the new entry is a frame it is
// dropped as well; any other message is still appended, even if the total remains over the limit.
void PageSocket::queue(std::string bytes, bool frame) {
    if (m_closed || m_closing) return;
    if (m_queued + bytes.size() > WebServer::kMaxQueued) {
        // The page cannot keep up: waiting frames go (all but the one being written),
        // and the page gets the whole screen once it has caught up.
        std::size_t keep = m_writing ? 1 : 0;
        for (auto it = m_out.begin() + static_cast<std::ptrdiff_t>(keep); it != m_out.end();) {
            if (it->frame) {
                m_queued -= it->bytes.size();
                it = m_out.erase(it);
            } else {
                ++it;
            }
        }
        // A handler that answers this event with send() does not re-enter queue(), because send()
        // only posts.
        m_core.behind(this);
        if (frame) return;
    }
    // The size has to be added before the next line moves the string away.
    m_queued += bytes.size();
    m_out.push_back({std::move(bytes), frame});
    if (!m_writing) write();
}

// Writes the front entry and is called again from its own completion handler until the queue is
// empty, so there is never more than one write outstanding, as the WebSocket stream requires. A
// close asked for in the meantime starts only once everything queued has gone out.
void PageSocket::write() {
    if (m_out.empty()) {
        m_writing = false;
        if (m_closing) close();
        return;
    }
    m_writing = true;
    // The buffer refers to the string inside m_out without copying it, so the entry is popped in
    // the handler and not before.
    m_ws.async_write(asio::buffer(m_out.front().bytes),
                     [self = shared_from_this()](beast::error_code ec, std::size_t) {
                         self->m_queued -= self->m_out.front().bytes.size();
                         self->m_out.pop_front();
                         // After a failed write the rest of the queue cannot be delivered. It is
                         // cleared and the core is told, which also reports the page as lost if it
                         // was active.
                         if (ec) {
                             self->m_out.clear();
                             self->m_queued = 0;
                             self->m_writing = false;
                             self->m_closed = true;
                             self->m_core.closed(self.get());
                             return;
                         }
                         self->write();
                     });
}

// The last message must be queued before m_closing is set, since queue() refuses everything
// afterwards. With a write in progress the close is left to write(), which starts it when the
// queue runs empty. A second call does nothing, and its message is not sent.
void PageSocket::closeAfter(std::string last) {
    if (m_closed || m_closing) return;
    if (!last.empty()) queue(std::move(last), false);
    m_closing = true;
    if (!m_writing) close();
}

void PageSocket::close() {
    if (m_closed) return;
    m_closed = true;
    // The result is ignored: whether or not the page answered the close, the core learns that it
    // is finished, so stop() need not wait out its limit.
    m_ws.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code) {
        self->m_core.closed(self.get());
    });
}

// ---- HttpConnection ----

HttpConnection::HttpConnection(tcp::socket socket, Core& core)
    : m_stream(std::move(socket)), m_core(core) {
    // The core's list holds a raw pointer, so each way out of waiting has to remove it: a complete
    // request, drop() or the destructor. m_waiting records whether that has been done.
    m_core.waiting(this);
}

HttpConnection::~HttpConnection() {
    if (m_waiting) m_core.answered(this);
}

// Can run twice for one connection: first to make room, then from the failed read that this
// causes. The second pass finds m_waiting false and the socket already closed, and changes
// nothing.
void HttpConnection::drop() {
    if (m_waiting) m_core.answered(this);
    m_waiting = false;
    beast::error_code ignored;
    m_stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
    m_stream.socket().close(ignored); // the pending read ends, and with it the connection
}

void HttpConnection::start() {
    m_parser.emplace();
    m_parser->header_limit(kMaxHeader);
    // No request served here needs a body, so one that announces a body fails to parse and is
    // dropped.
    m_parser->body_limit(0);
    // The deadline covers reading the whole request and is not renewed by partial data, so sending
    // a byte now and then does not prolong it.
    m_stream.expires_after(kRequestTime);
    http::async_read(m_stream, m_buffer, *m_parser,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) {
                         // A malformed, oversized or unfinished request: the connection goes.
                         if (ec) {
                             self->drop();
                             return;
                         }
                         // Taken off the list before routing, so a connection being answered
                         // neither counts towards kMaxWaiting nor gets closed to make room for
                         // another.
                         self->m_core.answered(self.get());
                         self->m_waiting = false;
                         self->m_stream.expires_after(kAnswerTime);
                         self->route();
                     });
}

// The checks go from general to specific: host name, token, method, then path. A caller without
// the token therefore gets the same refusal for every path and learns nothing about which ones
// exist.
void HttpConnection::route() {
    const Request& req = m_parser->get();
    if (!m_core.hostAllowed(sv(req[http::field::host])))
        return respond(http::status::forbidden, "Unknown host name.\n", "text/plain");
    std::string_view target = sv(req.target());
    auto token = queryValue(target, "t");
    if (!token || !tokenMatches(*token, m_core.token()))
        return respond(http::status::forbidden,
                       "This page needs the address the program printed, with its token.\n",
                       "text/plain");
    if (req.method() != http::verb::get)
        return respond(http::status::method_not_allowed, "Only GET.\n", "text/plain");
    std::string_view path = targetPath(target);
    if (path == "/ws" && websocket::is_upgrade(req)) {
        // Browsers send Origin with a WebSocket request, and it must then name this server. A
        // client that sends none is let through on its token alone.
        auto origin = req.find(http::field::origin);
        if (origin != req.end() && !m_core.originAllowed(sv(origin->value())))
            return respond(http::status::forbidden, "Foreign page.\n", "text/plain");
        // The socket moves to the new PageSocket, so this connection must not respond after this
        // point; it ends when the read handler returns.
        auto page = std::make_shared<PageSocket>(m_stream.release_socket(), m_core);
        page->accept(req);
        return;
    }
    if (path == "/") return respond(http::status::ok, m_core.page(), "text/html; charset=utf-8");
    if (path == "/child") {
        // A program this one started has a page of its own: the person's page offers it.
        auto port = queryValue(target, "port");
        auto child = queryValue(target, "token");
        if (!port || !child || !m_core.offerChild(*port, *child))
            return respond(http::status::bad_request, "No such page.\n", "text/plain");
        return respond(http::status::ok, "Offered.\n", "text/plain");
    }
    respond(http::status::not_found, "Not here.\n", "text/plain");
}

// The response is a member because async_write uses it until the handler runs, long after this
// function has returned.
void HttpConnection::respond(http::status status, std::string body, const char* type) {
    m_response = {};
    m_response.result(status);
    m_response.version(11);
    m_response.set(http::field::content_type, type);
    m_response.set(http::field::cache_control, "no-store");
    // The page's address carries the token in its query, so browsers are told not to pass that
    // address on as a referrer.
    m_response.set("Referrer-Policy", "no-referrer");
    m_response.set("X-Content-Type-Options", "nosniff");
    m_response.set("X-Frame-Options", "DENY");
    m_response.set("Content-Security-Policy",
                   "default-src 'none'; script-src 'unsafe-inline'; style-src 'unsafe-inline'; "
                   "img-src data:; connect-src 'self'; frame-ancestors 'none'");
    m_response.body() = std::move(body);
    m_response.keep_alive(false);
    // Works out Content-Length from the body, so it has to come after the body is set.
    m_response.prepare_payload();
    http::async_write(m_stream, m_response,
                      [self = shared_from_this()](beast::error_code, std::size_t) {
                          beast::error_code ignored;
                          self->m_stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
                      });
}

// ---- Core ----

bool Core::listen(std::uint16_t port, std::string& why) {
    beast::error_code ec;
    // Binding to the loopback address keeps the port unreachable from other machines.
    tcp::endpoint at(asio::ip::address_v4::loopback(), port);
    m_acceptor->open(at.protocol(), ec);
    // Allows the port to be bound again while connections of an earlier run are still in
    // TIME_WAIT. Each step runs only if the ones before it succeeded, so ec keeps the first
    // failure for the message.
    if (!ec) m_acceptor->set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) m_acceptor->bind(at, ec);
    if (!ec) m_acceptor->listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        why = "cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + ec.message();
        return false;
    }
    // With port 0 the system picks a free one, so the real number is read back; hostAllowed() and
    // originAllowed() compare against it. It is set before the thread starts and not changed
    // later.
    m_port = m_acceptor->local_endpoint().port();
    m_reserve = openReserve();
    // The first accept must be pending before run() starts, because run() returns as soon as the
    // context has no work.
    acceptNext();
    m_thread = std::thread([this] { m_ioc->run(); });
    return true;
}

void Core::acceptNext() {
    m_acceptor->async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted || !m_acceptor->is_open()) return;
        if (ec) return acceptFailed(ec);
        // The front entry has waited longest, and drop() removes it from the list at once. With 64
        // waiting, the list goes to 63 and the new connection makes it 64 again.
        if (m_waiting.size() >= kMaxWaiting) m_waiting.front()->drop();
        std::make_shared<HttpConnection>(std::move(socket), *this)->start();
        acceptNext();
    });
}

// Out of descriptors, the waiting client is taken with the reserve and closed at once,
// so it hears an answer instead of waiting; either way the listener rests a while.
void Core::acceptFailed(const beast::error_code& ec) {
    if (outOfDescriptors(ec)) {
        // Releasing the reserve frees the one descriptor that accept4 needs to take the client.
        m_reserve.reset();
        int listener = m_acceptor->native_handle();
        pollfd p{listener, POLLIN, 0};
        // The zero timeout only asks whether a client is still queued, so the server's thread is
        // not held up when it has already left.
        if (::poll(&p, 1, 0) > 0)
            UniqueFd(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)).reset(); // refused
        m_reserve = openReserve();
    }
    m_acceptPause->expires_after(kAcceptPause);
    m_acceptPause->async_wait([this](beast::error_code waited) {
        // stop() cancels the timer and closes the acceptor; either one ends the accept loop here.
        if (waited || m_stopped || !m_acceptor->is_open()) return;
        acceptNext();
    });
}

bool Core::hostAllowed(std::string_view host) const {
    std::string port = ":" + std::to_string(m_port);
    return host == "127.0.0.1" + port || host == "localhost" + port;
}

bool Core::originAllowed(std::string_view origin) const {
    std::string port = ":" + std::to_string(m_port);
    return origin == "http://127.0.0.1" + port || origin == "http://localhost" + port;
}

// The port must be one to five digits and the token 32 lowercase hex digits, so "8080" passes and
// "80a" does not. Such values can go into the JSON text and the address without escaping. True
// means they are well formed; with no active page nothing is sent.
bool Core::offerChild(std::string_view port, std::string_view token) {
    bool digits = !port.empty() && port.size() <= 5 &&
                  port.find_first_not_of("0123456789") == std::string_view::npos;
    bool hex =
        token.size() == 32 && token.find_first_not_of("0123456789abcdef") == std::string_view::npos;
    if (!digits || !hex) return false;
    if (m_active)
        m_active->queue("J{\"t\":\"open\",\"url\":\"http://127.0.0.1:" + std::string(port) +
                            "/?t=" + std::string(token) + "\"}",
                        false);
    return true;
}

// The old page is told and closed before it is replaced. When its close completes, gone() sees
// that it is no longer active, so a takeover raises connected but not lost. A page whose handshake
// ends after stop() began is closed straight away.
void Core::activate(const std::shared_ptr<PageSocket>& page) {
    if (m_stopped) return page->closeAfter({});
    if (m_active) m_active->closeAfter(R"(J{"t":"taken"})");
    m_active = page;
    if (m_events.connected) m_events.connected();
}

void Core::gone(const PageSocket* page) {
    if (page != m_active.get()) return;
    m_active.reset();
    if (m_events.lost) m_events.lost();
}

// May be called more than once for a page, from its read, write and close handlers; the repeats
// have no effect.
void Core::closed(const PageSocket* page) {
    if (page == m_active.get()) gone(page);
    std::lock_guard lock(m_stopMutex);
    if (page == m_closing) {
        m_lastClosed = true;
        m_stopDone.notify_all();
    }
}

// The message is moved into the posted handler, and the active page is looked up only when that
// runs. A message sent while no page is active is discarded.
void Core::send(std::string message, bool frame) {
    if (!m_ioc) return;
    asio::post(*m_ioc, [this, message = std::move(message), frame]() mutable {
        if (m_active) m_active->queue(std::move(message), frame);
    });
}

// Must be called from a thread other than the server's, since it waits for that thread and joins
// it.
void Core::stop(std::string lastMessage) {
    if (!m_thread.joinable() || !m_ioc) return;
    asio::post(*m_ioc, [this, last = std::move(lastMessage)]() mutable {
        m_stopped = true;
        beast::error_code ignored;
        m_acceptor->close(ignored);
        m_acceptPause->cancel();
        // Held while closeAfter() runs below; closed() takes the same mutex but is reached only
        // from later handlers, so the two do not deadlock.
        std::lock_guard lock(m_stopMutex);
        if (!m_active) {
            m_lastClosed = true;
            m_stopDone.notify_all();
            return;
        }
        m_closing = m_active.get();
        m_active->closeAfter(std::move(last));
    });
    {
        std::unique_lock lock(m_stopMutex);
        // The predicate covers a close that finished before the wait began, when the notification
        // has already passed.
        m_stopDone.wait_for(lock, kStopWait, [this] { return m_lastClosed; });
    }
    m_ioc->stop();
    m_thread.join();
    // The sockets go with the handlers that hold them; those refer to this object, so
    // they go now, while it is whole.
    m_active.reset();
    m_acceptPause.reset();
    m_acceptor.reset();
    // Destroying the context releases the pending handlers and the connections they own.
    // ~HttpConnection() then edits m_waiting, which is declared after m_ioc and would already be
    // gone if this were left to member destruction.
    m_ioc.reset();
}

} // namespace

std::unique_ptr<WebServer> WebServer::Start(std::uint16_t port, std::string token, std::string page,
                                            Events events, std::string& why) {
    if (token.empty()) {
        why = "no random token to protect the page with";
        return nullptr;
    }
    auto core = std::make_unique<Core>(std::move(token), std::move(page), std::move(events));
    // On failure the core is destroyed without a thread ever having started, and why already holds
    // the reason.
    if (!core->listen(port, why)) return nullptr;
    return core;
}

} // namespace w16
