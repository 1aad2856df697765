// Chooses the backend: W16_BACKEND names one; the headless one is always there.
#include "backends/backend.h"
#include "backends/headless/headless_backend.h"
#include "kernel/settings.h"

#include <cstdio>
#include <cstdlib>

namespace w16 {

std::unique_ptr<Backend> createBackend() {
    const std::string& wanted = CurrentSettings().backend;
    bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if ((!wanted.empty() && wanted != "headless") || (wanted.empty() && display))
        std::fprintf(stderr, "w16: no %s backend in this build, running headless\n",
                     wanted.empty() ? "desktop" : wanted.c_str());
    return std::make_unique<HeadlessBackend>();
}

} // namespace w16
