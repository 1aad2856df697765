// The headless backend: no host window. The screen stays in the platform's memory, input is
// injected by the test harness or the automation engine, the clipboard is a string and a
// beep is counted. What it lacks: nothing is shown anywhere.
#pragma once

#include "backends/backend.h"

#include <deque>
#include <vector>

namespace w16 {

class HeadlessBackend final : public Backend {
  public:
    const char* name() const override { return "headless"; }
    void present(const ScreenPixels& screen, std::span<const RECT> changed,
                 const CursorOverlay& cursor) override;
    bool pollEvent(InputEvent& event) override;
    void waitForInput(std::optional<HostTime> deadline, std::span<const int> descriptors) override;
    std::optional<std::string> hostClipboardText() override { return m_clipboard; }
    void setHostClipboardText(const std::string& utf8) override { m_clipboard = utf8; }
    void beep() override { ++m_beeps; }

    void inject(const InputEvent& event) { m_events.push_back(event); }
    int beeps() const { return m_beeps; }
    int frames() const { return m_frames; }
    // The screen with the cursor laid over it, as a host window would show it.
    std::vector<std::uint32_t> composite(const ScreenPixels& screen) const;

  private:
    std::deque<InputEvent> m_events;
    std::optional<std::string> m_clipboard;
    CursorOverlay m_cursor;
    std::uint8_t m_and[128]{};
    std::uint8_t m_xor[128]{};
    int m_beeps = 0;
    int m_frames = 0;
};

} // namespace w16
