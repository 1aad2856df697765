/* The field macros of macro mode: four-character tokens pasted into the document. */
#include "zephed.h"

#include <cstring>

namespace zephed {

namespace {
/* One token per field, in the order of the dialog's buttons 10 to 17. */
const char kTokens[8][5] = {"`XDK", "`XTK", "`XTT", "`XCT", "`XCN", "`XCX", "`XTO", "`XAT"};
constexpr int kFirstField = 10;
constexpr int kCancel = 99;
} // namespace

BOOL MACRODLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    EditorState& ed = Ed();
    if (msg == WM_INITDIALOG) {
        ed.iMacroChoice = -1;
        return TRUE;
    }
    if (msg != WM_COMMAND) return FALSE;
    if (wParam >= kFirstField && wParam < kFirstField + 8) {
        ed.iMacroChoice = static_cast<short>(wParam - kFirstField);
        EndDialog(hDlg, 0);
        return TRUE;
    }
    if (wParam == kCancel) {
        EndDialog(hDlg, 0);
        return TRUE;
    }
    return FALSE; // Escape and Close leave the dialog open
}

void DoMacroCommand(HWND hwnd) {
    EditorState& ed = Ed();
    if (!ed.fMacroMode) return;
    DialogBox(ed.hInst, "RVMMacro", hwnd, &zephed::MACRODLGPROC);
    if (ed.iMacroChoice < 0 || ed.iMacroChoice >= 8) return;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 5);
    if (!block) return;
    std::memcpy(GlobalLock(block), kTokens[ed.iMacroChoice], 4);
    GlobalUnlock(block);
    // The token goes in as an ordinary paste, so it can be undone; the clipboard is left empty.
    if (OpenClipboard(ed.hwndEdit)) {
        EmptyClipboard();
        SetClipboardData(CF_TEXT, block);
        CloseClipboard();
    } else {
        GlobalFree(block);
        return;
    }
    SendMessage(ed.hwndEdit, WM_PASTE, 0, 0);
    if (OpenClipboard(ed.hwndEdit)) {
        EmptyClipboard();
        CloseClipboard();
    }
}

} // namespace zephed
