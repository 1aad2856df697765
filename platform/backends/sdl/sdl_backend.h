// The SDL2 backend, in one of two modes.
//
// Desktop mode (the default): the screen is the host's desktop (the bounding box of its
// displays) and every visible top-level window is a borderless SDL window of its own at
// the window's place, showing that part of the screen, of the kind that suits it (menus
// and tips as pop-ups, tool windows as utilities, owned windows transient for their owner
// and out of the taskbar), titled with its caption. Host moves, sizes, state changes,
// focus and close requests come back as events; moves and sizes the backend itself asked
// for are recognised and not reported back. The host's own pointer is shown.
//
// Virtual desktop mode: one SDL window showing a screen of a given size at an integer
// scale, with the software cursor composited in, titled with the active window's caption;
// closing it asks every window to close.
//
// Both: keys as virtual keys with text input mapped to the 8-bit set (a Ctrl or Alt chord
// types nothing of its own; AltGr characters do), key repeat, focus loss releasing keys
// and buttons, the wheel as line scrolls, the host clipboard both ways, the bell, SIGTERM
// and SIGHUP as a request to close every window, the display going away as the end of
// the session, and one wait on host events, the
// program's descriptors and a deadline. Lacks: the platform's cursor shapes in desktop mode,
// drawing on the screen outside the program's windows.
#pragma once

#include "backends/backend.h"
#include "backends/common/cursor_overlay.h"
#include "backends/common/descriptor_watch.h"
#include "backends/common/host_input.h"
#include "backends/sdl/beep_tone.h"
#include "backends/sdl/display_loss.h"
#include "backends/sdl/host_signals.h"

#include <SDL.h>

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace w16 {

struct SdlOpenRequest {
    bool desktop = true; // desktop mode; otherwise one window of width x height
    int width = 0;
    int height = 0;
    int scale = 0; // virtual desktop mode: 0 lets the backend choose
};

class SdlBackend final : public Backend {
  public:
    // The backend; nullptr with the reason when SDL has no video or no window can be made.
    static std::unique_ptr<SdlBackend> Open(const SdlOpenRequest& request, std::string& why);
    ~SdlBackend() override;

    const char* name() const override { return "sdl"; }
    bool windowsOfTheirOwn() const override { return m_desktop; }
    std::optional<SIZE> hostScreenSize() const override;
    bool windowMade(HWND hwnd, HostWindowKind kind) override;
    void windowGone(HWND hwnd) override;
    void arrange(std::span<const HostWindow> windows) override;
    void present(const ScreenPixels& screen, std::span<const RECT> changed,
                 const CursorOverlay& cursor) override;
    bool pollEvent(InputEvent& event) override;
    void waitForInput(std::optional<HostTime> deadline, std::span<const int> descriptors) override;
    std::optional<std::string> hostClipboardText() override;
    void setHostClipboardText(const std::string& utf8) override;
    void beep() override { m_beep.play(); }

    int scale() const { return m_scale; }
    // The one window of the virtual desktop mode; in desktop mode the host window of a
    // top-level window (nullptr when it has none).
    SDL_Window* window() const { return m_window; }
    SDL_Window* windowOf(HWND hwnd) const;

  private:
    // A top-level window shown as a host window of its own (desktop mode).
    struct Shown {
        HWND hwnd = 0;
        SDL_Window* window = nullptr;
        RECT rect{}; // where the platform has it
        HostWindowKind kind = HostWindowKind::Main;
        HostWindowState state = HostWindowState::Normal;
        bool active = false;
        bool stale = true; // the surface needs all of its pixels again
        std::string title;
        std::shared_ptr<const HostIcon> icon;
        std::deque<POINT> askedMoves; // places asked of the host, not yet reported back
        std::deque<SIZE> askedSizes;
    };

    SdlBackend() = default;
    void pump();
    void translate(const SDL_Event& e);
    void translateWindowEvent(const SDL_WindowEvent& e);
    void translateKey(const SDL_KeyboardEvent& k);
    void translateText(const char* utf8);
    POINT screenPoint(Uint32 windowId, int x, int y) const;
    void releaseEverything();
    void draw(SDL_Surface* surface, const RECT& r, POINT origin, int scale, bool withCursor);
    void redrawAll();
    Shown* shownById(Uint32 windowId);
    Shown* shownByHwnd(HWND hwnd);
    bool create(Shown& s, const HostWindow& w);
    void claimFocus(SDL_Window* window);
    void presentWindows(std::span<const RECT> changed, const CursorOverlay& cursor);
    void hostWindowEvent(const SDL_WindowEvent& e);
    void showMarks(std::span<const RECT> changed);
    void showHostCursor(const CursorOverlay& cursor);
    void place(Shown& s, const HostWindow& w);
    bool watch(std::span<const int> descriptors);

    bool m_desktop = false;
    SDL_Window* m_window = nullptr; // virtual desktop mode
    std::vector<Shown> m_shown;     // desktop mode, in the order last arranged
    // Desktop mode: what the program drew on the bare desktop, each band a window.
    struct Mark {
        RECT rect{};
        SDL_Window* window = nullptr;
    };
    std::vector<Mark> m_marks;
    // Desktop mode: the platform's pointer image as the host's pointer.
    SDL_Cursor* m_hostCursor = nullptr;
    std::array<std::uint8_t, 258> m_hostCursorShape{}; // masks and hot spot it was made of
    bool m_hostCursorShown = true;
    bool m_videoStarted = false;
    int m_scale = 1;
    int m_width = 0;
    int m_height = 0;
    POINT m_origin{}; // desktop mode: the host position of the screen's (0, 0)
    ScreenPixels m_screen;
    CursorTracker m_cursor;
    std::vector<std::uint32_t> m_scratch;
    HostInput m_input;
    POINT m_pointer{};
    bool m_focusLost = false;
    bool m_focusClaimed = false;      // a window raised for the program has not had the focus yet
    std::optional<HostTime> m_pumped; // when the host's events were last taken
    std::string m_title;
    Uint32 m_signalEvent = 0;
    HostSignals m_signals;
    // The display going away ends the session (told once); the backend shows nothing more.
    DisplayLoss m_displayLoss;
    bool m_displayWatched = false;
    bool m_goneTold = false;
    // Wakes SDL's event wait when one of the program's descriptors is readable.
    Uint32 m_wakeEvent = 0;
    std::unique_ptr<DescriptorWatch> m_watch;
    BeepTone m_beep;
};

} // namespace w16
