/*
 * Joins a browser page to the program's event loop. Server callbacks only fill a mutex-guarded
 * inbox and signal it; `pollEvent` empties that inbox on the program's side, turns the messages
 * into input events and greets a new page. Output goes the other way: `present` encodes changed
 * rectangles into frames, and small JSON messages carry title, clipboard, bell and sync answers.
 * `waitForInput` sleeps on the same inbox, but first answers a pending sync, so frames already
 * sent precede the answer.
 */
#include "backends/web/web_backend.h"

#include "backends/web/access_token.h"
#include "backends/web/browser_keys.h"
#include "backends/web/browser_message.h"
#include "backends/web/frame_encoder.h"
#include "backends/web/parent_link.h"
#include "backends/web/web_page.h"
#include "kernel/typed_text.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace w16 {
namespace {

// Follows the DOM numbering, where 1 is the middle button and 2 the right; 0 and every other
// number count as left.
MouseButton buttonOf(int domButton) {
    return domButton == 2   ? MouseButton::Right
           : domButton == 1 ? MouseButton::Middle
                            : MouseButton::Left;
}

} // namespace

std::unique_ptr<WebBackend> WebBackend::Open(int width, int height, std::uint16_t port,
                                             std::string& why) {
    std::unique_ptr<WebBackend> b(new WebBackend(width, height));
    b->m_token = newAccessToken();
    // The callbacks capture the shared inbox and not the backend, so it stays alive as long as
    // either side holds it.
    std::shared_ptr<Inbox> inbox = b->m_inbox;
    WebServer::Events events;
    events.message = [inbox](std::string text) {
        std::lock_guard lock(inbox->mutex);
        // A page that floods faster than the program reads loses the excess.
        if (inbox->messages.size() >= kMaxInbox) return;
        inbox->messages.push_back(std::move(text));
        inbox->arrived.notify_one();
    };
    // Input still queued from the previous page is dropped here; `takeInbox` makes up for lost
    // releases by letting everything go.
    events.connected = [inbox] {
        std::lock_guard lock(inbox->mutex);
        inbox->messages.clear();
        inbox->connected = inbox->attached = true;
        inbox->arrived.notify_one();
    };
    events.lost = [inbox] {
        std::lock_guard lock(inbox->mutex);
        inbox->attached = false;
        // The input of a page that went away must not hold keys down.
        inbox->messages.push_back("b");
        inbox->arrived.notify_one();
    };
    events.behind = [inbox] {
        std::lock_guard lock(inbox->mutex);
        inbox->refresh = true;
        inbox->arrived.notify_one();
    };
    b->m_server =
        WebServer::Start(port, b->m_token, std::string(webPage()), std::move(events), why);
    if (!b->m_server) return nullptr;
    // The parent's address must be read before the `setenv` below overwrites the same variable
    // with this server's port and token.
    if (const char* parent = std::getenv("W16_WEB_PARENT"))
        if (auto p = parseParentServer(parent)) announceToParent(*p, b->port(), b->m_token);
    // The programs this one starts announce their pages here.
    std::string self = std::to_string(b->port()) + ":" + b->m_token;
    ::setenv("W16_WEB_PARENT", self.c_str(), 1);
    return b;
}

// The check matters when `Open` fails: the backend is then destroyed without a server.
WebBackend::~WebBackend() {
    if (m_server) m_server->stop(controlMessage(R"({"t":"ended"})"));
}

std::string WebBackend::address() const {
    return "http://127.0.0.1:" + std::to_string(port()) + "/?t=" + m_token;
}

void WebBackend::present(const ScreenPixels& screen, std::span<const RECT> changed,
                         const CursorOverlay& cursor) {
    // Kept even with no page attached, so a page that connects later can be sent the whole screen.
    m_screen = screen;
    std::vector<RECT> dirty(changed.begin(), changed.end());
    m_cursor.update(cursor, dirty);
    if (m_attached && !dirty.empty()) {
        std::string frame = encodeFrame(screen, dirty, m_cursor.overlay());
        if (!frame.empty()) m_server->send(std::move(frame), true);
    }
}

void WebBackend::arrange(std::span<const HostWindow> windows) {
    std::string title = "w16";
    for (const HostWindow& w : windows)
        if (w.active && !w.title.empty()) title = w.title;
    m_activeTitle = title;
    updateTitle(false);
}

void WebBackend::sendWholeScreen() {
    if (!m_screen.pixels) return;
    RECT all{0, 0, m_screen.width, m_screen.height};
    std::string frame = encodeFrame(m_screen, std::span<const RECT>(&all, 1), m_cursor.overlay());
    if (!frame.empty()) m_server->send(std::move(frame), true);
}

void WebBackend::sendControl(const std::string& json) {
    if (m_attached) m_server->send(controlMessage(json), false);
}

// Sends size, title, clipboard, then pixels. The title is forced because `m_title` may already
// match although this page never heard it.
void WebBackend::sendHello() {
    sendControl(R"({"t":"hello","w":)" + std::to_string(m_width) + R"(,"h":)" +
                std::to_string(m_height) + "}");
    updateTitle(true);
    if (m_clipboard) sendControl(R"({"t":"clip","s":)" + jsonUtf8(*m_clipboard) + "}");
    sendWholeScreen();
}

void WebBackend::updateTitle(bool force) {
    const std::string& title = m_activeTitle;
    if (title == m_title && !force) return;
    m_title = title;
    sendControl(R"({"t":"title","s":)" + jsonUtf8(title) + "}");
}

void WebBackend::setHostClipboardText(const std::string& utf8) {
    m_clipboard = utf8;
    sendControl(R"({"t":"clip","s":)" + jsonUtf8(utf8) + "}");
}

void WebBackend::beep() {
    sendControl(R"({"t":"bell"})");
}

void WebBackend::takeInbox() {
    std::deque<std::string> messages;
    bool connected = false, refresh = false;
    {
        // Swapping under the lock keeps parsing outside it. `connected` and `refresh` are used up
        // here, while `attached` is a lasting state, copied so that sending needs no lock.
        std::lock_guard lock(m_inbox->mutex);
        messages.swap(m_inbox->messages);
        connected = m_inbox->connected;
        refresh = m_inbox->refresh;
        m_inbox->connected = m_inbox->refresh = false;
        m_attached = m_inbox->attached;
    }
    if (connected) {
        // A new page: whatever the old one held down is let go, and it sees everything.
        releaseEverything();
        sendHello();
    } else if (refresh) {
        sendWholeScreen();
    }
    for (const std::string& text : messages)
        if (auto m = parseBrowserMessage(text)) translate(*m);
}

bool WebBackend::pollEvent(InputEvent& event) {
    if (m_input.empty()) takeInbox();
    return m_input.take(event);
}

void WebBackend::translate(const BrowserMessage& m) {
    using K = InputEvent::Kind;
    using B = BrowserMessage::Kind;
    // Keeps the pointer on the screen: at width 640, x = 700 becomes 639 and x = -5 becomes 0.
    auto pointAt = [&] {
        m_pointer = {std::clamp(m.x, 0, m_width - 1), std::clamp(m.y, 0, m_height - 1)};
    };
    switch (m.kind) {
    case B::Move:
        pointAt();
        m_input.emit(K::MouseMove, m_pointer.x, m_pointer.y);
        break;
    case B::Down:
    case B::Up: {
        pointAt();
        MouseButton b = buttonOf(m.button);
        bool down = m.kind == B::Down;
        // A button's second press or a release never pressed is a page's confusion.
        if (down == m_input.isDown(b)) break;
        m_input.button(down, b, m_pointer);
        break;
    }
    case B::Wheel: {
        if (!m.lines) break;
        // A wheel turn happens at the last known pointer position; the message's own coordinates
        // are not used.
        InputEvent wheel{K::Wheel, m_pointer.x, m_pointer.y};
        wheel.lines = m.lines;
        m_input.push(wheel);
        break;
    }
    case B::Key:
        translateKey(m);
        break;
    case B::Text:
        // One event per 8-bit character. The cast keeps high ones positive: 0xE9 arrives as 233
        // even where `char` is signed.
        for (char c : typeableAnsi(m.text))
            m_input.emit(K::Char, 0, 0, MouseButton::Left, 0, static_cast<BYTE>(c));
        break;
    case B::Clipboard:
        m_clipboard = m.text;
        break;
    case B::Blur:
        releaseEverything();
        break;
    case B::Sync:
        // Only remembered until the program waits. If 4 and then 5 arrive before that, only 5 is
        // answered.
        m_sync = m.sync;
        break;
    }
}

void WebBackend::translateKey(const BrowserMessage& m) {
    BrowserKey k = browserKeyOf(m.code, m.key, m.modifiers);
    if (!k.vk) return;
    // A processed key passes 0 as the first argument where others pass their own code, and its
    // release is ignored.
    const bool processed = k.vk == kProcessedKey;
    if (!m.down) {
        if (!processed) m_input.keyUp(k.vk);
        return;
    }
    m_input.keyDown(processed ? 0 : k.vk, k.vk, k.typed);
}

void WebBackend::releaseEverything() {
    m_input.releaseAll(m_pointer);
    m_input.emit(InputEvent::Kind::FocusOut);
}

void WebBackend::answerSync() {
    if (!m_sync) return;
    sendControl(R"({"t":"idle","n":)" + std::to_string(*m_sync) + "}");
    m_sync.reset();
}

void WebBackend::waitForInput(std::optional<HostTime> deadline, std::span<const int> descriptors) {
    // Returning before the sync answer matters: translated events still queued have not been
    // handled yet.
    if (!m_input.empty()) return;
    // The program waits, so it has shown everything the page's input up to now made.
    answerSync();
    // Without a working watch the wait is cut to 10 ms so descriptors get looked at again; a
    // deadline 50 ms away shrinks to 10, one 4 ms away stays.
    if (!descriptors.empty() && !m_watch.watch(descriptors)) {
        auto soon = std::chrono::steady_clock::now() + std::chrono::milliseconds(10);
        if (!deadline || *deadline > soon) deadline = soon;
    }
    std::unique_lock lock(m_inbox->mutex);
    // Runs under the inbox mutex, so a signal sent before the wait starts is not missed. Only
    // `woken` is cleared here; the rest stays for `takeInbox`. As it is tested last, a wait ended
    // by a message leaves it set for the next one.
    auto ready = [this] {
        return !m_inbox->messages.empty() || m_inbox->connected || m_inbox->refresh ||
               std::exchange(m_inbox->woken, false);
    };
    if (deadline)
        m_inbox->arrived.wait_until(lock, *deadline, ready);
    else
        m_inbox->arrived.wait(lock, ready);
}

} // namespace w16
