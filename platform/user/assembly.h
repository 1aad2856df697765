// What USER takes from the layers beside and above it. The library that assembles the
// platform (platform/library) hands these over when it is loaded: the backend, chosen
// among every backend this build has and driven by automation when a script asks; the
// standard control classes, registered when the desktop is made; and the scroll bars of
// windows with WS_HSCROLL or WS_VSCROLL, which the scroll bar control draws and tracks.
// Without an assembly USER runs headless, with no control classes and bare scroll bars.
#pragma once

#include "backends/backend.h"

#include <memory>
#include <string>

namespace w16 {

struct UserAssembly {
    // The backend to show the screen on; nullptr with the reason in why.
    std::unique_ptr<Backend> (*openBackend)(std::string& why) = nullptr;
    void (*registerSystemClasses)() = nullptr;
    void (*paintWindowScrollBars)(HWND hwnd) = nullptr;
    // True when the press on a window scroll bar was tracked (the hit code in hit).
    bool (*trackWindowScrollBar)(HWND hwnd, WPARAM hit, POINT screen) = nullptr;
};

void setUserAssembly(const UserAssembly& assembly);
const UserAssembly& userAssembly();

} // namespace w16
