#include "user/message_queue.h"

#include "gdi/screen.h"
#include "kernel/instance.h"
#include "kernel/winexec.h"
#include "user/cursor.h"
#include "user/host_services.h"
#include "user/host_windows.h"
#include "user/input.h"
#include "user/painting.h"
#include "user/timers.h"
#include "user/user_state.h"
#include "user/window.h"

#include <chrono>
#include <thread>

namespace w16 {

namespace {

// How soon a waiting program looks for ended children while some run.
constexpr auto kChildCheckInterval = std::chrono::seconds(1);

} // namespace

MessageQueue& messageQueue() {
    return Instance::the<MessageQueue>();
}

bool MessageFilter::matchesNumber(UINT message) const {
    if (first == 0 && last == 0) return true;
    return message >= first && message <= last;
}

bool MessageFilter::matches(const MSG& m) const {
    if (hwnd && m.hwnd != hwnd) return false;
    return matchesNumber(m.message);
}

void stampMessage(MSG& m) {
    m.time = host::tickCount();
    m.pt = inputState().cursorPos;
}

LRESULT callWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    MessageQueue& q = messageQueue();
    ++q.sendDepth;
    LRESULT r = proc(hwnd, msg, wParam, lParam);
    --q.sendDepth;
    return r;
}

bool MessageQueue::post(const MSG& m) {
    if (m_posted.size() >= kMaxPosted) return false;
    m_posted.push_back(m);
    return true;
}

void MessageQueue::postQuit(int code) {
    m_quit = true;
    m_quitCode = code;
}

bool MessageQueue::peekPosted(MSG& out, const MessageFilter& f, bool remove) {
    for (auto it = m_posted.begin(); it != m_posted.end(); ++it) {
        if (!f.matches(*it)) continue;
        out = *it;
        if (remove) m_posted.erase(it);
        return true;
    }
    return false;
}

bool MessageQueue::peek(MSG& out, const MessageFilter& f, bool remove) {
    if (peekPosted(out, f, remove)) return true;
    // WM_QUIT ends the loop whatever the filters ask for.
    if (m_quit) {
        out = MSG{};
        out.message = WM_QUIT;
        out.wParam = static_cast<WPARAM>(m_quitCode);
        stampMessage(out);
        if (remove) m_quit = false;
        return true;
    }
    if (inputState().peekInput(out, f, remove)) return true;
    // Turning input into messages may have posted something (the end of the session).
    if (peekPosted(out, f, remove)) return true;
    if (m_quit) return peek(out, f, remove);
    if (f.matchesNumber(WM_PAINT) && findPaintMessage(out, f.hwnd)) return true;
    if (f.matchesNumber(WM_TIMER) && timerList().due(out, f.hwnd, remove)) return true;
    return false;
}

void MessageQueue::removeMessagesFor(HWND hwnd) {
    for (auto it = m_posted.begin(); it != m_posted.end();)
        it = it->hwnd == hwnd ? m_posted.erase(it) : it + 1;
    inputState().removeMessagesFor(hwnd);
}

void MessageQueue::present() {
    UserState& us = userState();
    std::vector<Rect> damage = takeScreenDamage();
    CursorState& cs = cursorState();
    std::vector<HostWindow> windows = visibleHostWindows();
    bool arranged = windows != m_shownWindows;
    if (arranged) {
        us.backend().arrange(windows);
        m_shownWindows = std::move(windows);
    }
    if (damage.empty() && !cs.overlayChanged && !arranged) return;
    std::vector<RECT> rects;
    rects.reserve(damage.size());
    for (const Rect& r : damage)
        rects.push_back(r.toRECT());
    Surface& screen = Screen();
    ScreenPixels pixels{screen.row32(0), screen.width(), screen.height(), screen.stride() / 4,
                        bareDesktopColour()};
    us.backend().present(pixels, rects, cs.overlay());
    cs.overlayChanged = false;
}

bool MessageQueue::runWaitHook(WaitKind kind) {
    if (!m_hook || inWaitHook) return false;
    inWaitHook = true;
    bool did = m_hook(kind);
    inWaitHook = false;
    return did;
}

void MessageQueue::noteEmptyPeek() {
    // A program polling an empty queue gets a short nap after a few misses in a row, so a
    // busy idle loop costs almost nothing yet still sees every tick of the clock.
    if (++m_emptyPeeks < 4) return;
    // One that keeps posting itself WM_NULL for its next idle pass has nothing to do but
    // look at the clock (a tool tip's delay): it naps longer, and still wakes for input.
    const auto nap = std::chrono::microseconds(m_nullPolls >= 32 ? 4000 : 900);
    auto until = std::chrono::steady_clock::now() + nap;
    userState().backend().waitForInput(until, {});
}

WaitServices& waitServices() {
    return Instance::the<WaitServices>();
}

bool WaitServices::run(DWORD waitMs) {
    if (!serve || running) return false;
    running = true;
    bool did = serve(waitMs);
    running = false;
    return did;
}

WaitServices::Readiness WaitServices::now() const {
    if (!serve || running) return {};
    if (readiness) return readiness();
    return {{}, std::chrono::steady_clock::now() + std::chrono::milliseconds(kSliceMs)};
}

bool MessageQueue::wait() {
    present();
    bool children = reapFinishedPrograms();
    // Other programs' requests first: a script driving this one must not starve them.
    WaitServices& services = waitServices();
    bool served = services.run(0);
    if (runWaitHook(WaitKind::Blocking) || served) return true;
    Backend& backend = userState().backend();
    std::optional<DWORD> next = nextWakeTick();
    if (host::manualClock()) {
        // Time moves only when someone moves it: without input, nothing can wake us, except
        // another program asking one of our services.
        if (services.present() && !inputState().hasRawInput()) {
            services.run(WaitServices::kSliceMs);
            return true;
        }
        return inputState().hasRawInput();
    }
    std::optional<HostTime> deadline;
    if (next) {
        DWORD now = host::tickCount();
        auto ms = static_cast<std::int32_t>(*next - now);
        deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms > 0 ? ms : 0);
    }
    WaitServices::Readiness ready = services.now();
    if (ready.lookAgain && (!deadline || *deadline > *ready.lookAgain)) deadline = ready.lookAgain;
    // A child that ends wakes nobody: while some run, look again within a second.
    if (children) {
        auto soon = std::chrono::steady_clock::now() + kChildCheckInterval;
        if (!deadline || *deadline > soon) deadline = soon;
    }
    backend.waitForInput(deadline, ready.descriptors);
    return true;
}

} // namespace w16
