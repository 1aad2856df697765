#include "backends/sdl/display_loss.h"

#include <SDL_syswm.h>

#include <atomic>
#include <cstdio>

namespace w16 {
namespace {

// Xlib's handlers take no state of ours, and SDL may find the break on any of its
// connections, on any thread that uses one: the news is kept where they all reach it.
std::atomic<bool>& lostFlag() {
    static std::atomic<bool> lost{false};
    return lost;
}

std::atomic<Uint32>& wakeType() {
    static std::atomic<Uint32> type{0};
    return type;
}

#if defined(SDL_VIDEO_DRIVER_X11) && defined(W16_HAVE_X11)
void keepRunning(Display*, void*) {
    // Returning is what keeps the process: the connection is dead to Xlib from now on.
}

int onConnectionBroken(Display* display) {
    XSetIOErrorExitHandler(display, keepRunning, nullptr);
    if (lostFlag().exchange(true)) return 0;
    std::fputs("w16: the display went away; the session ends\n", stderr);
    // SDL found the break inside its wait, which would wait on for the dead connection.
    if (Uint32 type = wakeType().load()) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    return 0;
}
#endif

} // namespace

bool DisplayLoss::lost() const {
    return lostFlag().load();
}

bool DisplayLoss::watch(SDL_Window* window, Uint32 wakeEvent) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(W16_HAVE_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    if (wakeEvent != static_cast<Uint32>(-1)) wakeType().store(wakeEvent);
    XSetIOErrorHandler(onConnectionBroken);
    XSetIOErrorExitHandler(info.info.x11.display, keepRunning, nullptr);
    return true;
#else
    (void)window;
    (void)wakeEvent;
    return false;
#endif
}

} // namespace w16
