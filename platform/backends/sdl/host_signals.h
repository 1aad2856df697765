// SIGTERM and SIGHUP as host events: the host (a logout, `kill`) asks the program to
// close, which it does as for a close button, asking about unsaved work. The handler only
// writes a byte to a pipe; a thread turns it into an SDL event, which wakes the wait.
#pragma once

#include <SDL.h>

#include <csignal>
#include <thread>

namespace w16 {

class HostSignals {
  public:
    // Starts catching the signals; each one arrives as an SDL event of eventType.
    bool start(Uint32 eventType);
    ~HostSignals();

  private:
    int m_pipe[2] = {-1, -1};
    std::thread m_thread;
    struct sigaction m_oldTerm {};
    struct sigaction m_oldHup {};
    bool m_started = false;
};

} // namespace w16
