// The small interface between the platform and whatever shows its virtual screen.
//
// A backend presents the changed parts of the screen (with the software cursor laid over
// them, never drawn into window pixels), delivers input events, waits for input until a
// deadline, and offers the host clipboard and bell. The headless backend keeps everything
// in memory for tests and automation; the SDL backend shows a desktop window.
#pragma once

#include <w16/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace w16 {

// The virtual screen as the platform holds it: 32-bit XRGB pixels, rows top-down.
struct ScreenPixels {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0; // pixels per row
};

// The pointer image to lay over the screen: 32x32 masks, one bit per pixel, MSB first.
struct CursorOverlay {
    bool visible = false;
    int x = 0; // top-left corner on the screen (position minus hot spot)
    int y = 0;
    const std::uint8_t* andMask = nullptr; // 128 bytes
    const std::uint8_t* xorMask = nullptr; // 128 bytes
};

enum class MouseButton : std::uint8_t { Left, Right, Middle };

struct InputEvent {
    enum class Kind : std::uint8_t {
        MouseMove,
        ButtonDown,
        ButtonUp,
        KeyDown, // vk; ch the ANSI character the key makes (0: derive it from the key)
        KeyUp,
        Char,       // a typed character without a key (ch)
        EndSession, // the host asks the program to end
    };
    Kind kind = Kind::MouseMove;
    int x = 0; // screen point (mouse events)
    int y = 0;
    MouseButton button = MouseButton::Left;
    WORD vk = 0;
    std::uint8_t ch = 0;
};

using HostTime = std::chrono::steady_clock::time_point;

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* name() const = 0;
    // Shows the changed rectangles of the screen and the cursor.
    virtual void present(const ScreenPixels& screen, std::span<const RECT> changed,
                         const CursorOverlay& cursor) = 0;
    // Takes the next pending input event; false when there is none.
    virtual bool pollEvent(InputEvent& event) = 0;
    // Returns when input is pending or the deadline (none: no limit) has passed.
    virtual void waitForInput(std::optional<HostTime> deadline) = 0;
    // The host clipboard's text in UTF-8, if the host has one and it holds text.
    virtual std::optional<std::string> hostClipboardText() = 0;
    virtual void setHostClipboardText(const std::string& utf8) = 0;
    virtual void beep() = 0;
};

// The backend W16_BACKEND names (headless when there is no other choice).
std::unique_ptr<Backend> createBackend();

} // namespace w16
