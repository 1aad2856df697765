#include "backends/sdl/sdl_backend.h"

#include "automation/typed_text.h"
#include "backends/common/cursor_overlay.h"
#include "backends/common/wheel_target.h"
#include "backends/sdl/host_text.h"
#include "backends/sdl/sdl_keys.h"
#include "backends/sdl/window_scale.h"
#include "user/ansi.h"
#include "user/user_state.h"
#include "user/window.h"

#include <w16/user.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace w16 {
namespace {

// A key the host's input method used up: it types nothing of its own.
constexpr WORD kProcessedKey = 0xE5;
constexpr int kWheelLines = 3;

RECT intersect(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}
bool isEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

MouseButton buttonOf(Uint8 b, bool& known) {
    known = b == SDL_BUTTON_LEFT || b == SDL_BUTTON_RIGHT || b == SDL_BUTTON_MIDDLE;
    return b == SDL_BUTTON_RIGHT    ? MouseButton::Right
           : b == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                    : MouseButton::Left;
}

// The deepest visible window under a screen point that has a vertical scroll bar.

} // namespace

std::unique_ptr<SdlBackend> SdlBackend::Open(int width, int height, int askedScale,
                                             std::string& why) {
    // The program ends the platform's way on a signal, not through a host event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The screen is drawn in software: the host window needs no GL context for it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    std::unique_ptr<SdlBackend> b(new SdlBackend());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = std::string("SDL has no video: ") + SDL_GetError();
        return nullptr;
    }
    b->m_videoStarted = true;
    // SDL falls back to drivers that show nothing; a window nobody sees is no window,
    // unless the user asked for such a driver by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    std::string name = driver ? driver : "";
    if (!std::getenv("SDL_VIDEODRIVER") &&
        (name == "offscreen" || name == "dummy" || name == "evdev")) {
        why = "SDL found no display to open a window on";
        return nullptr;
    }
    SDL_DisplayMode mode{};
    int dw = 0, dh = 0;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        dw = mode.w;
        dh = mode.h;
    }
    b->m_scale = ChooseScale(askedScale, width, height, dw, dh);
    b->m_width = width;
    b->m_height = height;
    b->m_window = SDL_CreateWindow("w16", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width * b->m_scale, height * b->m_scale, SDL_WINDOW_SHOWN);
    if (!b->m_window) {
        why = std::string("SDL cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    if (!SDL_GetWindowSurface(b->m_window)) {
        why = std::string("SDL gives the window no surface: ") + SDL_GetError();
        return nullptr;
    }
    SDL_ShowCursor(SDL_DISABLE); // the platform draws its own
    SDL_StartTextInput();
    return b;
}

SdlBackend::~SdlBackend() {
    m_beep.close();
    if (m_window) SDL_DestroyWindow(m_window);
    // The platform is SDL's only user in the process: everything SDL holds goes.
    if (m_videoStarted) SDL_Quit();
}

void SdlBackend::present(const ScreenPixels& screen, std::span<const RECT> changed,
                         const CursorOverlay& cursor) {
    m_screen = screen;
    std::vector<RECT> dirty(changed.begin(), changed.end());
    m_cursor.update(cursor, dirty);
    std::vector<SDL_Rect> shown;
    for (const RECT& r : dirty) {
        RECT c = intersect(r, {0, 0, screen.width, screen.height});
        if (isEmpty(c)) continue;
        draw(c);
        shown.push_back({c.left * m_scale, c.top * m_scale, (c.right - c.left) * m_scale,
                         (c.bottom - c.top) * m_scale});
    }
    if (!shown.empty())
        SDL_UpdateWindowSurfaceRects(m_window, shown.data(), static_cast<int>(shown.size()));
    updateTitle();
}

void SdlBackend::draw(const RECT& r) {
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface || !m_screen.pixels) return;
    const int w = r.right - r.left;
    // One row of the screen with the cursor laid over it, then written scale times.
    m_scratch.resize(static_cast<std::size_t>(w) * m_scale);
    const SDL_PixelFormat* f = surface->format;
    const bool direct =
        f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint32_t* src =
            m_screen.pixels + static_cast<std::ptrdiff_t>(y) * m_screen.stride;
        for (int x = r.left; x < r.right; ++x) {
            std::uint32_t p = src[x] & 0xFFFFFF;
            p = WithCursor(p, x, y, m_cursor.overlay());
            if (!direct) p = SDL_MapRGB(f, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            std::fill_n(&m_scratch[static_cast<std::size_t>(x - r.left) * m_scale], m_scale, p);
        }
        for (int s = 0; s < m_scale; ++s) {
            // The surface may be smaller than asked for (a window manager's limits).
            if (y * m_scale + s >= surface->h) break;
            int count = std::min(w * m_scale, surface->w - r.left * m_scale);
            if (count <= 0) break;
            auto* row = static_cast<std::uint8_t*>(surface->pixels) +
                        static_cast<std::ptrdiff_t>(y * m_scale + s) * surface->pitch;
            if (f->BytesPerPixel == 4) {
                std::memcpy(row + static_cast<std::ptrdiff_t>(r.left) * m_scale * 4,
                            m_scratch.data(), static_cast<std::size_t>(count) * 4);
            } else {
                for (int i = 0; i < count; ++i)
                    std::memcpy(row + static_cast<std::ptrdiff_t>(r.left * m_scale + i) *
                                          f->BytesPerPixel,
                                &m_scratch[static_cast<std::size_t>(i)], f->BytesPerPixel);
            }
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void SdlBackend::redrawAll() {
    if (!m_screen.pixels) return;
    draw({0, 0, m_screen.width, m_screen.height});
    SDL_UpdateWindowSurface(m_window);
}

void SdlBackend::updateTitle() {
    Window* w = windowFromHandle(userState().active);
    std::string title = w && !w->text.empty() ? utf8FromAnsi(w->text) : std::string("w16");
    if (title == m_title) return;
    m_title = title;
    SDL_SetWindowTitle(m_window, title.c_str());
}

bool SdlBackend::pollEvent(InputEvent& event) {
    if (m_input.empty()) pump();
    return m_input.take(event);
}

void SdlBackend::pump() {
    SDL_Event e;
    // A bounded batch: a flood of host events cannot starve the program. A wait leaves a
    // marker in SDL's queue that ends one poll early, so an empty batch is tried twice.
    for (int round = 0; round < 2 && m_input.empty(); ++round)
        for (int i = 0; i < 256 && SDL_PollEvent(&e); ++i)
            translate(e);
}

void SdlBackend::translate(const SDL_Event& e) {
    using K = InputEvent::Kind;
    switch (e.type) {
    case SDL_MOUSEMOTION:
        m_pointer = {std::clamp(e.motion.x / m_scale, 0, m_width - 1),
                     std::clamp(e.motion.y / m_scale, 0, m_height - 1)};
        m_input.emit(K::MouseMove, m_pointer.x, m_pointer.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool known = false;
        MouseButton b = buttonOf(e.button.button, known);
        if (!known) break;
        m_pointer = {std::clamp(e.button.x / m_scale, 0, m_width - 1),
                     std::clamp(e.button.y / m_scale, 0, m_height - 1)};
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        m_input.button(down, b, m_pointer);
        // Drags that leave the window keep reporting until the last button goes up.
        SDL_CaptureMouse(m_input.anyButtonDown() ? SDL_TRUE : SDL_FALSE);
        break;
    }
    case SDL_MOUSEWHEEL: {
        int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        wheel(std::clamp(y, -10, 10) * kWheelLines);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        translateKey(e.key);
        break;
    case SDL_TEXTINPUT:
        translateText(e.text.text);
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            releaseEverything();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            SDL_UpdateWindowSurface(m_window);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
            // A new window surface starts empty: all of the last frame goes on it now.
            redrawAll();
            break;
        }
        break;
    case SDL_QUIT:
        m_input.emit(K::EndSession);
        break;
    }
}

void SdlBackend::translateKey(const SDL_KeyboardEvent& k) {
    WORD vk = VirtualKeyOf(k.keysym.sym, k.keysym.scancode);
    if (!vk) return;
    if (k.type == SDL_KEYUP) {
        m_input.keyUp(vk);
        return;
    }
    std::string typed;
    bool typesText = KeyTypesText(k.keysym.sym, k.keysym.mod);
    if (typesText) {
        // The host reports the text a key types as the next event: it belongs to this key.
        SDL_Event next;
        if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
            next.type == SDL_TEXTINPUT) {
            SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
            typed = TypeableAnsi(next.text.text);
        }
    }
    // A dead key, or text the 8-bit set does not have, types nothing.
    m_input.keyDown(vk, typesText && typed.empty() ? kProcessedKey : vk, typed);
}

void SdlBackend::translateText(const char* utf8) {
    for (char c : TypeableAnsi(utf8))
        m_input.emit(InputEvent::Kind::Char, 0, 0, MouseButton::Left, 0, static_cast<BYTE>(c));
}

void SdlBackend::wheel(int lines) {
    if (!lines) return;
    PostWheelLines(m_pointer, lines);
}

void SdlBackend::releaseEverything() {
    // Keys and buttons let go while another window had the focus must not stay down here.
    m_input.releaseAll(m_pointer);
    SDL_CaptureMouse(SDL_FALSE);
    ReleaseCapture();
}

void SdlBackend::waitForInput(std::optional<HostTime> deadline) {
    if (!m_input.empty()) return;
    if (!deadline) {
        SDL_WaitEvent(nullptr);
        return;
    }
    auto left =
        std::chrono::ceil<std::chrono::milliseconds>(*deadline - std::chrono::steady_clock::now())
            .count();
    if (left <= 0) return;
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::min<long long>(left, INT_MAX)));
}

std::optional<std::string> SdlBackend::hostClipboardText() {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text) return std::nullopt;
    std::string out = PlatformLineEnds(text);
    SDL_free(text);
    return out;
}

void SdlBackend::setHostClipboardText(const std::string& utf8) {
    SDL_SetClipboardText(HostLineEnds(utf8).c_str());
}

} // namespace w16
