// The server on loopback, spoken to by real HTTP and WebSocket clients: who gets in, what
// a malformed or oversized request gets, and one page at a time.
#include "backends/web/web_server.h"

#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

namespace w16 {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// 32 hex digits, the form the server's address carries.
constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

double cpuSeconds() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Whether the peer closed or reset the connection on fd within ms milliseconds.
bool closedWithin(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, ms) <= 0) return false;
    char byte;
    ssize_t n = ::recv(fd, &byte, 1, MSG_DONTWAIT);
    return n == 0 || (n < 0 && errno == ECONNRESET);
}

// Every descriptor of the process taken, under a lowered limit, until it goes.
class DescriptorsTaken {
  public:
    DescriptorsTaken() {
        ::getrlimit(RLIMIT_NOFILE, &m_old);
        rlimit low = m_old;
        low.rlim_cur = std::min<rlim_t>(m_old.rlim_cur, 256); // quick to fill
        m_lowered = ::setrlimit(RLIMIT_NOFILE, &low) == 0;
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            m_taken.push_back(fd);
    }
    ~DescriptorsTaken() {
        for (int fd : m_taken)
            ::close(fd);
        ::setrlimit(RLIMIT_NOFILE, &m_old);
    }
    bool lowered() const { return m_lowered; }

  private:
    rlimit m_old{};
    bool m_lowered = false;
    std::vector<int> m_taken;
};

// What the server told the program, waited for with a generous limit so a broken
// server fails the test instead of hanging it.
struct Heard {
    // Guards all the fields below: the server calls its handlers on a thread of its own while the
    // test thread waits.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> messages;
    int connected = 0;
    int lost = 0;
    template <typename F> bool waitFor(F done) {
        std::unique_lock lock(mutex);
        // The condition runs with the mutex held, so it can read the fields directly but must not
        // take the lock again. The result is what the condition said last, false after ten
        // seconds.
        return changed.wait_for(lock, std::chrono::seconds(10), done);
    }
};

class Server : public ::testing::Test {
  protected:
    void SetUp() override {
        WebServer::Events e;
        // The handlers keep a pointer to this fixture, so the server must be gone before the
        // fields they change.
        e.message = [this](std::string m) {
            note([&] { heard.messages.push_back(std::move(m)); });
        };
        e.connected = [this] { note([&] { ++heard.connected; }); };
        e.lost = [this] { note([&] { ++heard.lost; }); };
        std::string why;
        server = WebServer::Start(0, kToken, "<html>the page</html>", std::move(e), why);
        ASSERT_TRUE(server) << why;
        // Built from the port the system chose. Requests have to name exactly this host, port
        // included.
        host = "127.0.0.1:" + std::to_string(server->port());
    }
    // The change is made under the lock and then announced, so a waiting test cannot miss it
    // between its check and its sleep.
    template <typename F> void note(F change) {
        std::lock_guard lock(heard.mutex);
        change();
        heard.changed.notify_all();
    }
    tcp::socket connect() {
        tcp::socket s(ioc);
        s.connect({asio::ip::address_v4::loopback(), server->port()});
        return s;
    }
    // Writes raw bytes and reads everything until the server closes.
    std::string raw(const std::string& bytes) {
        tcp::socket s = connect();
        asio::write(s, asio::buffer(bytes));
        std::string got;
        beast::error_code ec;
        char buf[4096];
        // Any error ends the loop, so an orderly end and a reset look the same. An empty result
        // means the server closed without a single byte of answer.
        for (;;) {
            std::size_t n = s.read_some(asio::buffer(buf), ec);
            if (ec) break;
            got.append(buf, n);
        }
        return got;
    }
    http::response<http::string_body> get(const std::string& target, const std::string& hostName) {
        tcp::socket s = connect();
        // 11 stands for HTTP/1.1. The host name is a parameter of its own, so a test can reach the
        // right server under a wrong name.
        http::request<http::empty_body> req{http::verb::get, target, 11};
        req.set(http::field::host, hostName);
        http::write(s, req);
        beast::flat_buffer b;
        http::response<http::string_body> res;
        http::read(s, b, res);
        return res;
    }
    using Page = websocket::stream<tcp::socket>;
    std::unique_ptr<Page> page(const std::string& target, beast::error_code& ec,
                               const std::string& origin = "") {
        auto ws = std::make_unique<Page>(connect());
        // Must be set before the handshake, whose request it changes. Browsers send an Origin with
        // a WebSocket request; with an empty one the header is left out, as other clients do.
        ws->set_option(websocket::stream_base::decorator([origin](websocket::request_type& r) {
            if (!origin.empty()) r.set(http::field::origin, origin);
        }));
        ws->handshake(host, target, ec);
        // The stream is returned even when the handshake failed, so callers go by ec.
        return ws;
    }
    std::unique_ptr<Page> page() {
        beast::error_code ec;
        auto ws = page(std::string("/ws?t=") + kToken, ec);
        EXPECT_FALSE(ec) << ec.message();
        return ws;
    }
    static std::string read(Page& ws, beast::error_code& ec) {
        beast::flat_buffer b;
        // Blocks until a whole message or an error comes; the text means something when ec is
        // clear.
        ws.read(b, ec);
        return beast::buffers_to_string(b.data());
    }

    asio::io_context ioc;
    Heard heard;
    // Declared after heard, so it is destroyed first and no handler can touch a record that is
    // gone.
    std::unique_ptr<WebServer> server;
    std::string host;
};

TEST_F(Server, ServesThePageOnlyWithTheToken) {
    auto ok = get(std::string("/?t=") + kToken, host);
    EXPECT_EQ(ok.result(), http::status::ok);
    EXPECT_EQ(ok.body(), "<html>the page</html>");
    EXPECT_EQ(ok[http::field::cache_control], "no-store");
    // The tokens are missing, empty, wrong in the last digit and one character too long. Then the
    // right token comes with a foreign host name and with the host lacking its port. An unknown
    // path with a good token gets 404 instead of 403.
    struct {
        std::string target, host;
        http::status status;
    } refused[] = {
        {"/", host, http::status::forbidden},
        {"/?t=", host, http::status::forbidden},
        {"/?t=0123456789abcdef0123456789abcdee", host, http::status::forbidden},
        {std::string("/?t=") + kToken + "0", host, http::status::forbidden},
        {std::string("/?t=") + kToken, "evil.example:80", http::status::forbidden},
        {std::string("/?t=") + kToken, "127.0.0.1", http::status::forbidden},
        {std::string("/other?t=") + kToken, host, http::status::not_found},
    };
    for (const auto& r : refused) {
        auto res = get(r.target, r.host);
        EXPECT_EQ(res.result(), r.status) << r.target << " " << r.host;
        // A refusal must not carry the page in its body either.
        EXPECT_EQ(res.body().find("the page"), std::string::npos);
    }
}

TEST_F(Server, AMalformedOrOversizedRequestOnlyClosesTheConnection) {
    // Not even an error status comes back; the connection is just closed.
    EXPECT_EQ(raw("NONSENSE\r\n\r\n"), "");
    EXPECT_EQ(
        raw("GET / HTTP/1.1\r\nHost: " + host + "\r\nX: " + std::string(20000, 'a') + "\r\n\r\n"),
        "");
    EXPECT_EQ(raw("POST /?t=" + std::string(kToken) + " HTTP/1.1\r\nHost: " + host +
                  "\r\nContent-Length: 5\r\n\r\nhello"),
              "")
        << "a request with a body";
    // The server is still there for the next one.
    EXPECT_EQ(get(std::string("/?t=") + kToken, host).result(), http::status::ok);
}

// Connections that never send a request hold every waiting slot and more; the page and
// its WebSocket are still served, and the connection waiting longest is the one that went.
TEST_F(Server, SilentConnectionsCannotLockThePageOut) {
    for (std::size_t extra : {std::size_t{0}, std::size_t{1}, std::size_t{20}}) {
        std::vector<tcp::socket> silent;
        for (std::size_t i = 0; i < WebServer::kMaxWaiting + extra; ++i)
            silent.push_back(connect());
        auto res = get(std::string("/?t=") + kToken, host);
        EXPECT_EQ(res.result(), http::status::ok) << extra << " more than the slots";
        EXPECT_EQ(res.body(), "<html>the page</html>");
        EXPECT_TRUE(page()) << extra;
        // The page's request took a slot too, so the oldest silent one was closed.
        char c;
        beast::error_code ec;
        silent.front().read_some(asio::buffer(&c, 1), ec);
        EXPECT_EQ(ec, asio::error::eof) << extra;
    }
}

TEST_F(Server, AWebSocketNeedsTheTokenAndThePagesOwnOrigin) {
    beast::error_code ec;
    // The returned stream is dropped at once, which closes its socket; what counts is the error.
    page("/ws", ec);
    EXPECT_TRUE(ec) << "no token";
    page(std::string("/ws?t=") + kToken, ec, "http://evil.example");
    EXPECT_TRUE(ec) << "a foreign page";
    EXPECT_EQ(heard.connected, 0);
    page(std::string("/ws?t=") + kToken, ec, "http://" + host);
    EXPECT_FALSE(ec) << ec.message();
    // The handshake can finish on the client's side before the handler has run, so the count is
    // waited for.
    EXPECT_TRUE(heard.waitFor([&] { return heard.connected == 1; }));
}

TEST_F(Server, CarriesMessagesBothWays) {
    auto ws = page();
    // Ensures the server has taken the page on before anything is sent to it.
    ASSERT_TRUE(heard.waitFor([&] { return heard.connected == 1; }));
    ws->text(true);
    ws->write(asio::buffer(std::string("k\t1\tKeyA\ta\t0")));
    ASSERT_TRUE(heard.waitFor([&] { return heard.messages.size() == 1; }));
    EXPECT_EQ(heard.messages[0], "k\t1\tKeyA\ta\t0");
    // The second argument chooses a binary or a text message. The reads below expect the two in
    // the order they were sent.
    server->send("Fframe", true);
    server->send("J{}", false);
    beast::error_code ec;
    EXPECT_EQ(read(*ws, ec), "Fframe");
    EXPECT_TRUE(ws->got_binary());
    EXPECT_EQ(read(*ws, ec), "J{}");
}

TEST_F(Server, AnOversizedMessageClosesThatPage) {
    auto ws = page();
    ASSERT_TRUE(heard.waitFor([&] { return heard.connected == 1; }));
    ws->text(true);
    // One byte above the limit, the smallest size that must be refused. The page is reported as
    // lost, and no part of the message reaches the program.
    ws->write(asio::buffer(std::string(WebServer::kMaxIncoming + 1, 'c')));
    beast::error_code ec;
    read(*ws, ec);
    EXPECT_TRUE(ec);
    EXPECT_TRUE(heard.waitFor([&] { return heard.lost == 1; }));
    EXPECT_TRUE(heard.messages.empty());
}

TEST_F(Server, ASecondPageTakesOverAndTheFirstIsTold) {
    auto first = page();
    ASSERT_TRUE(heard.waitFor([&] { return heard.connected == 1; }));
    auto second = page();
    // Once the second page is counted, the first has been replaced, and its notice can be read.
    ASSERT_TRUE(heard.waitFor([&] { return heard.connected == 2; }));
    beast::error_code ec;
    EXPECT_EQ(read(*first, ec), R"(J{"t":"taken"})");
    read(*first, ec);
    // This error means a proper WebSocket close, not a connection that was cut, so the first page
    // can tell the two apart.
    EXPECT_EQ(ec, websocket::error::closed);
    server->send("Fnew", true);
    EXPECT_EQ(read(*second, ec), "Fnew");
    // A takeover is reported as another connection and not as a loss, so the count of connections
    // reaches 2 while this stays 0.
    EXPECT_EQ(heard.lost, 0) << "the page that took over is the program's page";
}

TEST_F(Server, StoppingSendsTheLastWordAndCloses) {
    auto ws = page();
    ASSERT_TRUE(heard.waitFor([&] { return heard.connected == 1; }));
    // Returns although the page has not read anything yet; the last word is still delivered
    // afterwards.
    server->stop(R"(J{"t":"ended"})");
    beast::error_code ec;
    EXPECT_EQ(read(*ws, ec), R"(J{"t":"ended"})");
    // This page read nothing while the server stopped, so the closing handshake may not
    // have finished: the connection ends either way.
    read(*ws, ec);
    EXPECT_TRUE(ec);
}

// Out of descriptors the listener stays readable and every accept fails: each waiting
// client is taken and closed at once instead of being left hanging, the server does not
// spin meanwhile, and it serves again once descriptors are back.
TEST_F(Server, OutOfDescriptorsWaitingClientsAreRefusedAndTheServerDoesNotSpin) {
    std::vector<tcp::socket> clients; // opened now: connecting takes no new descriptor
    for (int i = 0; i < 3; ++i) {
        clients.emplace_back(ioc);
        clients.back().open(tcp::v4());
    }
    double used = 0;
    std::vector<bool> closedByServer;
    {
        DescriptorsTaken taken;
        ASSERT_TRUE(taken.lowered());
        double before = cpuSeconds();
        for (tcp::socket& c : clients) {
            c.connect({asio::ip::address_v4::loopback(), server->port()});
            closedByServer.push_back(closedWithin(c.native_handle(), 3000));
        }
        std::this_thread::sleep_for(std::chrono::seconds(1)); // idle, out of descriptors
        used = cpuSeconds() - before;
    }
    EXPECT_EQ(closedByServer, std::vector<bool>(clients.size(), true)) << "left hanging";
    EXPECT_LT(used, 0.3) << "the server spun while out of descriptors";
    auto res = get(std::string("/?t=") + kToken, host);
    EXPECT_EQ(res.result(), http::status::ok);
    EXPECT_EQ(res.body(), "<html>the page</html>");
}

} // namespace
} // namespace w16
