// Reaching a dialog's controls by id, and dialog units.
#include "user/dialog.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

using namespace w16;

void SetDlgItemText(HWND dlg, int id, LPCSTR text) {
    if (HWND c = GetDlgItem(dlg, id)) SetWindowText(c, text);
}

// A missing control reads as an empty string, so a caller that ignores the return value still
// finds a terminated buffer, provided max leaves room for the terminator.
int GetDlgItemText(HWND dlg, int id, LPSTR buf, int max) {
    HWND c = GetDlgItem(dlg, id);
    if (!c) {
        if (buf && max > 0) buf[0] = 0;
        return 0;
    }
    return GetWindowText(c, buf, max);
}

void SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned) {
    char text[16];
    // The signed form takes the low 16 bits as two's complement: 65535 prints as "-1" here and as
    // "65535" in the unsigned branch.
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(static_cast<std::int16_t>(value)));
    else
        std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    SetDlgItemText(dlg, id, text);
}

// Parses optional spaces, an optional sign, digits and trailing spaces; anything else fails.
// Failure returns 0, so *translated, set TRUE at the very end, is what tells it from a real zero.
UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL isSigned) {
    if (translated) *translated = FALSE;
    char text[64];
    HWND c = GetDlgItem(dlg, id);
    if (!c) return 0;
    GetWindowText(c, text, sizeof text);
    const char* p = text;
    while (*p == ' ')
        ++p;
    bool negative = false;
    if (isSigned && (*p == '-' || *p == '+')) negative = *p++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*p))) return 0;
    long value = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        value = value * 10 + (*p++ - '0');
        // Testing after each digit keeps value below 655360, so a long run of digits cannot
        // overflow it.
        if (value > 65535) return 0;
    }
    while (*p == ' ')
        ++p;
    if (*p) return 0;
    if (negative) value = -value;
    // "40000" passes as unsigned but fails as signed, while "-32768" is the lowest signed value
    // accepted.
    if (isSigned ? (value < -32768 || value > 32767) : value > 65535) return 0;
    if (translated) *translated = TRUE;
    return static_cast<UINT>(value);
}

void CheckDlgButton(HWND dlg, int id, UINT check) {
    SendDlgItemMessage(dlg, id, BM_SETCHECK, check, 0);
}

UINT IsDlgButtonChecked(HWND dlg, int id) {
    return static_cast<UINT>(SendDlgItemMessage(dlg, id, BM_GETCHECK, 0, 0));
}

void CheckRadioButton(HWND dlg, int first, int last, int check) {
    // Bounds the number of messages sent for a bad id range; a range with last below first sends
    // none.
    if (last - first > 1024) return;
    for (int id = first; id <= last; ++id)
        SendDlgItemMessage(dlg, id, BM_SETCHECK, id == check ? 1 : 0, 0);
}

LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND c = GetDlgItem(dlg, id);
    return c ? SendMessage(c, msg, wParam, lParam) : 0;
}

void MapDialogRect(HWND dlg, LPRECT r) {
    if (!r) return;
    DialogState* s = dialogRegistry().find(dlg);
    if (!s) return;
    // Horizontal units are quarters of the base width, vertical ones eighths of the base height:
    // with baseX 8, 4 units are 8 pixels.
    r->left = dialogUnitsToPixels(r->left, s->baseX, 4);
    r->right = dialogUnitsToPixels(r->right, s->baseX, 4);
    r->top = dialogUnitsToPixels(r->top, s->baseY, 8);
    r->bottom = dialogUnitsToPixels(r->bottom, s->baseY, 8);
}

DWORD GetDialogBaseUnits() {
    SIZE u = dialogBaseUnits(0);
    return MAKELONG(static_cast<WORD>(u.cx), static_cast<WORD>(u.cy));
}
