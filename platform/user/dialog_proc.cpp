// DefDlgProc: the dialog procedure first, then the dialog manager's own handling.
#include "user/activation.h"
#include "user/dialog.h"

#include <w16/gdi.h>

namespace w16 {

namespace {

// Messages whose answer is the dialog procedure's return value itself.
bool returnsValue(UINT msg) {
    return msg == WM_CTLCOLOR || msg == WM_COMPAREITEM || msg == WM_VKEYTOITEM ||
           msg == WM_CHARTOITEM || msg == WM_QUERYDRAGICON || msg == WM_INITDIALOG;
}

LRESULT eraseBackground(HWND dlg, HDC dc) {
    // The dialog is asked through its own WM_CTLCOLOR, so its dialog procedure can pick the
    // background brush; a zero answer falls back to white.
    auto brush =
        static_cast<HBRUSH>(SendMessage(dlg, WM_CTLCOLOR, dc, MAKELPARAM(dlg, CTLCOLOR_DLG)));
    if (!brush) brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RECT c;
    GetClientRect(dlg, &c);
    FillRect(dc, &c, brush);
    return 1;
}

// Moves the default-button look from the old button to the new one. A control is restyled only if
// its WM_GETDLGCODE answer says it is a push button, so an id naming some other control is
// recorded but keeps its style.
void setDefId(HWND dlg, DialogState& s, WORD id) {
    auto restyle = [&](WORD which, DWORD type) {
        HWND b = GetDlgItem(dlg, which);
        if (!b) return;
        LRESULT code = SendMessage(b, WM_GETDLGCODE, 0, 0);
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
            SendMessage(b, BM_SETSTYLE, type, TRUE);
    };
    if (s.hasDefId && s.defId != id) restyle(s.defId, BS_PUSHBUTTON);
    s.defId = id;
    s.hasDefId = true;
    restyle(id, BS_DEFPUSHBUTTON);
}

void restoreFocus(HWND dlg, DialogState& s) {
    // The flag holds for one call only: it is cleared here, and the next activation or WM_SETFOCUS
    // restores the focus as usual.
    if (s.keepNoFocus) {
        s.keepNoFocus = false;
        return;
    }
    // The saved control may have been destroyed or moved to another parent since, so it counts
    // only while it is still a child of this dialog.
    HWND target =
        s.focusSave && IsWindow(s.focusSave) && IsChild(dlg, s.focusSave) ? s.focusSave : 0;
    if (!target) target = GetNextDlgTabItem(dlg, 0, FALSE);
    if (target) focusDialogControl(dlg, target);
}

LRESULT nextControl(HWND dlg, WPARAM wParam, LPARAM lParam) {
    HWND target;
    // A nonzero low word of lParam makes wParam the control itself; otherwise wParam is a
    // direction, nonzero meaning the previous tab item.
    if (LOWORD(lParam)) {
        target = static_cast<HWND>(wParam);
    } else {
        HWND cur = dialogChildOf(dlg, GetFocus());
        target = GetNextDlgTabItem(dlg, cur, wParam != 0);
    }
    if (target && IsChild(dlg, target)) focusDialogControl(dlg, target);
    return 0;
}

LRESULT defaults(HWND dlg, DialogState* s, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_ERASEBKGND:
        return eraseBackground(dlg, static_cast<HDC>(wParam));
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(dlg, IDCANCEL);
        // A disabled Cancel button refuses the close with a beep. Without such a button IDCANCEL
        // is still posted, with a zero control handle.
        if (cancel && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        PostMessage(dlg, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
        return 0;
    }
    case WM_ACTIVATE:
        if (!s) break;
        if (LOWORD(wParam) == WA_INACTIVE) {
            // The focus is already taken away when the deactivation is announced.
            HWND f = GetFocus();
            if (!f) f = focusToRestore(dlg);
            if (f && IsChild(dlg, f)) s->focusSave = f;
        } else {
            restoreFocus(dlg, *s);
        }
        return 0;
    case WM_SETFOCUS:
        if (s) restoreFocus(dlg, *s);
        return 0;
    case WM_NEXTDLGCTL:
        return nextControl(dlg, wParam, lParam);
    case DM_GETDEFID:
        if (s && s->hasDefId) return MAKELRESULT(s->defId, DC_HASDEFID);
        return 0;
    case DM_SETDEFID:
        if (s) setDefId(dlg, *s, wParam);
        return TRUE;
    case WM_GETFONT:
        return s ? s->font : 0;
    case WM_SETFONT:
        return 0;
    case WM_NCDESTROY:
        // The font goes before drop, because s points at the registry's entry and must not be used
        // afterwards.
        if (s && s->ownsFont) DeleteObject(s->font);
        dialogRegistry().drop(dlg);
        return DefWindowProc(dlg, msg, wParam, lParam);
    }
    return DefWindowProc(dlg, msg, wParam, lParam);
}

} // namespace

} // namespace w16

using namespace w16;

LRESULT DefDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    DialogRegistry& reg = dialogRegistry();
    DialogState* s = reg.find(dlg);
    if (!s && reg.hasPending && IsWindow(dlg)) {
        // The dialog being made: its first message brings its state with it.
        reg.make(dlg) = reg.pending;
        reg.hasPending = false;
        s = reg.find(dlg);
    }
    if (s && s->proc) {
        DLGPROC proc = s->proc;
        // Cleared first so that a procedure which returns TRUE without setting a result answers 0,
        // not a value left from an earlier message.
        SetWindowLong(dlg, DWL_MSGRESULT, 0);
        BOOL handled = proc(dlg, msg, wParam, lParam);
        if (returnsValue(msg)) {
            // WM_INITDIALOG hands back even FALSE, which tells the creator to leave the focus
            // alone; for the other value messages FALSE means the defaults answer.
            if (handled || msg == WM_INITDIALOG) return handled;
        } else if (handled) {
            return IsWindow(dlg) ? GetWindowLong(dlg, DWL_MSGRESULT) : 0;
        }
        // The procedure may have ended this dialog or created others, so the state is looked up
        // again.
        s = reg.find(dlg);
        if (!IsWindow(dlg)) return 0;
    }
    if (msg == WM_INITDIALOG) return TRUE;
    return defaults(dlg, s, msg, wParam, lParam);
}
