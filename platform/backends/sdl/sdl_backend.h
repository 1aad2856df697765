// The SDL2 backend: the virtual screen in a window of the user's desktop.
//
// Implements: presenting the changed rectangles at an integer scale with the software
// cursor composited in (the host cursor is hidden over the window), the window title
// following the active window's caption, mouse buttons, moves and the wheel (as line
// scrolls to the window under the pointer), keys as virtual keys with text input mapped
// to the 8-bit set, key repeat, focus loss releasing keys, buttons and the capture, the
// host clipboard both ways, the bell, closing the window as the end of the session, and
// waiting on host events until a deadline. Lacks: resizing the window (the screen has a
// fixed size), several displays.
#pragma once

#include "backends/backend.h"
#include "backends/common/cursor_overlay.h"
#include "backends/common/host_input.h"
#include "backends/sdl/beep_tone.h"

#include <SDL.h>

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace w16 {

class SdlBackend final : public Backend {
  public:
    // The window for a screen of the given size; nullptr with the reason when SDL has no
    // video or no window can be made.
    static std::unique_ptr<SdlBackend> Open(int screenWidth, int screenHeight, int askedScale,
                                            std::string& why);
    ~SdlBackend() override;

    const char* name() const override { return "sdl"; }
    void present(const ScreenPixels& screen, std::span<const RECT> changed,
                 const CursorOverlay& cursor) override;
    bool pollEvent(InputEvent& event) override;
    void waitForInput(std::optional<HostTime> deadline) override;
    std::optional<std::string> hostClipboardText() override;
    void setHostClipboardText(const std::string& utf8) override;
    void beep() override { m_beep.play(); }

    int scale() const { return m_scale; }
    SDL_Window* window() const { return m_window; }

  private:
    SdlBackend() = default;
    void pump();
    void translate(const SDL_Event& e);
    void translateKey(const SDL_KeyboardEvent& k);
    void translateText(const char* utf8);
    void wheel(int lines);
    void releaseEverything();
    void draw(const RECT& r);
    void redrawAll();
    void updateTitle();

    SDL_Window* m_window = nullptr;
    bool m_videoStarted = false;
    int m_scale = 1;
    int m_width = 0;
    int m_height = 0;
    ScreenPixels m_screen;
    CursorTracker m_cursor;
    std::vector<std::uint32_t> m_scratch;
    HostInput m_input;
    POINT m_pointer{};
    std::string m_title;
    BeepTone m_beep;
};

} // namespace w16
