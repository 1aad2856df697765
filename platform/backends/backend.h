// The small interface between the platform and whatever shows its screen.
//
// A backend presents the changed parts of the screen (with the software cursor laid over
// them, never drawn into window pixels) together with the top-level windows the window
// manager shows, delivers input events (including what the host does to those windows:
// focus, close requests, moves and sizes), waits for input, readable descriptors or a
// deadline, and offers the host clipboard and bell. A backend reads no window-manager
// state: what it needs comes with present(). The headless backend keeps everything in memory for
// tests and automation; the SDL backend shows the windows on the user's desktop.
#pragma once

#include <w16/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace w16 {

// The virtual screen as the platform holds it: 32-bit XRGB pixels, rows top-down.
struct ScreenPixels {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0; // pixels per row
    // The bare desktop's colour: where the screen is the host's desktop, its pixels of
    // this colour outside every window are the host's own desktop showing.
    std::uint32_t desktop = 0;
};

// The pointer image to lay over the screen: 32x32 masks, one bit per pixel, MSB first.
struct CursorOverlay {
    bool visible = false;
    int x = 0; // top-left corner on the screen (position minus hot spot)
    int y = 0;
    const std::uint8_t* andMask = nullptr; // 128 bytes
    const std::uint8_t* xorMask = nullptr; // 128 bytes
    int hotX = 0;                          // the hot spot inside the image
    int hotY = 0;
};

enum class MouseButton : std::uint8_t { Left, Right, Middle };

// How a top-level window is shown, so that a desktop can treat it as its own kind.
enum class HostWindowKind : std::uint8_t {
    Main,    // unowned: a taskbar entry of its own
    Dialog,  // owned, with a caption: kept above its owner, out of the taskbar
    Utility, // owned tool window without caption (a palette, a banner)
    Menu,    // a pop-up menu or a drop-down list
    Tooltip, // a tip: never takes the focus
};

enum class HostWindowState : std::uint8_t { Normal, Minimized, Maximized };

// A window's icon for the host's taskbar: ARGB (alpha not premultiplied), rows top-down.
struct HostIcon {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

// One visible top-level window as the window manager has it.
struct HostWindow {
    HWND hwnd = 0;
    HWND owner = 0; // the top-level window it belongs to (0: none)
    RECT rect{};    // on the screen, frame included
    HostWindowKind kind = HostWindowKind::Main;
    HostWindowState state = HostWindowState::Normal;
    bool active = false;
    std::string title;                    // UTF-8
    std::shared_ptr<const HostIcon> icon; // the class icon of a main window; the same
                                          // icon is the same object

    bool operator==(const HostWindow& o) const {
        return hwnd == o.hwnd && owner == o.owner && rect.left == o.rect.left &&
               rect.top == o.rect.top && rect.right == o.rect.right &&
               rect.bottom == o.rect.bottom && kind == o.kind && state == o.state &&
               active == o.active && title == o.title && icon == o.icon;
    }
};

struct InputEvent {
    enum class Kind : std::uint8_t {
        MouseMove,
        ButtonDown,
        ButtonUp,
        KeyDown, // vk; ch the ANSI character the key makes (0: derive it from the key)
        KeyUp,
        Char,       // a typed character without a key (ch)
        Wheel,      // `lines` line scrolls (positive: away from the user) at x, y
        FocusIn,    // the host gave the keyboard focus to `window` (0: its one window)
        FocusOut,   // the host took the keyboard focus from every window of the program
        Close,      // the host asks `window` to close (0: every top-level window)
        HostMove,   // the host moved `window`'s top-left corner to x, y
        HostSize,   // the host made `window` width x height
        HostState,  // the host minimised, maximised or restored `window` (state)
        EndSession, // the host session ends: the program saves and goes
        HostGone,   // the host went away (its display closed): the session ends with
                    // nobody left to answer a question, and nothing can refuse it
    };
    Kind kind = Kind::MouseMove;
    int x = 0; // screen point (mouse events, wheel, host moves)
    int y = 0;
    MouseButton button = MouseButton::Left;
    WORD vk = 0;
    std::uint8_t ch = 0;
    HWND window = 0;
    int width = 0; // host sizes
    int height = 0;
    int lines = 0;
    HostWindowState state = HostWindowState::Normal;
};

using HostTime = std::chrono::steady_clock::time_point;

class Backend {
  public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;
    // A top-level window is made. A backend whose windows are host windows of their own
    // makes the host window now, hidden, so that the platform's CreateWindow fails (0)
    // when the host cannot; it then says why on standard error, in one line.
    virtual bool windowMade(HWND hwnd, HostWindowKind kind) {
        (void)hwnd;
        (void)kind;
        return true;
    }
    // A top-level window is destroyed.
    virtual void windowGone(HWND hwnd) { (void)hwnd; }
    // The visible top-level windows, from the top of the Z order down, as they are now;
    // told before each present.
    virtual void arrange(std::span<const HostWindow> windows) { (void)windows; }
    // Shows the changed rectangles of the screen and the cursor.
    virtual void present(const ScreenPixels& screen, std::span<const RECT> changed,
                         const CursorOverlay& cursor) = 0;
    // True when every top-level window is a host window of its own (the desktop mode of a
    // desktop backend): host focus then decides the activation.
    virtual bool windowsOfTheirOwn() const { return false; }
    // The size the screen has because it is the host's own (a desktop); none when the
    // platform's setting decides.
    virtual std::optional<SIZE> hostScreenSize() const { return std::nullopt; }
    // Takes the next pending input event; false when there is none.
    virtual bool pollEvent(InputEvent& event) = 0;
    // Returns when input is pending, the deadline (none: no limit) has passed, or one of
    // the descriptors (the program's own sockets, which it serves while it waits) is
    // readable: one wait on everything, so an idle program sleeps until something comes.
    virtual void waitForInput(std::optional<HostTime> deadline,
                              std::span<const int> descriptors) = 0;
    // The host clipboard's text in UTF-8, if the host has one and it holds text.
    virtual std::optional<std::string> hostClipboardText() = 0;
    virtual void setHostClipboardText(const std::string& utf8) = 0;
    virtual void beep() = 0;
};

} // namespace w16
