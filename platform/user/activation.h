// Activation of top-level windows and the keyboard focus.
#pragma once

#include <w16/user.h>

namespace w16 {

// Makes a top-level window the active one (WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP) and
// brings it to the top; how is WA_ACTIVE or WA_CLICKACTIVE.
void activateWindow(HWND top, WPARAM how);
// The window going away (hidden, destroyed) hands the activation on: to its owner, else
// to the highest visible enabled top-level window.
void activateOtherThan(HWND leaving);
// Notes which window inside the top-level window `top` has the focus, so that it gets the
// focus back when `top` is activated again; nothing is noted when the focus is elsewhere.
void rememberFocus(HWND top);
// The window that had the focus when `top` last lost it, while it is still inside `top`,
// visible and enabled; 0 otherwise.
HWND focusToRestore(HWND top);
// Forgets focus, capture and activation held by a window being destroyed.
void forgetWindow(HWND hwnd);

} // namespace w16
