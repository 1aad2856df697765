// The backend inside a running platform, with a real WebSocket client as the page:
// what the page is sent when it connects, what its input does to a window, the clipboard,
// the bell, the sync answer and the last word when the program ends.
#include "backends/web/web_backend.h"

#include "backends/headless/headless_backend.h"
#include "backends/web/frame_encoder.h"
#include "gdi/screen.h"
#include "kernel/instance.h"
#include "kernel/settings.h"
#include "user/user_state.h"

#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <w16/controls.h>
#include <w16/gdi.h>
#include <w16/styles.h>
#include <w16/user.h>
#include <w16/vkeys.h>

#include <zlib.h>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace w16 {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// A page: a WebSocket client whose own thread collects what the program sends.
class TestPage {
  public:
    // Connecting and the handshake block, so once the constructor returns the page is accepted and
    // its reader is running.
    TestPage(std::uint16_t port, const std::string& token) : m_ws(m_ioc) {
        m_ws.next_layer().connect({asio::ip::address_v4::loopback(), port});
        m_ws.handshake("127.0.0.1:" + std::to_string(port), "/ws?t=" + token);
        m_ws.text(true);
        m_reader = std::thread([this] { readAll(); });
    }
    // Shutting down the socket makes the waiting read fail, which ends the reader; without it join
    // would wait for ever. No WebSocket close is sent, so for the program the page just vanishes.
    // The error code is ignored because the program may have closed the connection first.
    ~TestPage() {
        beast::error_code ec;
        m_ws.next_layer().shutdown(tcp::socket::shutdown_both, ec);
        m_reader.join();
    }
    void send(const std::string& text) { m_ws.write(asio::buffer(text)); }
    // Returns a copy, so a test can walk through the messages while the reader goes on adding to
    // the list.
    std::vector<std::string> received() {
        std::lock_guard lock(m_mutex);
        return m_got;
    }
    bool closed() {
        std::lock_guard lock(m_mutex);
        return m_closed;
    }
    std::size_t count() {
        std::lock_guard lock(m_mutex);
        return m_got.size();
    }

  private:
    void readAll() {
        for (;;) {
            beast::flat_buffer b;
            beast::error_code ec;
            m_ws.read(b, ec);
            // Locked only after the read has returned: a lock held while waiting would block the
            // test whenever it looks at the messages.
            std::lock_guard lock(m_mutex);
            if (ec) {
                m_closed = true;
                return;
            }
            m_got.push_back(beast::buffers_to_string(b.data()));
        }
    }
    // Declared before the stream, which is built on it and has to be destroyed first.
    asio::io_context m_ioc;
    websocket::stream<tcp::socket> m_ws;
    // Started in the constructor's body and not in its initializer list, because the thread uses
    // the members declared below.
    std::thread m_reader;
    std::mutex m_mutex;
    std::vector<std::string> m_got;
    bool m_closed = false;
};

int get16(const std::string& m, std::size_t at) {
    return static_cast<unsigned char>(m[at]) | (static_cast<unsigned char>(m[at + 1]) << 8);
}

// A whole program with a frame window and an edit control, run on the test's own thread. Its
// windows handle messages only while a test pumps, so after sending input a test has to call
// sync() or pumpUntil() before it looks at the result.
class WebProgram : public ::testing::Test {
  protected:
    static constexpr int kW = 320, kH = 240;
    void SetUp() override {
        m_instance = std::make_unique<Instance>();
        Settings s = currentSettings();
        s.screenWidth = kW;
        s.screenHeight = kH;
        s.clock = ClockMode::Manual;
        s.backend = "web";
        s.automation.clear();
        overrideSettings(s);
        std::string why;
        auto web = WebBackend::Open(kW, kH, 0, why);
        ASSERT_TRUE(web) << why;
        // Taken before ownership moves to the user state, and valid only as long as that backend
        // stays installed.
        backend = web.get();
        userState().setBackend(std::move(web));
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hbrBackground = GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = "WebTestFrame";
        RegisterClass(&wc);
        frame = CreateWindow("WebTestFrame", "Rates for clerks", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                             10, 10, 200, 120, 0, 0, 0, nullptr);
        ASSERT_TRUE(frame);
        edit = CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 120, 24, frame,
                            0, 0, nullptr);
        ASSERT_TRUE(edit);
        // The keys a page sends go to the focused window, so the typing tests find their text
        // here.
        SetFocus(edit);
        pump();
    }
    // The page goes first, so that its reader has been joined before the program it talks to is
    // taken down.
    void TearDown() override {
        m_page.reset();
        m_instance.reset();
    }
    // Runs the program until the condition holds (a hang guard, not a measurement).
    template <typename F> bool pumpUntil(F done) {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < giveUp) {
            pump();
            // Asked after pumping, since the pump is what lets the page's input take effect.
            if (done()) return true;
        }
        return false;
    }
    void pump() {
        MSG m;
        // One empty queue is not the end: input from the page can arrive in between, so the queue
        // is drained several times.
        for (int i = 0; i < 8; ++i)
            while (PeekMessage(&m, 0, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessage(&m);
            }
    }
    // Returns once the first frame is there. A test that takes count() afterwards has a mark that
    // separates the greeting from what its own actions cause.
    TestPage& connect() {
        m_page = std::make_unique<TestPage>(backend->port(), backend->token());
        EXPECT_TRUE(pumpUntil([&] { return hasFrame(0); }));
        return *m_page;
    }
    // Compares whole messages, and only those from the given index on, so that an earlier equal
    // message is not taken for a new one.
    bool has(const std::string& message, std::size_t from = 0) {
        auto got = m_page->received();
        for (std::size_t i = from; i < got.size(); ++i)
            if (got[i] == message) return true;
        return false;
    }
    bool hasFrame(std::size_t from) {
        auto got = m_page->received();
        for (std::size_t i = from; i < got.size(); ++i)
            if (!got[i].empty() && got[i][0] == kFrameMessage) return true;
        return false;
    }
    // Syncs with the program: every frame its input made has been sent when this returns.
    void sync(int n) {
        // The number must be new for the page: the search starts at the first message and would
        // find an old answer with the same number at once.
        m_page->send("s\t" + std::to_string(n));
        ASSERT_TRUE(
            pumpUntil([&] { return has("J{\"t\":\"idle\",\"n\":" + std::to_string(n) + "}"); }));
    }
    // The text comes in the program's 8-bit set, not in UTF-8, and is cut at 255 characters.
    std::string text(HWND h) {
        char buf[256] = {};
        GetWindowText(h, buf, sizeof buf);
        return buf;
    }

    std::unique_ptr<Instance> m_instance;
    std::unique_ptr<TestPage> m_page;
    WebBackend* backend = nullptr;
    HWND frame = 0, edit = 0;
};

TEST_F(WebProgram, TheAddressCarriesTheToken) {
    EXPECT_EQ(backend->address(),
              "http://127.0.0.1:" + std::to_string(backend->port()) + "/?t=" + backend->token());
    EXPECT_EQ(backend->token().size(), 32u);
}

TEST_F(WebProgram, APageThatConnectsGetsTheScreenSizeTitleAndWholeScreen) {
    TestPage& page = connect();
    auto got = page.received();
    // At least the greeting, the title and one frame.
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[0], "J{\"t\":\"hello\",\"w\":320,\"h\":240}");
    EXPECT_TRUE(has("J{\"t\":\"title\",\"s\":\"Rates for clerks\"}"));
    std::string whole;
    for (const std::string& m : got)
        if (m[0] == kFrameMessage) {
            whole = m;
            break;
        }
    // In a frame the count is at 1, then x, y, width and height of the first rectangle at 3, 5, 7
    // and 9. With a single rectangle the compressed pixels start at 11.
    ASSERT_EQ(get16(whole, 1), 1);
    EXPECT_EQ(get16(whole, 3), 0);
    EXPECT_EQ(get16(whole, 7), kW);
    EXPECT_EQ(get16(whole, 9), kH);
    // The pixels are the screen's (the cursor sits elsewhere).
    SetCursorPos(kW - 1, kH - 1);
    std::vector<unsigned char> rgb(kW * kH * 3);
    uLongf size = rgb.size();
    ASSERT_EQ(uncompress(rgb.data(), &size, reinterpret_cast<const Bytef*>(whole.data() + 11),
                         whole.size() - 11),
              Z_OK);
    Surface& screen = Screen();
    int differ = 0;
    for (int y = 0; y < kH - 40; ++y)
        for (int x = 0; x < kW - 40; ++x) {
            std::uint32_t p = screen.row32(y)[x] & 0xFFFFFF;
            const unsigned char* q = &rgb[(y * kW + x) * 3];
            // Counts the differing pixels, so that a failure shows how much is wrong and not just
            // that something is.
            differ += p != static_cast<std::uint32_t>((q[0] << 16) | (q[1] << 8) | q[2]);
        }
    EXPECT_EQ(differ, 0);
}

TEST_F(WebProgram, KeysFromThePageTypeAndTheRepaintIsSentBeforeTheSyncAnswer) {
    TestPage& page = connect();
    std::size_t before = page.count();
    // The modifiers tell what is held with each event: 1 for Shift while it is down, and 0 again
    // in the message that releases it.
    page.send("k\t1\tShiftLeft\tShift\t1");
    page.send("k\t1\tKeyQ\tQ\t1");
    page.send("k\t0\tKeyQ\tQ\t1");
    page.send("k\t0\tShiftLeft\tShift\t0");
    page.send("k\t1\tDigit3\t3\t0");
    page.send("k\t0\tDigit3\t3\t0");
    sync(1);
    EXPECT_EQ(text(edit), "Q3");
    auto got = page.received();
    std::size_t bytes = 0;
    bool frameBeforeIdle = false;
    for (std::size_t i = before; i < got.size(); ++i) {
        if (got[i][0] == kFrameMessage) {
            frameBeforeIdle = true;
            bytes += got[i].size();
        }
        // Only frames ahead of the answer count. A repaint that came after it would break what
        // sync() promises.
        if (got[i].starts_with("J{\"t\":\"idle\"")) break;
    }
    EXPECT_TRUE(frameBeforeIdle);
    // The whole screen would be 320 × 240 × 3 = 230400 bytes before compression.
    EXPECT_LT(bytes, 4096u) << "two typed characters' repaints";
}

TEST_F(WebProgram, TheBrowsersClipboardIsPastedAndACopyGoesBack) {
    TestPage& page = connect();
    // The text goes ahead of Ctrl+V, so that it is on the clipboard when the paste runs. The three
    // UTF-8 bytes of the euro sign arrive in the control as the single byte 0x80.
    page.send("c\tfrom the browser \xE2\x82\xAC");
    page.send("k\t1\tControlLeft\tControl\t2");
    page.send("k\t1\tKeyV\tv\t2");
    page.send("k\t0\tKeyV\tv\t2");
    page.send("k\t0\tControlLeft\tControl\t0");
    sync(1);
    EXPECT_EQ(text(edit), "from the browser \x80");
    std::size_t before = page.count();
    // The low word is the start and the high word the end, so characters 0 to 3, "from", are
    // selected.
    SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 4));
    SendMessage(edit, WM_COPY, 0, 0);
    EXPECT_TRUE(pumpUntil([&] { return has("J{\"t\":\"clip\",\"s\":\"from\"}", before); }));
}

TEST_F(WebProgram, TheBellAndTheCaptionReachThePage) {
    TestPage& page = connect();
    std::size_t before = page.count();
    MessageBeep(0);
    // The quotes in the caption check that the title is escaped for JSON.
    SetWindowText(frame, "Quorvane \"1\"");
    EXPECT_TRUE(pumpUntil([&] {
        return has("J{\"t\":\"bell\"}", before) &&
               has("J{\"t\":\"title\",\"s\":\"Quorvane \\\"1\\\"\"}", before);
    }));
}

TEST_F(WebProgram, WhatAPageHeldDownIsLetGoWhenItGoes) {
    TestPage& page = connect();
    // The release is left out on purpose, so only the lost connection can let the key go.
    page.send("k\t1\tShiftLeft\tShift\t1");
    sync(1);
    // The high bit of the state means down, which makes the value negative.
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    m_page.reset();
    EXPECT_TRUE(pumpUntil([&] { return GetKeyState(VK_SHIFT) >= 0; }));
}

// Line scrolls a window with a scroll bar was sent, up positive.
struct ScrollLog {
    int lines = 0;
};

// Adds up line scrolls in the log the window points to: wParam 0 is a line up and counts 1, wParam
// 1 a line down and counts -1. Other scroll codes add nothing.
LRESULT scrollingProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_VSCROLL) {
        // The window's extra words are 32 bits each: the pointer is kept in two.
        auto low = static_cast<std::uint32_t>(GetWindowLong(h, 0));
        auto high = static_cast<std::uint32_t>(GetWindowLong(h, 4));
        auto* log = reinterpret_cast<ScrollLog*>((static_cast<std::uintptr_t>(high) << 32) | low);
        // Until the test has stored the pointer the extra words are zero, and a scroll is then
        // ignored.
        if (log) log->lines += wParam == 0 ? 1 : wParam == 1 ? -1 : 0;
        return 0;
    }
    return DefWindowProc(h, msg, wParam, lParam);
}

TEST_F(WebProgram, TheWheelScrollsTheWindowUnderThePointer) {
    WNDCLASS wc{};
    wc.lpfnWndProc = scrollingProc;
    // Room for two 32-bit words, at offsets 0 and 4, which together hold the pointer to the log.
    wc.cbWndExtra = 8;
    wc.lpszClassName = "WebTestScroller";
    RegisterClass(&wc);
    ScrollLog log;
    HWND list = CreateWindow("WebTestScroller", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 50, 100,
                             40, frame, 0, 0, nullptr);
    auto at = reinterpret_cast<std::uintptr_t>(&log);
    SetWindowLong(list, 0, static_cast<LONG_PTR>(at & 0xFFFFFFFFu));
    SetWindowLong(list, 4, static_cast<LONG_PTR>(at >> 32));
    RECT r;
    GetWindowRect(list, &r);
    TestPage& page = connect();
    // A wheel message carries no point, so the pointer has to be moved over the window first. The
    // rectangle is in screen coordinates, as the page's points are.
    page.send("m\t" + std::to_string(r.left + 5) + "\t" + std::to_string(r.top + 5));
    page.send("w\t3");
    page.send("w\t-1");
    sync(1);
    // Three lines up and one down leave 3 - 1 = 2.
    EXPECT_EQ(log.lines, 2);
}

TEST_F(WebProgram, MalformedInputIsIgnoredAndTheProgramGoesOn) {
    TestPage& page = connect();
    // An empty message, an unknown kind, missing fields, words for numbers, a button out of range
    // and a negative sync number.
    for (const char* junk : {"", "zzz", "k\t1", "m\tx\ty", "d\t5\t5\t9", "s\t-4"})
        page.send(junk);
    page.send("k\t1\tKeyA\ta\t0");
    // The answer shows that the connection outlived the junk, and the text that none of it typed
    // anything.
    sync(7);
    EXPECT_EQ(text(edit), "a");
}

TEST_F(WebProgram, ThePageIsToldWhenTheProgramEnds) {
    TestPage& page = connect();
    userState().setBackend(std::make_unique<HeadlessBackend>());
    // The web backend went with the replacement, so the plain pointer must not be used any more.
    backend = nullptr;
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Nothing is pumped here: the page's own thread is what notices the end of the connection.
    while (!page.closed() && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(page.closed());
    // The reader marks the page closed only after it has stored every message it read, so the last
    // entry is the program's last word.
    EXPECT_EQ(page.received().back(), "J{\"t\":\"ended\"}");
}

} // namespace
} // namespace w16
