/*
 * Turns the backend's raw events into window messages on demand. Events are first pulled into
 * m_raw, which updates the async key table at once; they become messages only when peekInput finds
 * no queued match, and only then does the keys table change. The two tables can therefore differ:
 * async runs ahead, while keys matches the message being built. Routing sends messages straight to
 * window procedures, which may destroy windows, so handles are checked again after such calls.
 */
#include "user/input.h"

#include "kernel/instance.h"
#include "user/activation.h"
#include "user/cursor.h"
#include "user/host_services.h"
#include "user/host_windows.h"
#include "user/user_state.h"
#include "user/window.h"

#include <algorithm>
#include <cstdlib>

namespace w16 {

InputState& inputState() {
    return Instance::the<InputState>();
}

namespace {

// At this limit pullFromBackend stops polling and leaves further events with the backend, while
// movePointer drops its event.
constexpr std::size_t kMaxRawEvents = 65536;

// Checks visibility, the skip list and the window rectangle, but not whether the window is
// enabled; deepestAt tests that for children and windowForMouse for the top-level window.
bool hitEnabledAt(HWND h, POINT pt, const std::vector<HWND>& skip) {
    Window* w = windowFromHandle(h);
    if (!w || !(w->style & WS_VISIBLE)) return false;
    if (std::find(skip.begin(), skip.end(), h) != skip.end()) return false;
    return windowRectOnScreen(h).contains(pt.x, pt.y);
}

// The deepest visible window at pt; disabled children give the point to their parent.
HWND deepestAt(POINT pt, const std::vector<HWND>& skip) {
    for (HWND top : topLevelWindows()) {
        if (!hitEnabledAt(top, pt, skip)) continue;
        HWND h = top;
        for (;;) {
            Window* w = windowFromHandle(h);
            if (w->show == ShowState::Minimized) return h;
            // A point on the frame or caption belongs to this window, so its children are not
            // searched.
            if (!clientRectOnScreen(h).contains(pt.x, pt.y)) return h;
            HWND next = 0;
            for (HWND c : w->children)
                if (hitEnabledAt(c, pt, skip)) {
                    next = c;
                    break;
                }
            // The first child hit decides: if it is disabled the parent takes the point, and
            // siblings further down the list are not tried.
            if (!next || !windowEnabled(next)) return h;
            h = next;
        }
    }
    return 0;
}

UINT clientToNc(UINT m) {
    // Works because both message ranges have the same order: WM_LBUTTONDOWN 0x201 - 0x200 + 0xA0
    // gives 0xA1, WM_NCLBUTTONDOWN.
    return static_cast<UINT>(m - WM_MOUSEMOVE + WM_NCMOUSEMOVE);
}

bool isButtonDown(UINT m) {
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_MBUTTONDOWN;
}

} // namespace

// Finds the window under pt and its hit code. A window answering HTTRANSPARENT joins the skip list
// and the search starts again from the top, at most 64 times. A disabled top-level window is
// returned with HTERROR and gets no hit test, which routeMouse uses to find its pop-up.
HWND windowForMouse(POINT pt, LRESULT* hit) {
    std::vector<HWND> skip;
    for (int tries = 0; tries < 64; ++tries) {
        HWND h = deepestAt(pt, skip);
        if (!h) {
            *hit = HTNOWHERE;
            return 0;
        }
        if (!windowEnabled(topLevelOf(h))) {
            *hit = HTERROR;
            return topLevelOf(h);
        }
        LRESULT r = SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
        if (r != HTTRANSPARENT) {
            *hit = r;
            // The hit-test handler may have destroyed the window.
            return windowFromHandle(h) ? h : 0;
        }
        skip.push_back(h);
    }
    *hit = HTNOWHERE;
    return 0;
}

void InputState::pullFromBackend() {
    InputEvent e;
    Backend& b = userState().backend();
    // The size is tested before pollEvent, so an event is not taken from the backend without room
    // to store it.
    while (m_raw.size() < kMaxRawEvents && b.pollEvent(e)) {
        if (e.kind == InputEvent::Kind::KeyDown) {
            // 0x80 means down now and 0x01 pressed since last asked. A release clears only 0x80,
            // so a quick press and release still leaves a trace.
            async[e.vk & 0xFF] |= 0x81;
        } else if (e.kind == InputEvent::Kind::KeyUp) {
            async[e.vk & 0xFF] &= static_cast<BYTE>(~0x80);
        } else if (e.kind == InputEvent::Kind::ButtonDown || e.kind == InputEvent::Kind::ButtonUp) {
            int vk = e.button == MouseButton::Left    ? VK_LBUTTON
                     : e.button == MouseButton::Right ? VK_RBUTTON
                                                      : VK_MBUTTON;
            if (e.kind == InputEvent::Kind::ButtonDown)
                async[vk] |= 0x81;
            else
                async[vk] &= static_cast<BYTE>(~0x80);
        }
        m_raw.push_back(e);
    }
}

void InputState::movePointer(int x, int y) {
    InputEvent e;
    e.kind = InputEvent::Kind::MouseMove;
    e.x = x;
    e.y = y;
    SIZE screen = host::screenSize();
    // The position changes at once, even if the queue is full; the queued event keeps the
    // unclamped coordinates, which routeMouse clamps itself.
    cursorPos = {std::clamp(x, 0, screen.cx - 1), std::clamp(y, 0, screen.cy - 1)};
    if (m_raw.size() < kMaxRawEvents) m_raw.push_back(e);
}

bool InputState::hasRawInput() {
    pullFromBackend();
    return !m_raw.empty();
}

// Returns the oldest queued message that passes the filter; those that don't match stay queued in
// order. With remove false the message stays and lastKeyDown is untouched.
bool InputState::peekInput(MSG& out, const MessageFilter& f, bool remove) {
    pullFromBackend();
    for (;;) {
        for (auto it = m_messages.begin(); it != m_messages.end(); ++it) {
            if (!f.matches(it->msg)) continue;
            out = it->msg;
            if (remove) {
                // Remembers the character worked out when the key was routed, since the message
                // itself has no room for it.
                if (out.message == WM_KEYDOWN || out.message == WM_SYSKEYDOWN)
                    lastKeyDown = {out.wParam, it->ch, out.time, true};
                m_messages.erase(it);
            }
            return true;
        }
        // A converted event may yield a message the filter rejects, so the scan repeats until one
        // matches or the raw events run out.
        if (!convertNext()) return false;
    }
}

void InputState::removeMessagesFor(HWND hwnd) {
    std::erase_if(m_messages, [&](const Entry& e) { return e.msg.hwnd == hwnd; });
}

bool InputState::convertNext() {
    while (!m_raw.empty()) {
        InputEvent e = m_raw.front();
        // Taken off before routing, because the window procedures called on the way may ask for
        // input themselves.
        m_raw.pop_front();
        // Moves that another move follows are dropped: only the latest position matters.
        if (e.kind == InputEvent::Kind::MouseMove && !m_raw.empty() &&
            m_raw.front().kind == InputEvent::Kind::MouseMove)
            continue;
        std::size_t before = m_messages.size();
        switch (e.kind) {
        case InputEvent::Kind::MouseMove:
        case InputEvent::Kind::ButtonDown:
        case InputEvent::Kind::ButtonUp:
            routeMouse(e);
            break;
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp:
            routeKey(e);
            break;
        case InputEvent::Kind::Char:
            routeChar(e.ch);
            break;
        case InputEvent::Kind::EndSession:
            endSessionRequest();
            break;
        case InputEvent::Kind::HostGone:
            endSessionRequest(true);
            break;
        default:
            handleHostWindowEvent(e);
            break;
        }
        // Events that queue nothing, such as a swallowed click or a host window event, don't end
        // the loop.
        if (m_messages.size() > before) return true;
    }
    return false;
}

WPARAM InputState::mouseKeyFlags() const {
    WPARAM f = 0;
    // The state as of this message, not the physical state of later events.
    if (keys[VK_LBUTTON] & 0x80) f |= MK_LBUTTON;
    if (keys[VK_RBUTTON] & 0x80) f |= MK_RBUTTON;
    if (keys[VK_MBUTTON] & 0x80) f |= MK_MBUTTON;
    if (keys[VK_SHIFT] & 0x80) f |= MK_SHIFT;
    if (keys[VK_CONTROL] & 0x80) f |= MK_CONTROL;
    return f;
}

void InputState::routeMouse(const InputEvent& e) {
    SIZE screen = host::screenSize();
    POINT pt{std::clamp(e.x, 0, screen.cx - 1), std::clamp(e.y, 0, screen.cy - 1)};
    if (hasClip) {
        // The right and bottom edges are exclusive: a clip from 100 to 200 allows 100 to 199. The
        // max keeps the bounds in order for an empty clip, which pins the pointer to its left or
        // top edge.
        pt.x = std::clamp<int>(pt.x, clip.left, std::max(clip.left, clip.right - 1));
        pt.y = std::clamp<int>(pt.y, clip.top, std::max(clip.top, clip.bottom - 1));
    }
    if (pt.x != cursorPos.x || pt.y != cursorPos.y) cursorState().overlayChanged = true;
    cursorPos = pt;
    int b = e.button == MouseButton::Left ? 0 : e.button == MouseButton::Right ? 1 : 2;
    static constexpr UINT kDown[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    // Each button's UP message is its DOWN message plus one, and its DBLCLK, used further down,
    // plus two.
    UINT msg = e.kind == InputEvent::Kind::MouseMove    ? WM_MOUSEMOVE
               : e.kind == InputEvent::Kind::ButtonDown ? kDown[b]
                                                        : static_cast<UINT>(kDown[b] + 1);
    int vk = b == 0 ? VK_LBUTTON : b == 1 ? VK_RBUTTON : VK_MBUTTON;
    if (e.kind == InputEvent::Kind::ButtonDown) keys[vk] |= 0x80;
    if (e.kind == InputEvent::Kind::ButtonUp) keys[vk] &= static_cast<BYTE>(~0x80);

    UserState& us = userState();
    HWND target = 0;
    LRESULT hit = HTCLIENT;
    // A capturing window gets the mouse without a hit test, so hit stays HTCLIENT; a capture held
    // by a destroyed window is dropped here.
    if (us.capture && windowFromHandle(us.capture)) {
        target = us.capture;
    } else {
        us.capture = 0;
        target = windowForMouse(pt, &hit);
        if (!target) target = desktopHandle();
    }
    if (!us.capture) {
        SendMessage(target, WM_SETCURSOR, target, MAKELPARAM(static_cast<WORD>(hit), msg));
        if (!windowFromHandle(target)) return;
    }
    if (hit == HTERROR) {
        // A click on a window disabled by its modal pop-up brings that pop-up forward.
        if (isButtonDown(msg)) {
            HWND popup = GetLastActivePopup(target);
            if (popup && popup != target && windowEnabled(popup)) activateWindow(popup, WA_ACTIVE);
        }
        return;
    }
    if (isButtonDown(msg) && !us.capture && target != desktopHandle()) {
        HWND top = topLevelOf(target);
        if (top && top != us.active) {
            LRESULT r =
                SendMessage(target, WM_MOUSEACTIVATE, top, MAKELPARAM(static_cast<WORD>(hit), msg));
            // An answer of 0 counts as MA_ACTIVATE. The two EAT answers swallow the click, but
            // only after any activation has been done.
            if (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT || r == 0)
                activateWindow(top, WA_CLICKACTIVE);
            if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) return;
            if (!windowFromHandle(target)) return;
        }
    }
    // The desktop window gets moves but no button messages, unless it holds the capture.
    if (target == desktopHandle() && msg != WM_MOUSEMOVE && !us.capture) return;

    if (isButtonDown(msg) && !us.capture) {
        // The parents of a child that is clicked hear of it, each in its own coordinates.
        for (HWND c = target; windowFromHandle(c);) {
            Window* cw = windowFromHandle(c);
            if (!isChildStyle(*cw) || (cw->exStyle & WS_EX_NOPARENTNOTIFY)) break;
            HWND parent = cw->parent;
            POINT o = clientOrigin(parent);
            SendMessage(parent, WM_PARENTNOTIFY, msg,
                        MAKELPARAM(static_cast<WORD>(pt.x - o.x), static_cast<WORD>(pt.y - o.y)));
            c = parent;
        }
        if (!windowFromHandle(target)) return;
    }
    bool client = us.capture || hit == HTCLIENT;
    MSG m{};
    m.hwnd = target;
    if (isButtonDown(msg)) {
        Window* w = windowFromHandle(target);
        // Double clicks outside the client area need no class style; inside it the class must have
        // CS_DBLCLKS.
        bool wantsDouble = !client || (w && (w->cls->style & CS_DBLCLKS));
        DWORD now = host::tickCount();
        int cx = GetSystemMetrics(SM_CXDOUBLECLK), cy = GetSystemMetrics(SM_CYDOUBLECLK);
        // The unsigned difference survives the tick count wrapping: from 0xFFFFFFF0 to 0x10 is 32
        // ms. The size limits are full widths centred on the first click, so a width of 4 allows 2
        // pixels either way.
        if (wantsDouble && m_lastClick.valid && m_lastClick.hwnd == target &&
            m_lastClick.message == msg && now - m_lastClick.time <= doubleClickTime &&
            std::abs(pt.x - m_lastClick.pt.x) <= cx / 2 &&
            std::abs(pt.y - m_lastClick.pt.y) <= cy / 2) {
            msg = static_cast<UINT>(msg + 2); // the DBLCLK of the same button
            // A third quick click is thus a plain DOWN that starts a new pair.
            m_lastClick.valid = false;
        } else {
            m_lastClick = {target, msg, now, pt, true};
        }
    }
    // Client messages carry key flags and client coordinates, non-client ones the hit code and
    // screen coordinates. Under capture the client position can be negative; the WORD cast keeps
    // its low 16 bits, so -5 travels as 0xFFFB.
    if (client) {
        POINT o = clientOrigin(target);
        m.message = msg;
        m.wParam = mouseKeyFlags();
        m.lParam = MAKELPARAM(static_cast<WORD>(pt.x - o.x), static_cast<WORD>(pt.y - o.y));
    } else {
        m.message = clientToNc(msg);
        m.wParam = static_cast<WPARAM>(hit);
        m.lParam = MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
    }
    stampMessage(m);
    emit(m);
}

void InputState::routeKey(const InputEvent& e) {
    WORD vk = e.vk & 0xFF;
    bool down = e.kind == InputEvent::Kind::KeyDown;
    bool wasDown = keys[vk] & 0x80;
    if (down) {
        // The toggle bit flips on the first press only, not on auto-repeat: from 0x00 a press
        // gives 0x81, a repeat 0x81, the release 0x01 and the next press 0x80.
        keys[vk] = static_cast<BYTE>((keys[vk] & 0x01) ^ (wasDown ? 0 : 0x01)) | 0x80;
    } else {
        keys[vk] &= static_cast<BYTE>(~0x80);
    }
    // The generic modifiers follow either side's key.
    bool alt = keys[VK_MENU] & 0x80;
    bool ctrl = keys[VK_CONTROL] & 0x80;
    UserState& us = userState();
    HWND target = us.focus && windowFromHandle(us.focus) ? us.focus : 0;
    // By now releasing Alt has already cleared its down bit, so VK_MENU is tested by itself to
    // make that release a system key too. Ctrl held with Alt gives ordinary key messages.
    bool sys = (alt && !ctrl) || vk == VK_F10 || (vk == VK_MENU && !ctrl);
    if (!target) {
        // Without a focus window the active window gets the keys as system keys.
        target = us.active;
        sys = true;
        if (!target) return;
    }
    MSG m{};
    m.hwnd = target;
    m.message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    m.wParam = vk;
    // The low word is a repeat count of 1, and the key code's low seven bits stand in for the scan
    // code. Bit 29 is Alt, bit 30 the previous state and bit 31 a release: 'A' gives 0x00410001
    // when first pressed and 0xC0410001 when released.
    DWORD lp = 1u | (static_cast<DWORD>(vk & 0x7F) << 16);
    if (alt) lp |= 1u << 29;
    if (down ? wasDown : true) lp |= 1u << 30;
    if (!down) lp |= 1u << 31;
    m.lParam = static_cast<LPARAM>(lp);
    stampMessage(m);
    BYTE ch = 0;
    if (down)
        ch = e.ch ? e.ch : charForKey(vk, keys[VK_SHIFT] & 0x80, ctrl, keys[VK_CAPITAL] & 0x01);
    emit(m, ch);
}

// Unlike keys, characters have no fallback to the active window: without a focus window they are
// dropped, as is a zero character.
void InputState::routeChar(BYTE ch) {
    UserState& us = userState();
    HWND target = us.focus && windowFromHandle(us.focus) ? us.focus : 0;
    if (!target || !ch) return;
    MSG m{};
    m.hwnd = target;
    m.message = WM_CHAR;
    m.wParam = ch;
    m.lParam = 1;
    stampMessage(m);
    emit(m);
}

// Fallback for key events that bring no character of their own, with the shifted digits of a US
// keyboard. Ctrl with a letter gives 1 to 26, so Ctrl+C is 3; Ctrl with another key, or an
// unlisted key, gives 0.
BYTE charForKey(WORD vk, bool shift, bool ctrl, bool caps) {
    if (vk >= 'A' && vk <= 'Z') {
        if (ctrl) return static_cast<BYTE>(vk - 'A' + 1);
        // Caps Lock reverses Shift for letters only, so both together give lower case.
        bool upper = shift != caps;
        return static_cast<BYTE>(upper ? vk : vk + 32);
    }
    if (ctrl) return 0;
    if (vk >= '0' && vk <= '9') {
        static constexpr char kShifted[] = ")!@#$%^&*(";
        return static_cast<BYTE>(shift ? kShifted[vk - '0'] : vk);
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<BYTE>('0' + vk - VK_NUMPAD0);
    switch (vk) {
    case VK_SPACE:
        return ' ';
    case VK_RETURN:
        return '\r';
    case VK_BACK:
        return 8;
    case VK_TAB:
        return '\t';
    case VK_ESCAPE:
        return 27;
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    }
    return 0;
}

void endSessionRequest(bool forced) {
    // Every top-level window is asked; one refusal keeps the session for all, unless
    // nothing can keep it.
    const LPARAM how = forced ? ENDSESSION_CRITICAL : 0;
    std::vector<HWND> tops = topLevelWindows();
    std::vector<HWND> asked;
    bool ok = true;
    for (HWND h : tops) {
        // A window asked earlier may have destroyed this one while answering.
        if (!windowFromHandle(h)) continue;
        asked.push_back(h);
        if (!SendMessage(h, WM_QUERYENDSESSION, 0, how) && !forced) {
            ok = false;
            break;
        }
    }
    // Only windows that were asked hear the outcome, including the one that refused; those after
    // it in the list were never queried. With no windows at all ok stays true and the quit is
    // posted.
    for (HWND h : asked)
        if (windowFromHandle(h)) SendMessage(h, WM_ENDSESSION, ok ? TRUE : FALSE, how);
    if (ok) PostQuitMessage(0);
}

} // namespace w16
