/* The status pane: hover tips for the tool bar and the line indicator. */
#include "zephed.h"

#include <cstdio>
#include <cstring>

namespace zephed {

namespace {

const char* const kTipTexts[] = {
    "Open a file",
    "Save current file",
    "Print current file",
    nullptr,
    "Cut marked text",
    "Copy marked text",
    "Paste marked text",
    nullptr,
    "Search for text",
    nullptr,
    "Undo",
    nullptr,
    "Insert RVM Macro",
    "View Help",
    "View the \"About\" Box",
    nullptr,
    "Exit the program",
};

/* The tip of a table position: the texts above are of the 17-entry table; without macro
   mode the positions from 12 on move up by one. */
const char* TipText(int position) {
    if (!Ed().fMacroMode && position >= 12) ++position;
    return position < 17 ? kTipTexts[position] : nullptr;
}

void ReleaseTip(EditorState& ed) {
    ed.iLineShown = -1;
    ShowLinePos(ed.hwndEdit);
    ed.iTipShown = -1;
}

} // namespace

void ComputeTipSpans(void) {
    EditorState& ed = Ed();
    int x = 8;
    for (int i = 0; i < ed.nButtons; ++i) {
        const TBBUTTON& b = ed.buttons[i];
        ed.spans[i].xLeft = static_cast<WORD>(x);
        if (b.fsStyle == TBSTYLE_SEP)
            x += b.iBitmap > 0 ? b.iBitmap : 8;
        else
            x += 23;
        ed.spans[i].xRight = static_cast<WORD>(x);
        ed.spans[i].fSeparator = b.fsStyle;
    }
}

void TipHitTest(HWND hwnd) {
    (void)hwnd;
    EditorState& ed = Ed();
    if (ed.nTipWait > 0) {
        if (--ed.nTipWait > 0) return;
        ed.iTipShown = 99; // the next check draws again
    }
    POINT pt;
    RECT bar;
    GetCursorPos(&pt);
    GetWindowRect(ed.hwndToolbar, &bar);
    if (!(pt.y > bar.top + 2 && pt.y < bar.bottom - 2)) {
        if (ed.iTipShown != -1) ReleaseTip(ed);
        return;
    }
    WORD x = static_cast<WORD>(pt.x - bar.left);
    int k = -1;
    for (int i = 0; i < ed.nButtons; ++i)
        if (ed.spans[i].xLeft < x && x < ed.spans[i].xRight && ed.spans[i].fSeparator == 0) {
            k = i;
            break;
        }
    bool held;
    if (k >= 0 && k != ed.iTipShown) {
        ShowStatus(GetFocus(), TipText(k), FALSE, TRUE);
        ed.iTipShown = static_cast<short>(k);
        held = true;
    } else {
        held = k >= 0 || ed.iTipShown == -1;
    }
    if (held)
        ed.nTipWait = 4;
    else
        ReleaseTip(ed);
}

void ShowStatus(HWND hwndActivate, LPCSTR text, BOOL fBeep, BOOL fTipColour) {
    EditorState& ed = Ed();
    if (fBeep) MessageBeep(0);
    if (!text) text = "";
    if (fTipColour) {
        // The tip is painted over the emptied pane, so it goes with the pane's next repaint.
        SetWindowText(ed.hwndStatus, "");
        InvalidateRect(ed.hwndStatus, nullptr, TRUE);
        UpdateWindow(ed.hwndStatus);
        HDC hdc = GetDC(ed.hwndStatus);
        RECT rc;
        GetClientRect(ed.hwndStatus, &rc);
        HGDIOBJ font = static_cast<HGDIOBJ>(SendMessage(ed.hwndStatus, WM_GETFONT, 0, 0));
        HGDIOBJ oldFont = font ? SelectObject(hdc, font) : 0;
        SetTextColor(hdc, RGB(66, 0, 66));
        SetBkMode(hdc, TRANSPARENT);
        DrawText(hdc, text, -1, &rc, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if (oldFont) SelectObject(hdc, oldFont);
        ReleaseDC(ed.hwndStatus, hdc);
    } else {
        SetWindowText(ed.hwndStatus, text);
    }
    if (hwndActivate) SetActiveWindow(hwndActivate);
}

void ShowLinePos(HWND hwndEdit) {
    EditorState& ed = Ed();
    if (!hwndEdit || !ed.hwndStatus) return;
    int line = static_cast<int>(SendMessage(hwndEdit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0));
    int total = static_cast<int>(SendMessage(hwndEdit, EM_GETLINECOUNT, 0, 0));
    if (line == ed.iLineShown) return;
    ed.iLineShown = static_cast<short>(line);
    char text[STATUS_SIZE];
    std::snprintf(text, sizeof text, "Line: %d  Total: %d", line + 1, total);
    ShowStatus(hwndEdit, text, FALSE, FALSE);
}

/* A status text made from a format and a path, shortened at the start of the path (with
   "...") so the whole text fits and the file name stays readable. */
void ShortenPath(char* out, std::size_t size, LPCSTR format, LPCSTR path) {
    std::snprintf(out, size, format, path);
    std::size_t need = static_cast<std::size_t>(std::snprintf(nullptr, 0, format, path));
    if (need < size) return;
    std::size_t pathLength = std::strlen(path);
    std::size_t excess = need - (size - 1) + 3; // room for "..."
    const char* tail = excess < pathLength ? path + excess : path + pathLength;
    char shortened[STATUS_SIZE];
    std::snprintf(shortened, sizeof shortened, "...%s", tail);
    std::snprintf(out, size, format, shortened);
}

} // namespace zephed
