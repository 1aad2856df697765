// The program's message queue: posted messages, the quit flag, hardware input turned into
// messages as it is retrieved, synthesised WM_PAINT and WM_TIMER, and the wait path.
//
// The wait path is where the program is idle: a GetMessage or WaitMessage that would block,
// or a PeekMessage that finds nothing. The screen is presented there, and the wait hook
// runs there: the test harness (and later the automation engine) drive the program from it.
#pragma once

#include "backends/backend.h"

#include <w16/user.h>

#include <deque>
#include <functional>

namespace w16 {

enum class WaitKind : std::uint8_t { Blocking, EmptyPeek };

struct MessageFilter {
    HWND hwnd = 0;
    UINT first = 0;
    UINT last = 0;
    bool matches(const MSG& m) const;
    bool matchesNumber(UINT message) const;
};

class MessageQueue {
  public:
    static constexpr std::size_t kMaxPosted = 16384;

    bool post(const MSG& m);
    void postQuit(int code);
    // The next message matching the filter, removed when remove is set.
    bool peek(MSG& out, const MessageFilter& f, bool remove);
    // Waits until something may be in the queue. False when nothing can ever come (the
    // manual clock with no hook and no input): the caller then treats the wait as a quit.
    bool wait();
    void removeMessagesFor(HWND hwnd);
    // Screen changes and the cursor go to the backend.
    void present();

    // The hook returns true when it did something, so the wait is looked at again.
    using WaitHook = std::function<bool(WaitKind)>;
    void setWaitHook(WaitHook hook) { m_hook = std::move(hook); }
    bool runWaitHook(WaitKind kind);

    void noteEmptyPeek();
    // A message was found. A posted WM_NULL, which a polling program sends itself for its
    // next idle pass, does not end a run of empty polls.
    void noteFound(const MSG& m) {
        if (m.message == WM_NULL) {
            ++m_nullPolls;
            return;
        }
        m_emptyPeeks = 0;
        m_nullPolls = 0;
    }
    // Empty polls in a row since a message other than WM_NULL was last found.
    int emptyPeeksInARow() const { return m_emptyPeeks; }
    void restartEmptyPeeks() { m_emptyPeeks = 0; }

    // The top-level windows as the backend was last told them.
    const std::vector<HostWindow>& shownWindows() const { return m_shownWindows; }

    MSG last{};        // the last message retrieved (GetMessagePos, GetMessageTime)
    int sendDepth = 0; // nesting of SendMessage calls
    bool inWaitHook = false;

  private:
    bool peekPosted(MSG& out, const MessageFilter& f, bool remove);
    std::deque<MSG> m_posted;
    bool m_quit = false;
    int m_quitCode = 0;
    int m_emptyPeeks = 0;
    int m_nullPolls = 0; // WM_NULLs found during the current run of empty polls
    WaitHook m_hook;
    std::vector<HostWindow> m_shownWindows; // as the backend was last told
};

MessageQueue& messageQueue();

// What the program serves to other programs (its DDE services) while it waits: run at every
// wait of every message loop, modal ones included, so a menu or a message box being open
// never leaves a client without an answer. The hook answers what is waiting, waiting at
// most waitMs for it, and returns true when it answered something. The wait sleeps until
// host input, a timer, a readable descriptor of the services or their own next look.
struct WaitServices {
    // What the services wait on: traffic on these descriptors, or the time given.
    struct Readiness {
        std::vector<int> descriptors;
        std::optional<HostTime> lookAgain; // a rest ending, a silent client's time up
    };
    std::function<bool(DWORD waitMs)> serve;
    std::function<Readiness()> readiness;
    bool running = false;
    // The slice of a wait that cannot sleep on the services' descriptors (the manual
    // clock's, or services that name none).
    static constexpr DWORD kSliceMs = 10;
    bool run(DWORD waitMs);
    // What a wait sleeps on for the services now (nothing while they cannot run).
    Readiness now() const;
    bool present() const { return static_cast<bool>(serve); }
};
WaitServices& waitServices();

// Time and position stamps of a message made now.
void stampMessage(MSG& m);
// Calls a window procedure with the sender bookkeeping.
LRESULT callWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace w16
