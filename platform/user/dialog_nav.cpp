// The dialog keyboard interface: Tab order, groups, Enter, Escape and mnemonics.
#include "user/dialog.h"

#include <cctype>
#include <cstring>
#include <strings.h>
#include <vector>

namespace w16 {

namespace {

// Decides what a key does in a dialog. IsDialogMessage takes a message from a message loop, asks
// the control through WM_GETDLGCODE which keys it wants, and then moves the focus, sends a command
// or passes the message on for normal dispatch. Controls are searched in Z order, from a fresh
// list of the dialog's direct children, and focus moves go through focusDialogControl, which also
// keeps the default-button look and the saved focus in step.
DWORD styleOf(HWND h) {
    return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
}

std::vector<HWND> controlsOf(HWND dlg) {
    std::vector<HWND> out;
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        out.push_back(c);
    return out;
}

// Visible and enabled by its own style: the dialog itself may not be shown yet.
bool usable(HWND c) {
    DWORD st = styleOf(c);
    return (st & WS_VISIBLE) && !(st & WS_DISABLED);
}

// With a message at hand the control can answer for that very key; without one it is asked for its
// kind in general.
LRESULT dlgCode(HWND h, const MSG* m = nullptr) {
    return SendMessage(h, WM_GETDLGCODE, m ? m->wParam : 0, reinterpret_cast<LPARAM>(m));
}

// The mnemonic character of a label ('&x'), 0 when it has none.
char mnemonicOf(HWND c) {
    // The same style bit means something else outside static controls, and group boxes answer
    // DLGC_STATIC as well, so the class name settles it.
    if ((styleOf(c) & SS_NOPREFIX) && (dlgCode(c) & DLGC_STATIC)) {
        char cls[16];
        if (GetClassName(c, cls, sizeof cls) && strcasecmp(cls, "static") == 0) return 0;
    }
    char text[256];
    int n = GetWindowText(c, text, sizeof text);
    // A doubled ampersand is a literal one and is skipped: in "Save && E&xit" the answer is x. An
    // ampersand at the very end has no letter after it and is ignored.
    for (int i = 0; i + 1 < n; ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

bool isPushButton(LRESULT code) {
    return code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON);
}

// A push button is pressed by telling the dialog, and the focus stays where it is; check boxes and
// radio buttons take the focus and the click, so they can change their own state.
void pressButton(HWND dlg, HWND b) {
    LRESULT code = dlgCode(b);
    if (isPushButton(code)) {
        SendMessage(dlg, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(b)),
                    MAKELPARAM(b, BN_CLICKED));
        return;
    }
    focusDialogControl(dlg, b);
    SendMessage(b, kButtonClick, 0, 0);
}

// Acts on a mnemonic; false when no control has it.
bool mnemonic(HWND dlg, HWND from, char ch) {
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    std::vector<HWND> all = controlsOf(dlg);
    if (all.empty()) return false;
    // The search begins after the focused control and wraps round, so pressing a shared letter
    // again moves on: with 5 controls and the focus at 3 the order is 4, 0, 1, 2, 3.
    std::size_t start = 0;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == from) start = i + 1;
    for (std::size_t k = 0; k < all.size(); ++k) {
        HWND c = all[(start + k) % all.size()];
        // A disabled label still counts, since it merely points at the control after it; a hidden
        // one does not.
        if (!usable(c) && !((styleOf(c) & WS_VISIBLE) && (dlgCode(c) & DLGC_STATIC))) continue;
        if (mnemonicOf(c) != ch) continue;
        LRESULT code = dlgCode(c);
        if (code & DLGC_STATIC) {
            // A label names the control after it.
            std::size_t at = (start + k) % all.size();
            for (std::size_t j = 1; j < all.size(); ++j) {
                HWND next = all[(at + j) % all.size()];
                if (usable(next) && !(dlgCode(next) & DLGC_STATIC)) {
                    focusDialogControl(dlg, next);
                    return true;
                }
            }
            return true;
        }
        if (code & DLGC_BUTTON)
            pressButton(dlg, c);
        else
            focusDialogControl(dlg, c);
        return true;
    }
    return false;
}

// A focused push button wins over the default one; with neither, IDOK is sent. No button with that
// id need exist, but a disabled one stops the command with a beep.
void enterKey(HWND dlg, HWND focusCtl) {
    WORD id = IDOK;
    HWND button = 0;
    if (focusCtl && isPushButton(dlgCode(focusCtl))) {
        button = focusCtl;
        id = static_cast<WORD>(GetDlgCtrlID(focusCtl));
    } else {
        LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
        if (HIWORD(def) == DC_HASDEFID) id = LOWORD(def);
        button = GetDlgItem(dlg, id);
    }
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dlg, WM_COMMAND, id, MAKELPARAM(button, BN_CLICKED));
}

void escapeKey(HWND dlg) {
    HWND cancel = GetDlgItem(dlg, IDCANCEL);
    if (cancel && !IsWindowEnabled(cancel)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dlg, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
}

bool arrowKey(HWND dlg, HWND ctl, WPARAM vk) {
    bool back = vk == VK_LEFT || vk == VK_UP;
    HWND next = GetNextDlgGroupItem(dlg, ctl, back);
    if (!next || next == ctl) return true;
    focusDialogControl(dlg, next);
    LRESULT code = dlgCode(next);
    // Automatic radio buttons are clicked on arrival, so the selection follows the arrows; other
    // controls just get the focus.
    if ((code & DLGC_RADIOBUTTON) && (styleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
        SendMessage(next, kButtonClick, 0, 0);
    return true;
}

void dispatch(const MSG* m) {
    TranslateMessage(m);
    DispatchMessage(m);
}

} // namespace

// Climbs from window to parent, so the edit inside a combo box gives the combo box. A window that
// is not a child ends the climb with 0.
HWND dialogChildOf(HWND dlg, HWND hwnd) {
    while (hwnd && IsWindow(hwnd)) {
        HWND parent = GetParent(hwnd);
        if (parent == dlg && (styleOf(hwnd) & WS_CHILD)) return hwnd;
        if (!(styleOf(hwnd) & WS_CHILD)) return 0;
        hwnd = parent;
    }
    return 0;
}

void focusDialogControl(HWND dlg, HWND control) {
    if (!control || !IsWindow(control)) return;
    HWND old = dialogChildOf(dlg, GetFocus());
    LRESULT code = dlgCode(control);
    // The focused push button shows as the default one; the dialog's default comes back
    // when the focus goes to a control that is not a push button.
    LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
    HWND defButton = HIWORD(def) == DC_HASDEFID ? GetDlgItem(dlg, LOWORD(def)) : 0;
    // The old button loses its default look here, unless it is the dialog's own default, which the
    // branches below deal with.
    if (old && old != control && old != defButton && isPushButton(dlgCode(old)) &&
        (dlgCode(old) & DLGC_DEFPUSHBUTTON))
        SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if (isPushButton(code)) {
        if (defButton && defButton != control && (dlgCode(defButton) & DLGC_DEFPUSHBUTTON))
            SendMessage(defButton, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        if (!(code & DLGC_DEFPUSHBUTTON)) SendMessage(control, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    } else if (defButton && !(dlgCode(defButton) & DLGC_DEFPUSHBUTTON)) {
        SendMessage(defButton, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
    SetFocus(control);
    if (code & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    if (DialogState* s = dialogRegistry().find(dlg)) s->focusSave = control;
}

} // namespace w16

using namespace w16;

HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous) {
    if (!IsWindow(dlg)) return 0;
    std::vector<HWND> all = controlsOf(dlg);
    if (all.empty()) return 0;
    int n = static_cast<int>(all.size()), at = -1;
    for (int i = 0; i < n; ++i)
        if (all[static_cast<std::size_t>(i)] == ctl) at = i;
    if (at < 0) {
        // From nothing: the first tab stop (or the last when going back).
        at = previous ? 0 : n - 1;
    }
    for (int k = 1; k <= n; ++k) {
        // A remainder can be negative in C++, hence the added n: (-1 % 5 + 5) % 5 = 4. The last
        // step, k = n, tries the starting control itself.
        int i = ((at + (previous ? -k : k)) % n + n) % n;
        HWND c = all[static_cast<std::size_t>(i)];
        if ((styleOf(c) & WS_TABSTOP) && usable(c)) return c;
    }
    return ctl;
}

HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous) {
    if (!IsWindow(dlg)) return 0;
    std::vector<HWND> all = controlsOf(dlg);
    int n = static_cast<int>(all.size()), at = -1;
    for (int i = 0; i < n; ++i)
        if (all[static_cast<std::size_t>(i)] == ctl) at = i;
    if (at < 0) return n ? all[0] : 0;
    // A group runs from a WS_GROUP control up to just before the next one. With WS_GROUP at 2 and
    // 5 and ctl at 3, first is 2, last is 5 and size is 3; going back from 2 wraps to 4.
    int first = at;
    while (first > 0 && !(styleOf(all[static_cast<std::size_t>(first)]) & WS_GROUP))
        --first;
    int last = at + 1;
    while (last < n && !(styleOf(all[static_cast<std::size_t>(last)]) & WS_GROUP))
        ++last;
    int size = last - first;
    for (int k = 1; k < size; ++k) {
        int i = first + (((at - first) + (previous ? -k : k)) % size + size) % size;
        HWND c = all[static_cast<std::size_t>(i)];
        if (usable(c)) return c;
    }
    return ctl;
}

// TRUE means the message is finished, dispatching included, so the caller must not dispatch it
// again; FALSE leaves it untouched for other windows.
BOOL IsDialogMessage(HWND dlg, LPMSG m) {
    if (!m || !IsWindow(dlg)) return FALSE;
    if (m->hwnd != dlg && !IsChild(dlg, m->hwnd)) return FALSE;
    HWND ctl = dialogChildOf(dlg, m->hwnd);
    switch (m->message) {
    case WM_KEYDOWN: {
        LRESULT code = dlgCode(m->hwnd, m);
        if (code & DLGC_WANTALLKEYS) break;
        switch (m->wParam) {
        case VK_TAB: {
            if ((code & DLGC_WANTTAB) || GetKeyState(VK_CONTROL) < 0) break;
            HWND next = GetNextDlgTabItem(dlg, ctl, GetKeyState(VK_SHIFT) < 0);
            if (next) focusDialogControl(dlg, next);
            return TRUE;
        }
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            if (code & DLGC_WANTARROWS) break;
            if (ctl) arrowKey(dlg, ctl, m->wParam);
            return TRUE;
        case VK_RETURN:
            enterKey(dlg, ctl);
            return TRUE;
        case VK_ESCAPE:
            escapeKey(dlg);
            return TRUE;
        }
        break;
    }
    case WM_CHAR: {
        LRESULT code = dlgCode(m->hwnd, m);
        // Tab, Enter and Escape were taken at the key-down.
        if ((m->wParam == '\t' && !(code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) &&
             GetKeyState(VK_CONTROL) >= 0) ||
            ((m->wParam == '\r' || m->wParam == 27) && !(code & DLGC_WANTALLKEYS)))
            return TRUE;
        // An edit wants characters, so a plain letter is typed there instead of acting as a
        // mnemonic.
        if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) break;
        if (m->wParam > ' ' && mnemonic(dlg, ctl, static_cast<char>(m->wParam))) return TRUE;
        break;
    }
    // With Alt held the control is not asked what it wants, so a mnemonic works even from an edit;
    // a letter that matches nothing is dispatched as usual.
    case WM_SYSCHAR:
        if (m->wParam > ' ' && mnemonic(dlg, ctl, static_cast<char>(m->wParam))) return TRUE;
        break;
    }
    dispatch(m);
    return TRUE;
}
