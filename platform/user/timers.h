// Timers: WM_TIMER is made when a timer is due as the queue is read, at most one pending
// per timer (a late program gets one message, not a burst).
#pragma once

#include <w16/user.h>

#include <optional>
#include <vector>

namespace w16 {

class TimerList {
  public:
    UINT set(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc);
    bool kill(HWND hwnd, UINT id);
    void killAllFor(HWND hwnd);
    // A due timer's message (with PM_REMOVE the timer starts its next period).
    bool due(MSG& out, HWND filter, bool remove);
    // The tick at which the next timer is due.
    std::optional<DWORD> nextDue() const;
    bool isTimerProc(TIMERPROC proc) const;

  private:
    struct Timer {
        HWND hwnd;
        UINT id;
        UINT elapse;
        TIMERPROC proc;
        DWORD start; // the tick the current period began
    };
    std::vector<Timer> m_timers;
    UINT m_nextId = 1;
};

TimerList& timerList();
// The next tick at which something wakes the queue: a timer or the caret's blink.
std::optional<DWORD> nextWakeTick();

} // namespace w16
