/*
 * Keeps the running timers in one list and makes their WM_TIMER messages only when asked. due()
 * takes the first entry in the list whose period has ended, and taking the message restarts that
 * period. nextDue() and nextWakeTick() look at the same entries to tell when the next event falls.
 * Tick values wrap round, so times are compared by the sign of their difference.
 */
#include "user/timers.h"

#include "kernel/instance.h"
#include "user/caret.h"
#include "user/host_services.h"
#include "user/message_queue.h"
#include "user/window.h"

#include <algorithm>

namespace w16 {

TimerList& timerList() {
    return Instance::the<TimerList>();
}

namespace {
constexpr std::size_t kMaxTimers = 4096;
bool reached(DWORD now, DWORD tick) {
    // With now = 5 and tick = 0xFFFFFFFB the difference is 10, so the tick counts as reached
    // although the counter has wrapped. This holds while the two are less than 2^31 ticks apart.
    return static_cast<std::int32_t>(now - tick) >= 0;
}
} // namespace

UINT TimerList::set(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc) {
    if (hwnd && !windowFromHandle(hwnd)) return 0;
    DWORD now = host::tickCount();
    // The platform's shortest period; a zero period would flood the queue.
    if (elapse == 0) elapse = 1;
    if (hwnd) {
        for (Timer& t : m_timers)
            if (t.hwnd == hwnd && t.id == id) {
                // Setting a timer again restarts it in place, so it stays one entry and a full
                // list does not refuse it.
                t = {hwnd, id, elapse, proc, now};
                return id ? id : 1;
            }
    } else {
        // A timer without a window gets an id of its own.
        id = m_nextId++;
        // 0 is left out when the counter wraps, because a result of 0 means failure.
        if (m_nextId == 0) m_nextId = 1;
    }
    if (m_timers.size() >= kMaxTimers) return 0;
    m_timers.push_back({hwnd, id, elapse, proc, now});
    return id ? id : 1;
}

// A timer without a window is found by hwnd 0 and the id that set() returned.
bool TimerList::kill(HWND hwnd, UINT id) {
    auto it = std::find_if(m_timers.begin(), m_timers.end(),
                           [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == m_timers.end()) return false;
    m_timers.erase(it);
    return true;
}

void TimerList::killAllFor(HWND hwnd) {
    std::erase_if(m_timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

bool TimerList::due(MSG& out, HWND filter, bool remove) {
    DWORD now = host::tickCount();
    for (Timer& t : m_timers) {
        if (filter && t.hwnd != filter) continue;
        if (!reached(now, t.start + t.elapse)) continue;
        out = MSG{};
        out.hwnd = t.hwnd;
        out.message = WM_TIMER;
        out.wParam = t.id;
        out.lParam = reinterpret_cast<LPARAM>(t.proc);
        stampMessage(out);
        // Counted from now, not from the missed tick: a 100-tick timer read 350 ticks after its
        // start gives one message and then waits another 100.
        if (remove) t.start = now;
        return true;
    }
    return false;
}

std::optional<DWORD> TimerList::nextDue() const {
    std::optional<DWORD> best;
    DWORD now = host::tickCount();
    for (const Timer& t : m_timers) {
        DWORD d = t.start + t.elapse;
        // An overdue timer has a negative distance from now and so comes before those still to
        // run.
        if (!best || static_cast<std::int32_t>(d - now) < static_cast<std::int32_t>(*best - now))
            best = d;
    }
    return best;
}

bool TimerList::isTimerProc(TIMERPROC proc) const {
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const Timer& t) { return t.proc == proc; });
}

std::optional<DWORD> nextWakeTick() {
    std::optional<DWORD> t = timerList().nextDue();
    std::optional<DWORD> c = caretState().nextBlink();
    if (!t) return c;
    if (!c) return t;
    DWORD now = host::tickCount();
    return static_cast<std::int32_t>(*t - now) < static_cast<std::int32_t>(*c - now) ? t : c;
}

} // namespace w16

using namespace w16;

UINT SetTimer(HWND hwnd, UINT id, UINT elapse, TIMERPROC proc) {
    return timerList().set(hwnd, id, elapse, proc);
}

BOOL KillTimer(HWND hwnd, UINT id) {
    return timerList().kill(hwnd, id) ? TRUE : FALSE;
}
