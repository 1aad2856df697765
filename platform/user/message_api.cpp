// The message functions of the API: send, post, get, peek, wait, translate, dispatch.
#include "kernel/instance.h"
#include "kernel/winexec.h"
#include "user/caret.h"
#include "user/input.h"
#include "user/message_queue.h"
#include "user/timers.h"
#include "user/user_state.h"
#include "user/window.h"
#include <w16/kernel.h>

#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace w16 {

namespace {

struct RegisteredMessages {
    std::vector<std::string> names; // index i is message 0xC000 + i
};

// The common body of GetMessage and PeekMessage.
bool retrieve(MSG& out, const MessageFilter& f, bool remove, bool wait) {
    MessageQueue& q = messageQueue();
    for (;;) {
        caretState().tick();
        if (q.peek(out, f, remove)) {
            q.noteFound(out);
            if (remove) q.last = out;
            return true;
        }
        if (!wait) {
            q.present();
            reapFinishedPrograms();
            bool served = waitServices().run(0);
            if (q.runWaitHook(WaitKind::EmptyPeek) || served) continue;
            q.noteEmptyPeek();
            return false;
        }
        if (!q.wait()) {
            // Nothing can ever arrive (the manual clock and no one to drive it): the
            // program is told to end rather than hang.
            q.postQuit(0);
        }
    }
}

} // namespace

} // namespace w16

using namespace w16;

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd == 0xFFFF) { // HWND_BROADCAST: every top-level window
        std::vector<HWND> tops = topLevelWindows();
        for (HWND h : tops)
            SendMessage(h, msg, wParam, lParam);
        return 0;
    }
    Window* w = windowFromHandle(hwnd);
    if (!w) return 0;
    return callWindowProc(w->proc, hwnd, msg, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd && hwnd != 0xFFFF && !windowFromHandle(hwnd)) return FALSE;
    if (hwnd == 0xFFFF) {
        std::vector<HWND> tops = topLevelWindows();
        for (HWND h : tops)
            PostMessage(h, msg, wParam, lParam);
        return TRUE;
    }
    MSG m{hwnd, msg, wParam, lParam, 0, {}};
    stampMessage(m);
    return messageQueue().post(m) ? TRUE : FALSE;
}

BOOL PostAppMessage(HINSTANCE, UINT msg, WPARAM wParam, LPARAM lParam) {
    return PostMessage(0, msg, wParam, lParam);
}

void PostQuitMessage(int code) {
    messageQueue().postQuit(code);
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last) {
    MSG m{};
    retrieve(m, {hwnd, first, last}, true, true);
    if (msg) *msg = m;
    return m.message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT flags) {
    MSG m{};
    if (!retrieve(m, {hwnd, first, last}, (flags & PM_REMOVE) != 0, false)) return FALSE;
    if (msg) *msg = m;
    return TRUE;
}

void WaitMessage() {
    MessageQueue& q = messageQueue();
    MSG m;
    for (;;) {
        caretState().tick();
        if (q.peek(m, {}, false)) return;
        if (!q.wait()) {
            q.postQuit(0);
            return;
        }
    }
}

BOOL TranslateMessage(const MSG* m) {
    if (!m || (m->message != WM_KEYDOWN && m->message != WM_SYSKEYDOWN)) return FALSE;
    InputState& in = inputState();
    const auto& k = in.lastKeyDown;
    BYTE ch = 0;
    if (k.valid && k.vk == m->wParam && k.time == m->time) {
        ch = k.ch;
    } else {
        ch = charForKey(m->wParam, in.keys[VK_SHIFT] & 0x80, in.keys[VK_CONTROL] & 0x80,
                        in.keys[VK_CAPITAL] & 0x01);
    }
    if (!ch) return FALSE;
    MSG c = *m;
    c.message = m->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    c.wParam = ch;
    // Characters go ahead of everything posted later, right behind their key.
    return messageQueue().post(c) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* m) {
    if (!m) return 0;
    if ((m->message == WM_TIMER || m->message == WM_SYSTIMER) && m->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(m->lParam);
        // Only a callback a live timer was set with is called.
        if (!timerList().isTimerProc(proc)) return 0;
        proc(m->hwnd, WM_TIMER, m->wParam, GetTickCount());
        return 0;
    }
    if (!m->hwnd) return 0;
    Window* target = windowFromHandle(m->hwnd);
    unsigned paints = target ? target->paintCount : 0;
    LRESULT r = SendMessage(m->hwnd, m->message, m->wParam, m->lParam);
    if (m->message == WM_PAINT) {
        // A window procedure that never called BeginPaint is not asked again and again;
        // one that did and invalidated again meant it.
        if (Window* w = windowFromHandle(m->hwnd); w && w->paintCount == paints) {
            w->update.clear();
            w->erasePending = false;
            w->internalPaint = false;
        }
    }
    return r;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    return callWindowProc(proc, hwnd, msg, wParam, lParam);
}

UINT RegisterWindowMessage(LPCSTR name) {
    if (!name || !name[0] || std::strlen(name) > 255) return 0;
    auto& reg = Instance::the<RegisteredMessages>();
    for (std::size_t i = 0; i < reg.names.size(); ++i)
        if (strcasecmp(reg.names[i].c_str(), name) == 0) return static_cast<UINT>(0xC000 + i);
    if (reg.names.size() >= 0x3FFF) return 0;
    reg.names.emplace_back(name);
    return static_cast<UINT>(0xC000 + reg.names.size() - 1);
}

// Every message of this program comes from this program: none is sent from another task.
BOOL InSendMessage() {
    return FALSE;
}

DWORD GetMessagePos() {
    const MSG& m = messageQueue().last;
    return MAKELONG(static_cast<WORD>(m.pt.x), static_cast<WORD>(m.pt.y));
}

LONG GetMessageTime() {
    return static_cast<LONG>(messageQueue().last.time);
}

BOOL GetInputState() {
    InputState& in = inputState();
    return (in.hasRawInput() || in.hasInputMessages()) ? TRUE : FALSE;
}

int GetKeyState(int vk) {
    BYTE s = inputState().keys[vk & 0xFF];
    if (vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU) s = inputState().keys[vk];
    return static_cast<std::int16_t>((s & 0x80 ? 0x8000 : 0) | (s & 0x01));
}

int GetAsyncKeyState(int vk) {
    BYTE& s = inputState().async[vk & 0xFF];
    int r = (s & 0x80 ? 0x8000 : 0) | (s & 0x01);
    s &= 0x80;
    return static_cast<std::int16_t>(r);
}
