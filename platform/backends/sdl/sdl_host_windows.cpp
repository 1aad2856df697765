// The SDL backend's desktop mode: the top-level windows as host windows of their own, what
// the program draws on the bare desktop as band windows, the platform's pointer as the
// host's, and what the host does to the windows as events.
#include "backends/sdl/sdl_backend.h"

#include "backends/sdl/desktop_marks.h"
#include "backends/sdl/host_cursor.h"
#include "backends/sdl/rect_math.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace w16 {
namespace {

// Places and sizes asked of the host that are remembered until it reports them back.
constexpr std::size_t kAskedRemembered = 16;
// Bands of whole-screen drawing shown at once (an outline has four).
constexpr std::size_t kMostMarks = 32;

Uint32 flagsOf(HostWindowKind kind) {
    Uint32 f = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    switch (kind) {
    case HostWindowKind::Main:
        return f;
    case HostWindowKind::Dialog:
        return f | SDL_WINDOW_SKIP_TASKBAR;
    case HostWindowKind::Utility:
        return f | SDL_WINDOW_UTILITY | SDL_WINDOW_SKIP_TASKBAR;
    case HostWindowKind::Menu:
        return f | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
    case HostWindowKind::Tooltip:
        return f | SDL_WINDOW_TOOLTIP | SDL_WINDOW_SKIP_TASKBAR;
    }
    return f;
}

// Whether the host reports back something asked of it: what was asked before it is
// forgotten with it.
template <typename T, typename Same> bool reportsBack(std::deque<T>& asked, Same same) {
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
    if (!m_desktop || m_displayLoss.lost()) return true;
    // The window is made for real when it is first shown, at its place then (a window
    // manager places a window moved before it is shown by its own rules); here the host
    // shows that it can make one.
    SDL_Window* w = SDL_CreateWindow("", 0, 0, 1, 1, flagsOf(kind));
    if (!w) {
        std::fprintf(stderr, "w16: the desktop can make no window: %s\n", SDL_GetError());
        return false;
    }
    if (!m_displayWatched) m_displayWatched = m_displayLoss.watch(w, SDL_RegisterEvents(1));
    SDL_DestroyWindow(w);
    return true;
}

void SdlBackend::windowGone(HWND hwnd) {
    // A display gone has no windows to take down (SDL would wait for its answer).
    const bool gone = m_displayLoss.lost();
    std::erase_if(m_shown, [&](const Shown& s) {
        if (s.hwnd == hwnd && !gone) SDL_DestroyWindow(s.window);
        return s.hwnd == hwnd;
    });
}

void SdlBackend::arrange(std::span<const HostWindow> windows) {
    if (m_displayLoss.lost()) return;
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
    if (w.active) claimFocus(s.window);
    s.stale = true;
    return true;
}

void SdlBackend::place(Shown& s, const HostWindow& w) {
    if (w.state != s.state) {
        if (w.state == HostWindowState::Minimized)
            SDL_MinimizeWindow(s.window);
        else if (s.state == HostWindowState::Minimized)
            SDL_RestoreWindow(s.window);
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
    if (w.active && !s.active) claimFocus(s.window);
    s.active = w.active;
}

void SdlBackend::claimFocus(SDL_Window* window) {
    // The program made one of its windows active: the host raises it and gives it the
    // focus, and a loss of focus seen before the host has done so is the old window's.
    SDL_RaiseWindow(window);
    m_focusClaimed = true;
}

void SdlBackend::presentWindows(std::span<const RECT> changed, const CursorOverlay& cursor) {
    const RECT all{0, 0, m_screen.width, m_screen.height};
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
        if (s.stale)
            show(s.rect);
        else
            for (const RECT& r : changed)
                show(r);
        s.stale = false;
        if (!shown.empty())
            SDL_UpdateWindowSurfaceRects(s.window, shown.data(), static_cast<int>(shown.size()));
    }
    showMarks(changed);
    showHostCursor(cursor);
}

void SdlBackend::showMarks(std::span<const RECT> changed) {
    std::vector<RECT> windows;
    for (const Shown& s : m_shown)
        if (s.state != HostWindowState::Minimized) windows.push_back(s.rect);
    // Marks that a change touches are looked at again with it; the others stay as they are.
    std::vector<RECT> areas(changed.begin(), changed.end());
    std::vector<RECT> kept, found;
    for (const Mark& m : m_marks) {
        bool touched = std::any_of(changed.begin(), changed.end(),
                                   [&](const RECT& r) { return !isEmpty(intersect(r, m.rect)); });
        if (touched)
            areas.push_back(m.rect);
        else
            kept.push_back(m.rect);
    }
    if (changed.empty()) return;
    for (const RECT& a : areas)
        for (const RECT& r : marksOnDesktop(m_screen, a, windows, m_screen.desktop, kMostMarks)) {
            bool known = std::any_of(found.begin(), found.end(), [&](const RECT& f) {
                return f.left == r.left && f.top == r.top && f.right == r.right &&
                       f.bottom == r.bottom;
            });
            if (!known) found.push_back(r);
        }
    found.insert(found.begin(), kept.begin(), kept.end());
    if (found.size() > kMostMarks) found.resize(kMostMarks);
    // Band windows are reused: a moving outline moves them rather than making new ones.
    for (std::size_t i = 0; i < found.size(); ++i) {
        const RECT& r = found[i];
        if (i == m_marks.size()) {
            SDL_Window* w =
                SDL_CreateWindow("", r.left + m_origin.x, r.top + m_origin.y, widthOf(r),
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
    hostCursorBits(c.andMask, c.xorMask, data, mask);
    SDL_Cursor* made = SDL_CreateCursor(data, mask, 32, 32, shape[256], shape[257]);
    if (!made) return;
    SDL_SetCursor(made);
    if (m_hostCursor) SDL_FreeCursor(m_hostCursor);
    m_hostCursor = made;
    m_hostCursorShape = shape;
}

void SdlBackend::hostWindowEvent(const SDL_WindowEvent& e) {
    using K = InputEvent::Kind;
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
        m_focusClaimed = false;
        out.kind = K::FocusIn;
        break;
    case SDL_WINDOWEVENT_CLOSE:
        out.kind = K::Close;
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        SDL_UpdateWindowSurface(s->window);
        return;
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
        if (reportsBack(s->askedSizes,
                        [&](SIZE z) { return z.cx == size.cx && z.cy == size.cy; }) ||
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
    default:
        return;
    }
    m_input.push(out);
}

} // namespace w16
