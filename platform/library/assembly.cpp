// The layers put together: what GDI and USER take from the layers above them, handed over
// when the library is loaded (see user/assembly.h, gdi/printer_dc.h).
//
// The backend is chosen from a table of the ones this build has: W16_BACKEND names one;
// without it the desktop when a display is present, else headless with a notice. A
// script in W16_AUTOMATION drives whichever is chosen. A backend that cannot start is an
// error for the caller, with the reason and what to do instead.
#include "user/assembly.h"
#include "automation/engine.h"
#include "backends/backend.h"
#include "backends/headless/headless_backend.h"
#include "controls/control_messages.h"
#include "controls/scroll_bar.h"
#include "gdi/printer_dc.h"
#include "kernel/settings.h"
#ifdef W16_HAVE_SDL
#include "backends/sdl/sdl_loader.h"
#endif
#ifdef W16_HAVE_WEB
#include "backends/web/web_backend.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <span>

namespace w16 {

namespace {

struct BackendEntry {
    const char* name;
    // Whether the host has what the backend shows itself on, so that it is the one chosen
    // when none is named (checked without opening it); nullptr: only when named.
    bool (*available)();
    std::unique_ptr<Backend> (*open)(const Settings& s, std::string& why);
};

std::unique_ptr<Backend> openHeadless(const Settings&, std::string&) {
    return std::make_unique<HeadlessBackend>();
}

#ifdef W16_HAVE_SDL
bool displayPresent() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY");
}

std::unique_ptr<Backend> openSdl(const Settings& s, std::string& why) {
    bool moduleMissing = false;
    const bool desktop = s.desktopWidth <= 0;
    auto sdl = openSdlModule(desktop, s.desktopWidth, s.desktopHeight, s.scale, why, moduleMissing);
    if (sdl) return sdl;
    if (moduleMissing)
        why += ". The desktop backend belongs beside libw16.so; reinstall the suite, or run "
               "without a window: W16_BACKEND=headless.";
    else
        why += ". Run the program in a desktop session, under a virtual display (xvfb-run), "
               "or without a window: W16_BACKEND=headless.";
    return nullptr;
}
#endif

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
    }
    auto web =
        WebBackend::Open(s.screenWidth, s.screenHeight, static_cast<std::uint16_t>(port), why);
    if (!web) return nullptr;
    std::fprintf(stderr, "open %s\n", web->address().c_str());
    std::fflush(stderr);
    return web;
}
#endif

// In the order tried when none is named.
constexpr BackendEntry kBackends[] = {
#ifdef W16_HAVE_SDL
    {"sdl", displayPresent, openSdl},
#endif
    {"headless", nullptr, openHeadless},
#ifdef W16_HAVE_WEB
    {"web", nullptr, openWeb},
#endif
};

std::unique_ptr<Backend> chooseBackend(std::string& why) {
    const Settings& s = currentSettings();
    const std::string& wanted = s.backend;
    std::span<const BackendEntry> table(kBackends);
    if (wanted.empty()) {
        bool desktopBuilt = false;
        for (const BackendEntry& b : table) {
            if (!b.available) continue;
            desktopBuilt = true;
            if (b.available()) return b.open(s, why);
        }
        if (desktopBuilt)
            std::fprintf(stderr, "w16: no display (DISPLAY and WAYLAND_DISPLAY are unset), "
                                 "running headless with no window to see; start it in a desktop "
                                 "session or under xvfb-run to use it, W16_BACKEND=headless to "
                                 "script it.\n");
        else
            std::fprintf(stderr, "w16: this build has no desktop backend, running headless\n");
        return openHeadless(s, why);
    }
    for (const BackendEntry& b : table)
        if (wanted == b.name) return b.open(s, why);
    why = "no backend named \"" + wanted + "\" in this build (";
    for (const BackendEntry& b : table)
        why += std::string(b.name) + (&b == &table.back() ? ")" : ", ");
    return nullptr;
}

// A desktop's screen is the host's: the platform's screen takes its size.
void takeHostScreenSize(const Backend& b) {
    Settings s = currentSettings();
    if (auto size = b.hostScreenSize()) {
        s.screenWidth = size->cx;
        s.screenHeight = size->cy;
    } else if (s.desktopWidth > 0 && std::string(b.name()) == "sdl") {
        s.screenWidth = s.desktopWidth;
        s.screenHeight = s.desktopHeight;
    } else {
        return;
    }
    overrideSettings(std::move(s));
}

std::unique_ptr<Backend> openBackend(std::string& why) {
    std::unique_ptr<Backend> b = chooseBackend(why);
    if (!b) return nullptr;
    takeHostScreenSize(*b);
    return automateIfAsked(std::move(b));
}

// Runs when the library is loaded, before any program or test code.
[[gnu::constructor]] void assemble() {
    setUserAssembly(
        {openBackend, registerControlClasses, paintWindowScrollBars, trackWindowScrollBar});
    setPrinterDcOpener(createNamedPrinterDC);
}

} // namespace

} // namespace w16
