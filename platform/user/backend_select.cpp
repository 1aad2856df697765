// Chooses the backend: W16_BACKEND names one; without it the desktop window when a
// display is present, else headless with a notice. A script in W16_AUTOMATION drives
// whichever is chosen.
#include "automation/engine.h"
#include "backends/backend.h"
#include "backends/headless/headless_backend.h"
#include "kernel/settings.h"
#ifdef W16_HAVE_SDL
#include "backends/sdl/sdl_backend.h"
#endif
#ifdef W16_HAVE_WEB
#include "backends/web/web_backend.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace w16 {

namespace {

// A program that cannot show itself ends here, before it has anything to lose.
[[noreturn]] void cannotStart() {
    std::fflush(stderr);
    _exit(1);
}

#ifdef W16_HAVE_WEB
// The page on W16_WEB_PORT (default: a free port); its address goes to standard error,
// where the person who started the program reads it.
std::unique_ptr<Backend> openWeb(const Settings& s, std::string& why) {
    long port = 0;
    if (const char* p = std::getenv("W16_WEB_PORT"); p && *p) {
        char* end = nullptr;
        port = std::strtol(p, &end, 10);
        if (*end || port < 0 || port > 65535) {
            why = std::string("W16_WEB_PORT is no port number: ") + p;
            return nullptr;
        }
        // The port is this program's: one it starts (help, Program Manager) serves its
        // own page on a free port instead of failing on this one.
        ::unsetenv("W16_WEB_PORT");
    }
    auto web = WebBackend::Open(s.screenWidth, s.screenHeight, static_cast<std::uint16_t>(port), why);
    if (!web) return nullptr;
    std::fprintf(stderr, "open %s\n", web->address().c_str());
    std::fflush(stderr);
    return web;
}
#endif

std::unique_ptr<Backend> chooseBackend() {
    const Settings& s = CurrentSettings();
    const std::string& wanted = s.backend;
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    bool display = set("DISPLAY") || set("WAYLAND_DISPLAY");
    if (wanted == "headless") return std::make_unique<HeadlessBackend>();
    if (wanted == "sdl" || (wanted.empty() && display)) {
#ifdef W16_HAVE_SDL
        std::string why;
        if (auto sdl = SdlBackend::Open(s.screenWidth, s.screenHeight, s.scale, why)) return sdl;
        std::fprintf(stderr,
                     "w16: %s. Run the program in a desktop session, under a virtual display "
                     "(xvfb-run), or without a window: W16_BACKEND=headless.\n",
                     why.c_str());
#else
        if (wanted.empty()) {
            std::fprintf(stderr, "w16: this build has no desktop backend, running headless\n");
            return std::make_unique<HeadlessBackend>();
        }
        std::fprintf(stderr, "w16: this build has no desktop backend (SDL2)\n");
#endif
        cannotStart();
    }
    if (wanted == "web") {
#ifdef W16_HAVE_WEB
        std::string why;
        if (auto web = openWeb(s, why)) return web;
        std::fprintf(stderr, "w16: %s\n", why.c_str());
#else
        std::fprintf(stderr, "w16: this build has no web backend\n");
#endif
        cannotStart();
    }
    if (wanted.empty()) {
        std::fprintf(stderr, "w16: no display (DISPLAY and WAYLAND_DISPLAY are unset), running "
                             "headless with no window to see; start it in a desktop session or "
                             "under xvfb-run to use it, W16_BACKEND=headless to script it.\n");
        return std::make_unique<HeadlessBackend>();
    }
    std::fprintf(stderr, "w16: no backend named \"%s\" (headless, sdl, web)\n", wanted.c_str());
    cannotStart();
}

} // namespace

std::unique_ptr<Backend> createBackend() {
    return AutomateIfAsked(chooseBackend());
}

} // namespace w16
