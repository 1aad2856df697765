/*
 * Keeps the active window, the focus and the mouse capture in the shared user state and tells
 * windows when activation or focus changes. SetFocus, SetActiveWindow and SetForegroundWindow all
 * go through activateWindow, which deactivates the old window before it records and announces the
 * new one. activateOtherThan finds a successor when the active window goes away. Each SendMessage
 * may run code that destroys windows or moves the focus again, so handles and state are checked
 * anew between steps.
 */
#include "user/activation.h"

#include "user/user_state.h"
#include "user/window.h"

namespace w16 {

namespace {

bool focusInside(HWND focus, HWND top) {
    return focus && topLevelOf(focus) == top;
}

void killFocusIn(HWND top, HWND next) {
    UserState& us = userState();
    if (!focusInside(us.focus, top)) return;
    // Must run before the focus is cleared, because it reads the focus from the state.
    rememberFocus(top);
    HWND old = us.focus;
    // Cleared before the message goes out, so that a handler asking for the focus sees none and a
    // focus it sets is not wiped out afterwards.
    us.focus = 0;
    SendMessage(old, WM_KILLFOCUS, next, 0);
}

} // namespace

void activateWindow(HWND top, WPARAM how) {
    UserState& us = userState();
    top = topLevelOf(top);
    Window* w = windowFromHandle(top);
    // Activating the window that is already active sends nothing.
    if (!w || top == desktopHandle() || us.active == top) return;
    HWND old = windowFromHandle(us.active) ? us.active : 0;
    if (old) {
        killFocusIn(old, 0);
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE,
                    MAKELPARAM(top, static_cast<WORD>(IsIconic(old) ? 1 : 0)));
    }
    if (!windowFromHandle(top)) return;
    // Recorded before the messages below, so a handler that calls SetFocus inside this window
    // finds it active and does not start the activation again.
    us.active = top;
    if (!us.appActive) {
        us.appActive = true;
        // WM_ACTIVATEAPP goes out only when the program as a whole becomes active. The handlers
        // may destroy windows, so each handle in the list is tested just before its turn.
        std::vector<HWND> tops = topLevelWindows();
        for (HWND h : tops)
            if (windowFromHandle(h)) SendMessage(h, WM_ACTIVATEAPP, TRUE, 0);
    }
    SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // A handler activated another window meanwhile, and that nested call has sent its own
    // messages.
    if (us.active != top) return;
    SendMessage(top, WM_NCACTIVATE, TRUE, 0);
    SendMessage(top, WM_ACTIVATE, how, MAKELPARAM(old, static_cast<WORD>(IsIconic(top) ? 1 : 0)));
}

void activateOtherThan(HWND leaving) {
    UserState& us = userState();
    if (us.active != leaving) return;
    Window* w = windowFromHandle(leaving);
    HWND next = 0;
    // The owner comes first, so closing a dialog leads back to the window it belongs to.
    if (w && w->owner && reallyVisible(w->owner) && windowEnabled(w->owner)) next = w->owner;
    if (!next) {
        for (HWND h : topLevelWindows()) {
            if (h == leaving) continue;
            Window* c = windowFromHandle(h);
            // Windows owned by the leaving one are passed over as successors.
            if (c && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED) && c->owner != leaving) {
                next = h;
                break;
            }
        }
    }
    if (next) {
        // This also sends the leaving window its deactivation messages. The steps below serve only
        // the case where no window can take over and the program becomes inactive.
        activateWindow(next, WA_ACTIVE);
        return;
    }
    killFocusIn(leaving, 0);
    SendMessage(leaving, WM_NCACTIVATE, FALSE, 0);
    SendMessage(leaving, WM_ACTIVATE, WA_INACTIVE, 0);
    us.active = 0;
    if (us.appActive) {
        us.appActive = false;
        std::vector<HWND> tops = topLevelWindows();
        for (HWND h : tops)
            if (windowFromHandle(h)) SendMessage(h, WM_ACTIVATEAPP, FALSE, 0);
    }
}

void rememberFocus(HWND top) {
    HWND focus = userState().focus;
    Window* w = windowFromHandle(top);
    if (w && windowFromHandle(focus) && topLevelOf(focus) == top) w->lastFocus = focus;
}

HWND focusToRestore(HWND top) {
    Window* w = windowFromHandle(top);
    if (!w || !windowFromHandle(w->lastFocus) || topLevelOf(w->lastFocus) != top) return 0;
    // Checks the window and its parents below top: an edit field in a hidden or disabled panel
    // gets no focus back. The walk ends because top was just shown to be its top-level window.
    for (HWND h = w->lastFocus; h != top; h = windowFromHandle(h)->parent)
        if (!(windowFromHandle(h)->style & WS_VISIBLE) || !windowEnabled(h)) return 0;
    return w->lastFocus;
}

// Clears the state without sending messages.
void forgetWindow(HWND hwnd) {
    UserState& us = userState();
    if (us.focus == hwnd) us.focus = 0;
    if (us.capture == hwnd) us.capture = 0;
    if (us.active == hwnd) us.active = 0;
}

} // namespace w16

using namespace w16;

// Returns the window that had the focus before, or 0 if there was none or the request was refused.
HWND SetFocus(HWND hwnd) {
    UserState& us = userState();
    HWND old = windowFromHandle(us.focus) ? us.focus : 0;
    if (!hwnd) {
        us.focus = 0;
        if (old) SendMessage(old, WM_KILLFOCUS, 0, 0);
        return old;
    }
    Window* w = windowFromHandle(hwnd);
    if (!w || hwnd == desktopHandle()) return 0;
    // Focus goes only to windows that can take input.
    for (HWND p = hwnd; p && p != desktopHandle(); p = windowFromHandle(p)->parent)
        if (!windowEnabled(p)) return 0;
    HWND top = topLevelOf(hwnd);
    if (us.active != top) {
        activateWindow(top, WA_ACTIVE);
        if (!windowFromHandle(hwnd)) return 0;
        // Activation may have taken the focus away or moved it, so the old holder is read again;
        // otherwise it could get WM_KILLFOCUS twice.
        old = windowFromHandle(us.focus) ? us.focus : 0;
    }
    if (old == hwnd) return old;
    us.focus = hwnd;
    if (old) SendMessage(old, WM_KILLFOCUS, hwnd, 0);
    // The old window's handler may have moved the focus on or destroyed this window, and then
    // WM_SETFOCUS would be untrue.
    if (us.focus == hwnd && windowFromHandle(hwnd)) SendMessage(hwnd, WM_SETFOCUS, old, 0);
    return old;
}

HWND GetFocus() {
    HWND f = userState().focus;
    return windowFromHandle(f) ? f : 0;
}

HWND SetActiveWindow(HWND hwnd) {
    UserState& us = userState();
    HWND old = windowFromHandle(us.active) ? us.active : 0;
    Window* w = windowFromHandle(hwnd);
    // A child window is refused here, while SetForegroundWindow accepts one and activates its
    // top-level window.
    if (!w || hwnd == desktopHandle() || !isTopLevel(*w)) return 0;
    activateWindow(hwnd, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow() {
    HWND a = userState().active;
    return windowFromHandle(a) ? a : 0;
}

BOOL SetForegroundWindow(HWND hwnd) {
    Window* w = windowFromHandle(hwnd);
    if (!w || hwnd == desktopHandle()) return FALSE;
    activateWindow(topLevelOf(hwnd), WA_ACTIVE);
    return TRUE;
}

HWND GetForegroundWindow() {
    return GetActiveWindow();
}

HWND GetLastActivePopup(HWND hwnd) {
    if (!windowFromHandle(hwnd)) return 0;
    for (HWND h : topLevelWindows()) {
        Window* w = windowFromHandle(h);
        if (w && w->owner == hwnd && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED)) return h;
    }
    // With no visible, enabled popup of its own, the window itself is the answer.
    return hwnd;
}

HWND SetCapture(HWND hwnd) {
    UserState& us = userState();
    HWND old = windowFromHandle(us.capture) ? us.capture : 0;
    // An invalid handle leaves the capture where it is.
    if (!windowFromHandle(hwnd)) return old;
    us.capture = hwnd;
    return old;
}

void ReleaseCapture() {
    UserState& us = userState();
    HWND old = us.capture;
    us.capture = 0;
    (void)old;
}

HWND GetCapture() {
    HWND c = userState().capture;
    return windowFromHandle(c) ? c : 0;
}
