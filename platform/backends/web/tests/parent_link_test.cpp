// How a program started by a web program finds its parent's server and announces its page.
#include "backends/web/parent_link.h"

#include "backends/web/web_server.h"

#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <gtest/gtest.h>

namespace w16 {
namespace {

// Has the one form parseParentServer accepts: 32 lower-case hexadecimal digits.
constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

TEST(ParentServer, IsPortAndToken) {
    auto p = parseParentServer(std::string("8080:") + kToken);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->port, 8080);
    EXPECT_EQ(p->token, kToken);
    // Covers a missing colon, missing digits, ports on both sides of the valid range, a letter
    // behind the digits, and tokens of the wrong length.
    for (const char* bad : {"", ":", "8080", "8080:", "0:0123456789abcdef0123456789abcdef",
                            "65536:0123456789abcdef0123456789abcdef",
                            "80x:0123456789abcdef0123456789abcdef", "8080:0123", "8080:not-hex"})
        EXPECT_FALSE(parseParentServer(bad)) << bad;
    EXPECT_EQ(childAnnouncement(*p, 4242, "ff"),
              std::string("/child?t=") + kToken + "&port=4242&token=ff");
}

TEST(ParentServer, AnAnnouncedPageIsOfferedToThePersonsPage) {
    namespace asio = boost::asio;
    namespace websocket = boost::beast::websocket;
    std::string why;
    WebServer::Events events;
    // Port 0 has the system pick a free port, which is read back from the server afterwards.
    auto server = WebServer::Start(0, kToken, "page", std::move(events), why);
    ASSERT_TRUE(server) << why;
    asio::io_context ioc;
    websocket::stream<asio::ip::tcp::socket> ws(ioc);
    ws.next_layer().connect({asio::ip::address_v4::loopback(), server->port()});
    // The page connects before the announcement, so that there is somebody to offer the child's
    // page to.
    ws.handshake("127.0.0.1:" + std::to_string(server->port()), std::string("/ws?t=") + kToken);
    ParentServer parent{server->port(), kToken};
    const std::string child = "fedcba9876543210fedcba9876543210";
    EXPECT_TRUE(announceToParent(parent, 4242, child));
    boost::beast::flat_buffer b;
    // Waits for the offer, whose address is made of the announced port and token.
    ws.read(b);
    EXPECT_EQ(boost::beast::buffers_to_string(b.data()),
              "J{\"t\":\"open\",\"url\":\"http://127.0.0.1:4242/?t=" + child + "\"}");
    // announceToParent sends the token as it is; the false comes from not getting a 200 back.
    EXPECT_FALSE(announceToParent(parent, 4242, "not a token"));
    EXPECT_FALSE(announceToParent({parent.port, "00000000000000000000000000000000"}, 4242, child))
        << "a stranger without the parent's token";
    server->stop({});
    // With the server stopped there is nobody to answer 200, and the call has to come back with
    // false and not hang.
    EXPECT_FALSE(announceToParent(parent, 4242, child)) << "the parent is gone";
}

} // namespace
} // namespace w16
