#include "user/user_state.h"

#include "backends/headless/headless_backend.h"
#include "kernel/instance.h"
#include "user/assembly.h"
#include "user/host_services.h"
#include "user/window.h"

#include <w16/gdi.h>

#include <cstdio>
#include <unistd.h>

namespace w16 {

LRESULT desktopProc(HWND, UINT, WPARAM, LPARAM);

UserState& userState() {
    return Instance::the<UserState>();
}

UserState::UserState() = default;
UserState::~UserState() = default;

HWND UserState::desktop() {
    if (m_desktop || m_makingDesktop) return m_desktop;
    m_makingDesktop = true;
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = desktopProc;
    // The backend decides the screen's size when it is the host's desktop, and then the
    // bare desktop is the host's own, shown through black (bareDesktopColour).
    const bool hostDesktop = backend().windowsOfTheirOwn();
    wc.hbrBackground = hostDesktop ? static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))
                                   : static_cast<HBRUSH>(1 + 1); // COLOR_BACKGROUND + 1
    wc.lpszClassName = "#32769";
    classRegistry().add(wc, true);
    auto w = std::make_unique<Window>();
    Window* raw = w.get();
    raw->cls = classRegistry().find("#32769", 0);
    raw->style = WS_VISIBLE | WS_CLIPCHILDREN;
    raw->proc = desktopProc;
    SIZE s = host::screenSize();
    raw->rect = raw->client = Rect{0, 0, s.cx, s.cy};
    raw->hwnd = Instance::ensure().handles().add(HandleKind::Window, std::move(w));
    raw->created = true;
    m_desktop = raw->hwnd;
    m_makingDesktop = false;
    if (auto registerClasses = userAssembly().registerSystemClasses) registerClasses();
    // The first frame shows the desktop; the host's own needs no painting, and a screen
    // the size of it takes memory only where windows come.
    if (!hostDesktop) {
        raw->update.set(Rect{0, 0, s.cx, s.cy});
        raw->erasePending = true;
    }
    return m_desktop;
}

Backend& UserState::backend() {
    if (m_backend) return *m_backend;
    std::string why;
    auto open = userAssembly().openBackend;
    m_backend = open ? open(why) : std::make_unique<HeadlessBackend>();
    if (!m_backend) {
        // A program that cannot show itself ends here, before it has anything to lose.
        std::fprintf(stderr, "w16: %s\n", why.c_str());
        std::fflush(stderr);
        _exit(1);
    }
    return *m_backend;
}

void UserState::setBackend(std::unique_ptr<Backend> backend) {
    m_backend = std::move(backend);
}

} // namespace w16
