// The window manager's state for one platform instance: the desktop, who has the focus,
// the activation and the capture, and the backend that shows the screen.
#pragma once

#include "backends/backend.h"

#include <w16/user.h>

#include <memory>

namespace w16 {

class UserState {
  public:
    UserState();
    ~UserState();
    // The desktop window, made on first use.
    HWND desktop();
    Backend& backend();
    // The backend if one has been chosen (nullptr before), without choosing one.
    Backend* backendIfChosen() { return m_backend.get(); }
    // Replaces the backend (the test harness installs a headless one).
    void setBackend(std::unique_ptr<Backend> backend);

    HWND focus = 0;
    HWND active = 0;
    HWND capture = 0;
    bool appActive = false;
    int cascade = 0; // next CW_USEDEFAULT slot

  private:
    HWND m_desktop = 0;
    bool m_makingDesktop = false;
    std::unique_ptr<Backend> m_backend;
};

UserState& userState();

} // namespace w16
