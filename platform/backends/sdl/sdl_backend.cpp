#include "backends/sdl/sdl_backend.h"

#include "backends/common/cursor_overlay.h"
#include "backends/sdl/host_text.h"
#include "backends/sdl/rect_math.h"
#include "backends/sdl/sdl_keys.h"
#include "backends/sdl/window_scale.h"
#include "kernel/typed_text.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace w16 {
namespace {

// A key the host's input method used up: it types nothing of its own.
constexpr WORD kProcessedKey = 0xE5;
constexpr int kWheelLines = 3;

MouseButton buttonOf(Uint8 b, bool& known) {
    known = b == SDL_BUTTON_LEFT || b == SDL_BUTTON_RIGHT || b == SDL_BUTTON_MIDDLE;
    return b == SDL_BUTTON_RIGHT    ? MouseButton::Right
           : b == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                    : MouseButton::Left;
}

} // namespace

std::unique_ptr<SdlBackend> SdlBackend::Open(const SdlOpenRequest& request, std::string& why) {
    // Signals reach the program as a request to close (HostSignals), not as SDL's quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Closing a window is that window's business, even when it is the last one.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // The program's own Alt+Tab, Alt+F4 and menus are the program's keys.
    SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "0");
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
    b->m_desktop = request.desktop;
    if (request.desktop) {
        // The screen spans every display; its (0, 0) is the top-left corner of them all.
        SDL_Rect all{};
        for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
            SDL_Rect d{};
            if (SDL_GetDisplayBounds(i, &d) != 0) continue;
            if (SDL_RectEmpty(&all))
                all = d;
            else
                SDL_UnionRect(&all, &d, &all);
        }
        if (SDL_RectEmpty(&all)) {
            why = std::string("SDL cannot tell the size of the desktop: ") + SDL_GetError();
            return nullptr;
        }
        b->m_origin = {all.x, all.y};
        b->m_width = all.w;
        b->m_height = all.h;
        SDL_ShowCursor(SDL_ENABLE);
    } else {
        SDL_DisplayMode mode{};
        int dw = 0, dh = 0;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            dw = mode.w;
            dh = mode.h;
        }
        b->m_scale = chooseScale(request.scale, request.width, request.height, dw, dh);
        b->m_width = request.width;
        b->m_height = request.height;
        b->m_window = SDL_CreateWindow("w16", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       request.width * b->m_scale, request.height * b->m_scale,
                                       SDL_WINDOW_SHOWN);
        if (!b->m_window) {
            why = std::string("SDL cannot open a window: ") + SDL_GetError();
            return nullptr;
        }
        if (!SDL_GetWindowSurface(b->m_window)) {
            why = std::string("SDL gives the window no surface: ") + SDL_GetError();
            return nullptr;
        }
        SDL_ShowCursor(SDL_DISABLE); // the platform draws its own
        b->m_displayWatched = b->m_displayLoss.watch(b->m_window, SDL_RegisterEvents(1));
    }
    b->m_signalEvent = SDL_RegisterEvents(1);
    if (b->m_signalEvent != static_cast<Uint32>(-1)) b->m_signals.start(b->m_signalEvent);
    SDL_StartTextInput();
    return b;
}

SdlBackend::~SdlBackend() {
    m_watch.reset(); // its thread pushes SDL events: it ends before SDL does
    m_beep.close();
    // With the display gone SDL cannot take its windows down: it waits for answers that
    // never come. What it holds stays with it until the process ends.
    if (m_displayLoss.lost()) return;
    for (Shown& s : m_shown)
        SDL_DestroyWindow(s.window);
    for (Mark& m : m_marks)
        SDL_DestroyWindow(m.window);
    if (m_hostCursor) SDL_FreeCursor(m_hostCursor);
    if (m_window) SDL_DestroyWindow(m_window);
    // The platform is SDL's only user in the process: everything SDL holds goes.
    if (m_videoStarted) SDL_Quit();
}

std::optional<SIZE> SdlBackend::hostScreenSize() const {
    if (!m_desktop) return std::nullopt;
    return SIZE{m_width, m_height};
}

void SdlBackend::present(const ScreenPixels& screen, std::span<const RECT> changed,
                         const CursorOverlay& cursor) {
    if (m_displayLoss.lost()) return; // nobody to show it to
    m_screen = screen;
    const RECT all{0, 0, screen.width, screen.height};
    if (m_desktop) {
        presentWindows(changed, cursor);
        return;
    }
    std::vector<RECT> dirty(changed.begin(), changed.end());
    m_cursor.update(cursor, dirty);
    SDL_Surface* surface = SDL_GetWindowSurface(m_window);
    if (!surface) return;
    std::vector<SDL_Rect> shown;
    for (const RECT& r : dirty) {
        RECT c = intersect(r, all);
        if (isEmpty(c)) continue;
        draw(surface, c, {0, 0}, m_scale, true);
        shown.push_back(
            {c.left * m_scale, c.top * m_scale, widthOf(c) * m_scale, heightOf(c) * m_scale});
    }
    if (!shown.empty())
        SDL_UpdateWindowSurfaceRects(m_window, shown.data(), static_cast<int>(shown.size()));
}

void SdlBackend::draw(SDL_Surface* surface, const RECT& r, POINT origin, int scale,
                      bool withCursor) {
    if (!surface || !m_screen.pixels) return;
    const int w = widthOf(r);
    // One row of the screen with the cursor laid over it, then written scale times.
    m_scratch.resize(static_cast<std::size_t>(w) * scale);
    const SDL_PixelFormat* f = surface->format;
    const bool direct =
        f->BytesPerPixel == 4 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF;
    const int left = (r.left - origin.x) * scale;
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint32_t* src =
            m_screen.pixels + static_cast<std::ptrdiff_t>(y) * m_screen.stride;
        for (int x = r.left; x < r.right; ++x) {
            std::uint32_t p = src[x] & 0xFFFFFF;
            if (withCursor) p = WithCursor(p, x, y, m_cursor.overlay());
            if (!direct) p = SDL_MapRGB(f, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
            std::fill_n(&m_scratch[static_cast<std::size_t>(x - r.left) * scale], scale, p);
        }
        for (int s = 0; s < scale; ++s) {
            // The surface may be smaller than asked for (a window manager's limits).
            const int row = (y - origin.y) * scale + s;
            if (row < 0 || row >= surface->h) break;
            int count = std::min(w * scale, surface->w - left);
            if (count <= 0 || left < 0) break;
            auto* dst = static_cast<std::uint8_t*>(surface->pixels) +
                        static_cast<std::ptrdiff_t>(row) * surface->pitch;
            if (f->BytesPerPixel == 4) {
                std::memcpy(dst + static_cast<std::ptrdiff_t>(left) * 4, m_scratch.data(),
                            static_cast<std::size_t>(count) * 4);
            } else {
                for (int i = 0; i < count; ++i)
                    std::memcpy(dst + static_cast<std::ptrdiff_t>(left + i) * f->BytesPerPixel,
                                &m_scratch[static_cast<std::size_t>(i)], f->BytesPerPixel);
            }
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void SdlBackend::redrawAll() {
    if (!m_screen.pixels || !m_window) return;
    draw(SDL_GetWindowSurface(m_window), {0, 0, m_screen.width, m_screen.height}, {0, 0}, m_scale,
         true);
    SDL_UpdateWindowSurface(m_window);
}

bool SdlBackend::pollEvent(InputEvent& event) {
    if (m_input.empty()) pump();
    return m_input.take(event);
}

void SdlBackend::pump() {
    if (m_displayLoss.lost()) {
        if (!m_goneTold) m_input.emit(InputEvent::Kind::HostGone);
        m_goneTold = true;
        return;
    }
    // The platform asks for input many times over while it looks for work; the host is
    // asked at most once a millisecond, and at once after a wait.
    const auto now = std::chrono::steady_clock::now();
    if (!m_pumped || now - *m_pumped >= std::chrono::milliseconds(1)) {
        m_pumped = now;
        SDL_PumpEvents();
    }
    SDL_Event e;
    // A bounded batch: a flood of host events cannot starve the program.
    for (int i = 0;
         i < 256 && SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1; ++i)
        translate(e);
    // The focus going from one of our windows to another is no loss of it.
    if (m_focusLost && !(m_desktop && (SDL_GetKeyboardFocus() || m_focusClaimed))) {
        releaseEverything();
        m_input.emit(InputEvent::Kind::FocusOut);
    }
    m_focusLost = false;
}

POINT SdlBackend::screenPoint(Uint32 windowId, int x, int y) const {
    POINT p{x / m_scale, y / m_scale};
    if (m_desktop) {
        for (const Shown& s : m_shown)
            if (SDL_GetWindowID(s.window) == windowId) p = {s.rect.left + x, s.rect.top + y};
        for (const Mark& m : m_marks)
            if (SDL_GetWindowID(m.window) == windowId) p = {m.rect.left + x, m.rect.top + y};
    }
    return {std::clamp<int>(p.x, 0, m_width - 1), std::clamp<int>(p.y, 0, m_height - 1)};
}

void SdlBackend::translate(const SDL_Event& e) {
    using K = InputEvent::Kind;
    if (e.type == m_signalEvent) {
        m_input.emit(K::Close);
        return;
    }
    switch (e.type) {
    case SDL_MOUSEMOTION:
        m_pointer = screenPoint(e.motion.windowID, e.motion.x, e.motion.y);
        m_input.emit(K::MouseMove, m_pointer.x, m_pointer.y);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        bool known = false;
        MouseButton b = buttonOf(e.button.button, known);
        if (!known) break;
        m_pointer = screenPoint(e.button.windowID, e.button.x, e.button.y);
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        m_input.button(down, b, m_pointer);
        // Drags that leave the window keep reporting until the last button goes up.
        SDL_CaptureMouse(m_input.anyButtonDown() ? SDL_TRUE : SDL_FALSE);
        break;
    }
    case SDL_MOUSEWHEEL: {
        int y = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        int lines = std::clamp(y, -10, 10) * kWheelLines;
        if (!lines) break;
        InputEvent w{K::Wheel, m_pointer.x, m_pointer.y};
        w.lines = lines;
        m_input.push(w);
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
        translateWindowEvent(e.window);
        break;
    case SDL_QUIT:
        // The host's session manager, or the one window's close: every window is asked.
        m_input.emit(K::Close);
        break;
    }
}

void SdlBackend::translateWindowEvent(const SDL_WindowEvent& e) {
    using K = InputEvent::Kind;
    if (e.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        m_focusLost = true;
        return;
    }
    if (!m_desktop) {
        switch (e.event) {
        case SDL_WINDOWEVENT_CLOSE:
            m_input.emit(K::Close);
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
        return;
    }
    hostWindowEvent(e);
}

void SdlBackend::translateKey(const SDL_KeyboardEvent& k) {
    WORD vk = virtualKeyOf(k.keysym.sym, k.keysym.scancode);
    if (!vk) return;
    if (k.type == SDL_KEYUP) {
        m_input.keyUp(vk);
        return;
    }
    // The host reports the text a key types as the next event: it belongs to this key.
    std::string typed;
    SDL_Event next;
    bool hasText = SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
                   next.type == SDL_TEXTINPUT;
    if (keyTypesText(k.keysym.sym, k.keysym.mod)) {
        if (hasText) {
            SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
            typed = typeableAnsi(next.text.text);
        }
        // A dead key, or text the 8-bit set does not have, types nothing.
        m_input.keyDown(vk, typed.empty() ? kProcessedKey : vk, typed);
        return;
    }
    if (hasText) {
        // A chord's text: the key's own letter is no character (the platform makes the
        // chord's WM_SYSCHAR or control character from the key); AltGr's is, and only it.
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
        typed = typeableAnsi(next.text.text);
        if (chordTypesCharacter(k.keysym.sym, k.keysym.mod, typed)) {
            m_input.keyDown(vk, kProcessedKey, "");
            translateText(next.text.text);
            return;
        }
    }
    m_input.keyDown(vk, vk, "");
}

void SdlBackend::translateText(const char* utf8) {
    for (char c : typeableAnsi(utf8))
        m_input.emit(InputEvent::Kind::Char, 0, 0, MouseButton::Left, 0, static_cast<BYTE>(c));
}

void SdlBackend::releaseEverything() {
    // Keys and buttons let go while another window had the focus must not stay down here.
    m_input.releaseAll(m_pointer);
    SDL_CaptureMouse(SDL_FALSE);
}

void SdlBackend::waitForInput(std::optional<HostTime> deadline, std::span<const int> descriptors) {
    if (!m_input.empty()) return;
    if (m_displayLoss.lost()) {
        // The display's connection stays readable at its end: the wait is on the rest.
        if (!m_goneTold) return;
        waitOnDescriptors(deadline, descriptors);
        return;
    }
    m_pumped.reset(); // what woke the wait is taken at the next poll
    if (!descriptors.empty() && !watch(descriptors)) {
        // Nothing wakes us for them: look at them again soon.
        auto soon = std::chrono::steady_clock::now() + std::chrono::milliseconds(10);
        if (!deadline || *deadline > soon) deadline = soon;
    }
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

bool SdlBackend::watch(std::span<const int> descriptors) {
    if (!m_watch) {
        m_wakeEvent = SDL_RegisterEvents(1);
        if (m_wakeEvent == static_cast<Uint32>(-1)) return false;
        // The event carries nothing: it only ends SDL's wait, and translate passes it by.
        m_watch = std::make_unique<DescriptorWatch>([type = m_wakeEvent] {
            SDL_Event e{};
            e.type = type;
            SDL_PushEvent(&e);
        });
    }
    return m_watch->watch(descriptors);
}

std::optional<std::string> SdlBackend::hostClipboardText() {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text) return std::nullopt;
    std::string out = platformLineEnds(text);
    SDL_free(text);
    return out;
}

void SdlBackend::setHostClipboardText(const std::string& utf8) {
    SDL_SetClipboardText(hostLineEnds(utf8).c_str());
}

} // namespace w16
