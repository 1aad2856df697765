#include "backends/sdl/sdl_backend.h"

#include "automation/typed_text.h"
#include "backends/common/cursor_overlay.h"
#include "backends/sdl/desktop_marks.h"
#include "backends/sdl/host_cursor.h"
#include "backends/sdl/host_text.h"
#include "backends/sdl/sdl_keys.h"
#include "backends/sdl/window_scale.h"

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
// Places and sizes asked of the host that are remembered until it reports them back.
constexpr std::size_t kAskedRemembered = 16;
// Bands of whole-screen drawing shown at once (an outline has four).
constexpr std::size_t kMostMarks = 32;

RECT intersect(const RECT& a, const RECT& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}
bool isEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
int widthOf(const RECT& r) { return r.right - r.left; }
int heightOf(const RECT& r) { return r.bottom - r.top; }

MouseButton buttonOf(Uint8 b, bool& known) {
    known = b == SDL_BUTTON_LEFT || b == SDL_BUTTON_RIGHT || b == SDL_BUTTON_MIDDLE;
    return b == SDL_BUTTON_RIGHT    ? MouseButton::Right
           : b == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                    : MouseButton::Left;
}

Uint32 flagsOf(HostWindowKind kind) {
    Uint32 f = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    switch (kind) {
    case HostWindowKind::Main: return f;
    case HostWindowKind::Dialog: return f | SDL_WINDOW_SKIP_TASKBAR;
    case HostWindowKind::Utility: return f | SDL_WINDOW_UTILITY | SDL_WINDOW_SKIP_TASKBAR;
    case HostWindowKind::Menu: return f | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
    case HostWindowKind::Tooltip: return f | SDL_WINDOW_TOOLTIP | SDL_WINDOW_SKIP_TASKBAR;
    }
    return f;
}

// Whether the host reports back something asked of it: what was asked before it is
// forgotten with it.
template <typename T, typename Same>
bool reportsBack(std::deque<T>& asked, Same same) {
    auto it = std::find_if(asked.begin(), asked.end(), same);
    if (it == asked.end()) {
        asked.clear();
        return false;
    }
    asked.erase(asked.begin(), it + 1);
    return true;
}

void setIcon(SDL_Window* window, const HostIcon& icon) {
    if (icon.width <= 0 || icon.height <= 0) return;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(icon.argb.data()), icon.width, icon.height, 32, icon.width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
}

template <typename T> void remember(std::deque<T>& asked, T value) {
    asked.push_back(value);
    if (asked.size() > kAskedRemembered) asked.pop_front();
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
            if (SDL_RectEmpty(&all)) all = d;
            else SDL_UnionRect(&all, &d, &all);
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
        b->m_scale = ChooseScale(request.scale, request.width, request.height, dw, dh);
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
    }
    b->m_signalEvent = SDL_RegisterEvents(1);
    if (b->m_signalEvent != static_cast<Uint32>(-1)) b->m_signals.start(b->m_signalEvent);
    SDL_StartTextInput();
    return b;
}

SdlBackend::~SdlBackend() {
    m_beep.close();
    for (Shown& s : m_shown) SDL_DestroyWindow(s.window);
    for (Mark& m : m_marks) SDL_DestroyWindow(m.window);
    if (m_hostCursor) SDL_FreeCursor(m_hostCursor);
    if (m_window) SDL_DestroyWindow(m_window);
    // The platform is SDL's only user in the process: everything SDL holds goes.
    if (m_videoStarted) SDL_Quit();
}

std::optional<SIZE> SdlBackend::hostScreenSize() const {
    if (!m_desktop) return std::nullopt;
    return SIZE{m_width, m_height};
}

SDL_Window* SdlBackend::windowOf(HWND hwnd) const {
    for (const Shown& s : m_shown)
        if (s.hwnd == hwnd) return s.window;
    return nullptr;
}

SdlBackend::Shown* SdlBackend::shownById(Uint32 id) {
    for (Shown& s : m_shown)
        if (SDL_GetWindowID(s.window) == id) return &s;
    return nullptr;
}

SdlBackend::Shown* SdlBackend::shownByHwnd(HWND hwnd) {
    for (Shown& s : m_shown)
        if (s.hwnd == hwnd) return &s;
    return nullptr;
}

bool SdlBackend::windowMade(HWND hwnd, HostWindowKind kind) {
    (void)hwnd;
    if (!m_desktop) return true;
    // The window is made for real when it is first shown, at its place then (a window
    // manager places a window moved before it is shown by its own rules); here the host
    // shows that it can make one.
    SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, flagsOf(kind));
    if (!w) {
        std::fprintf(stderr, "w16: the desktop can make no window: %s\n", SDL_GetError());
        return false;
    }
    SDL_DestroyWindow(w);
    return true;
}

void SdlBackend::windowGone(HWND hwnd) {
    std::erase_if(m_shown, [&](const Shown& s) {
        if (s.hwnd == hwnd) SDL_DestroyWindow(s.window);
        return s.hwnd == hwnd;
    });
}

void SdlBackend::arrange(std::span<const HostWindow> windows) {
    if (!m_desktop) {
        std::string title = "w16";
        for (const HostWindow& w : windows)
            if (w.active && !w.title.empty()) title = w.title;
        if (title != m_title) {
            m_title = title;
            SDL_SetWindowTitle(m_window, title.c_str());
        }
        return;
    }
    // Windows gone from the list go from the desktop.
    std::erase_if(m_shown, [&](Shown& s) {
        bool kept = std::any_of(windows.begin(), windows.end(),
                                [&](const HostWindow& w) { return w.hwnd == s.hwnd; });
        if (!kept) SDL_DestroyWindow(s.window);
        return !kept;
    });
    // From the bottom of the Z order up, so that windows made now stack as listed.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const HostWindow& w = *it;
        if (isEmpty(w.rect)) continue;
        Shown* s = shownByHwnd(w.hwnd);
        if (s && s->kind != w.kind) {
            // A window that changed its kind is made again as the new kind.
            SDL_DestroyWindow(s->window);
            std::erase_if(m_shown, [&](const Shown& o) { return o.hwnd == w.hwnd; });
            s = nullptr;
        }
        if (!s) {
            Shown fresh;
            if (!create(fresh, w)) continue;
            m_shown.push_back(std::move(fresh));
            continue;
        }
        place(*s, w);
    }
}

bool SdlBackend::create(Shown& s, const HostWindow& w) {
    s.hwnd = w.hwnd;
    s.kind = w.kind;
    s.rect = w.rect;
    s.title = w.title;
    s.window = SDL_CreateWindow(w.title.c_str(), w.rect.left + m_origin.x, w.rect.top + m_origin.y,
                                std::max(1, widthOf(w.rect)), std::max(1, heightOf(w.rect)),
                                flagsOf(w.kind));
    if (!s.window) {
        std::fprintf(stderr, "w16: the desktop gives \"%s\" no window: %s\n", w.title.c_str(),
                     SDL_GetError());
        return false;
    }
    if (SDL_Window* owner = windowOf(w.owner)) SDL_SetWindowModalFor(s.window, owner);
    s.icon = w.icon;
    if (w.icon) setIcon(s.window, *w.icon);
    remember(s.askedMoves, POINT{w.rect.left, w.rect.top});
    remember(s.askedSizes, SIZE{widthOf(w.rect), heightOf(w.rect)});
    SDL_ShowWindow(s.window);
    if (w.state == HostWindowState::Minimized) SDL_MinimizeWindow(s.window);
    s.state = w.state;
    s.active = w.active;
    if (w.active) SDL_RaiseWindow(s.window);
    s.stale = true;
    return true;
}

void SdlBackend::place(Shown& s, const HostWindow& w) {
    if (w.state != s.state) {
        if (w.state == HostWindowState::Minimized) SDL_MinimizeWindow(s.window);
        else if (s.state == HostWindowState::Minimized) SDL_RestoreWindow(s.window);
        s.state = w.state;
    }
    if (w.state != HostWindowState::Minimized) {
        if (w.rect.left != s.rect.left || w.rect.top != s.rect.top) {
            remember(s.askedMoves, POINT{w.rect.left, w.rect.top});
            SDL_SetWindowPosition(s.window, w.rect.left + m_origin.x, w.rect.top + m_origin.y);
        }
        if (widthOf(w.rect) != widthOf(s.rect) || heightOf(w.rect) != heightOf(s.rect)) {
            remember(s.askedSizes, SIZE{widthOf(w.rect), heightOf(w.rect)});
            SDL_SetWindowSize(s.window, widthOf(w.rect), heightOf(w.rect));
            s.stale = true;
        }
        s.rect = w.rect;
    }
    if (w.title != s.title) {
        s.title = w.title;
        SDL_SetWindowTitle(s.window, w.title.c_str());
    }
    if (w.icon != s.icon) {
        s.icon = w.icon;
        if (w.icon) setIcon(s.window, *w.icon);
    }
    // The program made the window active: the host raises it and gives it the focus.
    if (w.active && !s.active) SDL_RaiseWindow(s.window);
    s.active = w.active;
}

void SdlBackend::present(const ScreenPixels& screen, std::span<const RECT> changed,
                         const CursorOverlay& cursor) {
    m_screen = screen;
    const RECT all{0, 0, screen.width, screen.height};
    if (m_desktop) {
        for (Shown& s : m_shown) {
            SDL_Surface* surface = SDL_GetWindowSurface(s.window);
            if (!surface || s.state == HostWindowState::Minimized) continue;
            const POINT origin{s.rect.left, s.rect.top};
            std::vector<SDL_Rect> shown;
            auto show = [&](const RECT& r) {
                RECT c = intersect(intersect(r, s.rect), all);
                if (isEmpty(c)) return;
                draw(surface, c, origin, 1, false);
                shown.push_back({c.left - origin.x, c.top - origin.y, widthOf(c), heightOf(c)});
            };
            if (s.stale) show(s.rect);
            else
                for (const RECT& r : changed) show(r);
            s.stale = false;
            if (!shown.empty())
                SDL_UpdateWindowSurfaceRects(s.window, shown.data(), static_cast<int>(shown.size()));
        }
        showMarks(changed);
        showHostCursor(cursor);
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
        shown.push_back({c.left * m_scale, c.top * m_scale, widthOf(c) * m_scale,
                         heightOf(c) * m_scale});
    }
    if (!shown.empty())
        SDL_UpdateWindowSurfaceRects(m_window, shown.data(), static_cast<int>(shown.size()));
}

void SdlBackend::showMarks(std::span<const RECT> changed) {
    std::vector<RECT> windows;
    for (const Shown& s : m_shown)
        if (s.state != HostWindowState::Minimized) windows.push_back(s.rect);
    // Marks that a change touches are looked at again with it; the others stay as they are.
    std::vector<RECT> areas(changed.begin(), changed.end());
    std::vector<RECT> kept, found;
    for (const Mark& m : m_marks) {
        bool touched = std::any_of(changed.begin(), changed.end(), [&](const RECT& r) {
            return !isEmpty(intersect(r, m.rect));
        });
        if (touched) areas.push_back(m.rect);
        else kept.push_back(m.rect);
    }
    if (changed.empty()) return;
    for (const RECT& a : areas)
        for (const RECT& r : MarksOnDesktop(m_screen, a, windows, m_screen.desktop, kMostMarks)) {
            bool known = std::any_of(found.begin(), found.end(), [&](const RECT& f) {
                return f.left == r.left && f.top == r.top && f.right == r.right && f.bottom == r.bottom;
            });
            if (!known) found.push_back(r);
        }
    found.insert(found.begin(), kept.begin(), kept.end());
    if (found.size() > kMostMarks) found.resize(kMostMarks);
    // Band windows are reused: a moving outline moves them rather than making new ones.
    for (std::size_t i = 0; i < found.size(); ++i) {
        const RECT& r = found[i];
        if (i == m_marks.size()) {
            SDL_Window* w = SDL_CreateWindow("", r.left + m_origin.x, r.top + m_origin.y, widthOf(r),
                                             heightOf(r), flagsOf(HostWindowKind::Tooltip));
            if (!w) break;
            SDL_ShowWindow(w);
            m_marks.push_back({r, w});
        } else if (std::memcmp(&m_marks[i].rect, &r, sizeof r) != 0) {
            RECT& was = m_marks[i].rect;
            if (was.left != r.left || was.top != r.top)
                SDL_SetWindowPosition(m_marks[i].window, r.left + m_origin.x, r.top + m_origin.y);
            if (widthOf(was) != widthOf(r) || heightOf(was) != heightOf(r))
                SDL_SetWindowSize(m_marks[i].window, widthOf(r), heightOf(r));
            was = r;
        }
        SDL_Surface* surface = SDL_GetWindowSurface(m_marks[i].window);
        draw(surface, r, {r.left, r.top}, 1, false);
        SDL_UpdateWindowSurface(m_marks[i].window);
    }
    while (m_marks.size() > found.size()) {
        SDL_DestroyWindow(m_marks.back().window);
        m_marks.pop_back();
    }
}

void SdlBackend::showHostCursor(const CursorOverlay& c) {
    if (c.visible != m_hostCursorShown) {
        m_hostCursorShown = c.visible;
        SDL_ShowCursor(c.visible ? SDL_ENABLE : SDL_DISABLE);
    }
    if (!c.visible || !c.andMask || !c.xorMask) return;
    std::array<std::uint8_t, 258> shape{};
    std::memcpy(shape.data(), c.andMask, 128);
    std::memcpy(shape.data() + 128, c.xorMask, 128);
    shape[256] = static_cast<std::uint8_t>(std::clamp(c.hotX, 0, 31));
    shape[257] = static_cast<std::uint8_t>(std::clamp(c.hotY, 0, 31));
    if (m_hostCursor && shape == m_hostCursorShape) return;
    Uint8 data[128], mask[128];
    HostCursorBits(c.andMask, c.xorMask, data, mask);
    SDL_Cursor* made = SDL_CreateCursor(data, mask, 32, 32, shape[256], shape[257]);
    if (!made) return;
    SDL_SetCursor(made);
    if (m_hostCursor) SDL_FreeCursor(m_hostCursor);
    m_hostCursor = made;
    m_hostCursorShape = shape;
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
    draw(SDL_GetWindowSurface(m_window), {0, 0, m_screen.width, m_screen.height}, {0, 0},
         m_scale, true);
    SDL_UpdateWindowSurface(m_window);
}

bool SdlBackend::pollEvent(InputEvent& event) {
    if (m_input.empty()) pump();
    return m_input.take(event);
}

void SdlBackend::pump() {
    // The platform asks for input many times over while it looks for work; the host is
    // asked at most once a millisecond, and at once after a wait.
    const auto now = std::chrono::steady_clock::now();
    if (!m_pumped || now - *m_pumped >= std::chrono::milliseconds(1)) {
        m_pumped = now;
        SDL_PumpEvents();
    }
    SDL_Event e;
    // A bounded batch: a flood of host events cannot starve the program.
    for (int i = 0; i < 256 && SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1; ++i)
        translate(e);
    // The focus going from one of our windows to another is no loss of it.
    if (m_focusLost && !(m_desktop && SDL_GetKeyboardFocus())) {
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
        case SDL_WINDOWEVENT_FOCUS_GAINED: m_input.emit(K::FocusIn); break;
        case SDL_WINDOWEVENT_CLOSE: m_input.emit(K::Close); break;
        case SDL_WINDOWEVENT_EXPOSED: SDL_UpdateWindowSurface(m_window); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
            // A new window surface starts empty: all of the last frame goes on it now.
            redrawAll();
            break;
        }
        return;
    }
    Shown* s = shownById(e.windowID);
    if (!s) {
        for (const Mark& m : m_marks)
            if (SDL_GetWindowID(m.window) == e.windowID && e.event == SDL_WINDOWEVENT_EXPOSED)
                SDL_UpdateWindowSurface(m.window);
        return;
    }
    InputEvent out{};
    out.window = s->hwnd;
    switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        m_focusLost = false;
        out.kind = K::FocusIn;
        break;
    case SDL_WINDOWEVENT_CLOSE: out.kind = K::Close; break;
    case SDL_WINDOWEVENT_EXPOSED: SDL_UpdateWindowSurface(s->window); return;
    case SDL_WINDOWEVENT_MOVED: {
        POINT at{e.data1 - m_origin.x, e.data2 - m_origin.y};
        if (reportsBack(s->askedMoves, [&](POINT p) { return p.x == at.x && p.y == at.y; }) ||
            (at.x == s->rect.left && at.y == s->rect.top))
            return;
        out.kind = K::HostMove;
        out.x = at.x;
        out.y = at.y;
        break;
    }
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // A new window surface starts empty.
        s->stale = true;
        SIZE size{e.data1, e.data2};
        if (reportsBack(s->askedSizes, [&](SIZE z) { return z.cx == size.cx && z.cy == size.cy; }) ||
            (size.cx == widthOf(s->rect) && size.cy == heightOf(s->rect)))
            return;
        out.kind = K::HostSize;
        out.width = size.cx;
        out.height = size.cy;
        break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED:
        s->stale = true;
        out.kind = K::HostState;
        out.state = e.event == SDL_WINDOWEVENT_MINIMIZED   ? HostWindowState::Minimized
                    : e.event == SDL_WINDOWEVENT_MAXIMIZED ? HostWindowState::Maximized
                                                           : HostWindowState::Normal;
        if (out.state == s->state) return;
        s->state = out.state;
        break;
    default: return;
    }
    m_input.push(out);
}

void SdlBackend::translateKey(const SDL_KeyboardEvent& k) {
    WORD vk = VirtualKeyOf(k.keysym.sym, k.keysym.scancode);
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
    if (KeyTypesText(k.keysym.sym, k.keysym.mod)) {
        if (hasText) {
            SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
            typed = TypeableAnsi(next.text.text);
        }
        // A dead key, or text the 8-bit set does not have, types nothing.
        m_input.keyDown(vk, typed.empty() ? kProcessedKey : vk, typed);
        return;
    }
    if (hasText) {
        // A chord's text: the key's own letter is no character (the platform makes the
        // chord's WM_SYSCHAR or control character from the key); AltGr's is, and only it.
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT);
        typed = TypeableAnsi(next.text.text);
        if (ChordTypesCharacter(k.keysym.sym, k.keysym.mod, typed)) {
            m_input.keyDown(vk, kProcessedKey, "");
            translateText(next.text.text);
            return;
        }
    }
    m_input.keyDown(vk, vk, "");
}

void SdlBackend::translateText(const char* utf8) {
    for (char c : TypeableAnsi(utf8))
        m_input.emit(InputEvent::Kind::Char, 0, 0, MouseButton::Left, 0, static_cast<BYTE>(c));
}

void SdlBackend::releaseEverything() {
    // Keys and buttons let go while another window had the focus must not stay down here.
    m_input.releaseAll(m_pointer);
    SDL_CaptureMouse(SDL_FALSE);
}

void SdlBackend::waitForInput(std::optional<HostTime> deadline) {
    if (!m_input.empty()) return;
    m_pumped.reset(); // what woke the wait is taken at the next poll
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
