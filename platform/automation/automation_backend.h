// A backend that puts the automation engine's input in front of the real backend's.
//
// Everything else (presenting, waiting, clipboard, bell) goes to the backend it wraps, so
// a script can drive the headless backend in a test or a real window on the desktop.
#pragma once

#include "backends/backend.h"

#include <deque>

namespace w16 {

class AutomationBackend final : public Backend {
  public:
    explicit AutomationBackend(std::unique_ptr<Backend> inner) : m_inner(std::move(inner)) {}
    const char* name() const override { return m_inner->name(); }
    bool windowsOfTheirOwn() const override { return m_inner->windowsOfTheirOwn(); }
    void arrange(std::span<const HostWindow> windows) override { m_inner->arrange(windows); }
    bool windowMade(HWND hwnd, HostWindowKind kind) override {
        return m_inner->windowMade(hwnd, kind);
    }
    void windowGone(HWND hwnd) override { m_inner->windowGone(hwnd); }
    void present(const ScreenPixels& screen, std::span<const RECT> changed,
                 const CursorOverlay& cursor) override {
        m_inner->present(screen, changed, cursor);
    }
    bool pollEvent(InputEvent& event) override;
    void waitForInput(std::optional<HostTime> deadline, std::span<const int> descriptors) override;
    std::optional<std::string> hostClipboardText() override { return m_inner->hostClipboardText(); }
    void setHostClipboardText(const std::string& utf8) override {
        m_inner->setHostClipboardText(utf8);
    }
    void beep() override { m_inner->beep(); }

    void inject(const InputEvent& event) { m_injected.push_back(event); }
    // A script read from a pipe: while it is looked at as the program waits (live, or the
    // program answers other programs), a line arriving on it ends the wait.
    void setScriptPipe(int fd, bool live) {
        m_scriptPipe = fd;
        m_scriptLive = live;
    }
    Backend& inner() { return *m_inner; }

  private:
    std::unique_ptr<Backend> m_inner;
    std::deque<InputEvent> m_injected;
    int m_scriptPipe = -1;
    bool m_scriptLive = false;
};

} // namespace w16
