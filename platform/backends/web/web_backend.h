// The web backend: the virtual screen in a browser on this machine.
//
// Implements: a page served on 127.0.0.1 behind a random token (printed with the address
// on standard error), the changed rectangles streamed to it compressed over a WebSocket
// with the software cursor laid in, the browser's mouse, wheel and keyboard as input
// (virtual keys and 8-bit text as on the desktop), the browser's clipboard both ways,
// the bell as a tone, the page title following the active window's caption, one page at
// a time (a new one takes over), and the page told when the program ends. Lacks: several
// pages at once, sound beyond the bell, the browser's window size (the screen is fixed).
#pragma once

#include "backends/backend.h"
#include "backends/common/cursor_overlay.h"
#include "backends/common/descriptor_watch.h"
#include "backends/common/host_input.h"
#include "backends/web/web_server.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace w16 {

struct BrowserMessage;

class WebBackend final : public Backend {
  public:
    // Most messages a page may have waiting before more are dropped.
    static constexpr std::size_t kMaxInbox = 8192;

    // Serves a screen of the given size on the port (0: a free one); nullptr with the
    // reason when the server cannot start.
    static std::unique_ptr<WebBackend> Open(int screenWidth, int screenHeight, std::uint16_t port,
                                            std::string& why);
    ~WebBackend() override;

    const char* name() const override { return "web"; }
    void arrange(std::span<const HostWindow> windows) override;
    void present(const ScreenPixels& screen, std::span<const RECT> changed,
                 const CursorOverlay& cursor) override;
    bool pollEvent(InputEvent& event) override;
    void waitForInput(std::optional<HostTime> deadline, std::span<const int> descriptors) override;
    std::optional<std::string> hostClipboardText() override { return m_clipboard; }
    void setHostClipboardText(const std::string& utf8) override;
    void beep() override;

    std::uint16_t port() const { return m_server->port(); }
    const std::string& token() const { return m_token; }
    // The address a person opens.
    std::string address() const;

  private:
    // What the server's thread hands over; guarded by its mutex.
    struct Inbox {
        std::mutex mutex;
        std::condition_variable arrived;
        std::deque<std::string> messages;
        bool connected = false; // a page just became the active one
        bool refresh = false;   // the active page needs the whole screen
        bool attached = false;  // some page is active
        bool woken = false;     // one of the program's descriptors is readable
    };

    WebBackend(int width, int height) : m_width(width), m_height(height) {}
    void takeInbox();
    void translate(const BrowserMessage& m);
    void translateKey(const BrowserMessage& m);
    void releaseEverything();
    void sendWholeScreen();
    void sendHello();
    void sendControl(const std::string& json);
    void updateTitle(bool force);
    void answerSync();

    int m_width;
    int m_height;
    std::string m_token;
    std::shared_ptr<Inbox> m_inbox = std::make_shared<Inbox>();
    std::unique_ptr<WebServer> m_server;
    bool m_attached = false;
    ScreenPixels m_screen;
    CursorTracker m_cursor;
    HostInput m_input;
    POINT m_pointer{};
    std::string m_title;               // as the page was last told
    std::string m_activeTitle = "w16"; // the active window's caption
    std::optional<std::string> m_clipboard;
    std::optional<std::uint32_t> m_sync;
    DescriptorWatch m_watch{[inbox = m_inbox] {
        std::lock_guard lock(inbox->mutex);
        inbox->woken = true;
        inbox->arrived.notify_one();
    }};
};

} // namespace w16
