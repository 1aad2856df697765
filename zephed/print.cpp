/* Printing the document line by line, with the printing box and its Cancel button. */
#include "zephed.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace zephed {

// Procedure of the modeless printing box. Any WM_COMMAND counts as Cancel: it sets fPrintCancel,
// which ABORTPROC and the page loops in PrintDocument read to stop the job.
BOOL PRINTDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    (void)wParam;
    (void)lParam;
    EditorState& ed = Ed();
    switch (msg) {
    case WM_INITDIALOG:
        EnableMenuItem(GetSystemMenu(hDlg, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
        return TRUE;
    case WM_COMMAND:
        ed.fPrintCancel = TRUE;
        // The owner is enabled before the box goes; otherwise Windows would find it disabled and
        // could activate another program's window.
        EnableWindow(GetParent(hDlg), TRUE);
        DestroyWindow(hDlg);
        ed.hwndPrintBox = 0;
        return TRUE;
    default:
        return FALSE;
    }
}

// GDI calls this during printing. It empties the message queue, then returns FALSE to abandon the
// job once PRINTDLGPROC has set the cancel flag.
BOOL ABORTPROC(HDC hdc, int code) {
    (void)hdc;
    (void)code;
    EditorState& ed = Ed();
    MSG msg;
    // Keeps the program painted and the Cancel button working while pages are made.
    while (!ed.fPrintCancel && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The program is asked to end: leave that to the main loop, after this page.
            PostQuitMessage(static_cast<int>(msg.wParam));
            // Without leaving the loop, PeekMessage would fetch the reposted WM_QUIT again and
            // again.
            break;
        }
        // IsDialogMessage has already dispatched what it accepts, so such a message must not be
        // dispatched a second time.
        if (ed.hwndPrintBox && IsDialogMessage(ed.hwndPrintBox, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return !ed.fPrintCancel;
}

namespace {

/* The lines to print, each cut at charsPerLine characters: the document's, or those of
   the selected text when only the selection is to be printed. */
std::vector<std::string> LinesToPrint(HWND hwndEdit, bool selectionOnly, int charsPerLine) {
    std::vector<std::string> lines;
    auto room = static_cast<std::size_t>(charsPerLine);
    if (selectionOnly) {
        LRESULT sel = SendMessage(hwndEdit, EM_GETSEL, 0, 0);
        int length = GetWindowTextLength(hwndEdit);
        HLOCAL handle = static_cast<HLOCAL>(SendMessage(hwndEdit, EM_GETHANDLE, 0, 0));
        const char* text = static_cast<const char*>(LocalLock(handle));
        if (!text) return lines;
        std::string chosen(text + std::min<int>(LOWORD(sel), length),
                           text + std::min<int>(HIWORD(sel), length));
        LocalUnlock(handle);
        // The test is <= so that a selection ending in a line break yields a last empty line: "ab"
        // with CR LF has size 4, gives "ab", moves to 4, adds an empty line and stops at 6.
        for (std::size_t at = 0; at <= chosen.size();) {
            std::size_t end = chosen.find("\r\n", at);
            if (end == std::string::npos) end = chosen.size();
            lines.push_back(chosen.substr(at, std::min(end - at, room)));
            at = end + 2;
        }
        return lines;
    }
    int count = static_cast<int>(SendMessage(hwndEdit, EM_GETLINECOUNT, 0, 0));
    std::vector<char> buffer(room + 1, 0);
    for (int l = 0; l < count; ++l) {
        // EM_GETLINE takes the buffer's capacity from its first word and writes no terminating
        // zero, so the returned count sets the string's length.
        WORD max = static_cast<WORD>(charsPerLine);
        std::memcpy(buffer.data(), &max, sizeof max);
        int n = static_cast<int>(SendMessage(hwndEdit, EM_GETLINE, static_cast<WPARAM>(l),
                                             reinterpret_cast<LPARAM>(buffer.data())));
        lines.emplace_back(buffer.data(), static_cast<std::size_t>(std::max(0, n)));
    }
    return lines;
}

/* Prints the lines of page p; false when the page could not be finished. */
bool PrintPage(HDC hdc, const std::vector<std::string>& lines, int page, int linesPerPage,
               int lineHeight) {
    for (int l = 0; l < linesPerPage; ++l) {
        // Counted from 0, page 2 at 60 lines a page starts at index 120. A short last page stops
        // at the end of the list but still gets its NEWFRAME.
        auto index = static_cast<std::size_t>(page) * static_cast<std::size_t>(linesPerPage) +
                     static_cast<std::size_t>(l);
        if (index >= lines.size()) break;
        TextOut(hdc, 0, l * lineHeight, lines[index].data(), static_cast<int>(lines[index].size()));
    }
    return Escape(hdc, NEWFRAME, 0, nullptr, nullptr) >= 0;
}

} // namespace

// TRUE also when the user dismisses the print dialog; FALSE for an unusable page size, a failed
// escape or a cancel while printing, which DoFileCommand reports in the status line.
BOOL PrintDocument(HINSTANCE hInst, HWND owner, HWND hwndEdit, LPCSTR title) {
    EditorState& ed = Ed();
    PRINTDLG pd = {};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = owner;
    pd.Flags = PD_RETURNDC | PD_COLLATE;
    // The box offers Selection only when something is selected.
    LRESULT sel = SendMessage(hwndEdit, EM_GETSEL, 0, 0);
    if (LOWORD(sel) == HIWORD(sel)) pd.Flags |= PD_NOSELECTION;
    pd.nCopies = 1;
    if (!PrintDlg(&pd)) return TRUE;
    HDC hdc = pd.hDC;
    if (SendMessage(hwndEdit, EM_GETLINECOUNT, 0, 0) == 0 || !hdc) {
        if (hdc) DeleteDC(hdc);
        return TRUE;
    }
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    int lineHeight = tm.tmHeight + tm.tmExternalLeading;
    int charsPerLine = tm.tmAveCharWidth > 0 ? GetDeviceCaps(hdc, HORZRES) / tm.tmAveCharWidth : 0;
    int linesPerPage = lineHeight > 0 ? GetDeviceCaps(hdc, VERTRES) / lineHeight : 0;
    // Font metrics of zero were turned into 0 above and end here; linesPerPage is a divisor in the
    // page count below.
    if (charsPerLine < 2 || linesPerPage < 1) {
        DeleteDC(hdc);
        return FALSE;
    }
    std::vector<std::string> lines =
        LinesToPrint(hwndEdit, (pd.Flags & PD_SELECTION) != 0, charsPerLine);
    // Rounded up: 121 lines at 60 a page give (121 + 59) / 60 = 3 pages.
    int pages = static_cast<int>((lines.size() + static_cast<std::size_t>(linesPerPage) - 1) /
                                 static_cast<std::size_t>(linesPerPage));
    // Pages From to To (counted from 1) of those there are.
    int firstPage = 0, endPage = pages;
    // Pages 2 to 3 become firstPage 1 and endPage 3, so indexes 1 and 2 are printed. A To past the
    // end is cut to the page count.
    if (pd.Flags & PD_PAGENUMS) {
        firstPage = std::max(1, static_cast<int>(pd.nFromPage)) - 1;
        endPage = std::min(pages, static_cast<int>(pd.nToPage));
    }

    // ABORTPROC dispatches messages while pages are made; with the owner enabled, a menu command
    // could start a second print in the middle of this one.
    EnableWindow(owner, FALSE);
    // A job cancelled earlier leaves the flag TRUE, which would stop this one before its first
    // page.
    ed.fPrintCancel = FALSE;
    ed.hwndPrintBox = CreateDialog(hInst, "PrintDlgBox", owner, &zephed::PRINTDLGPROC);
    if (ed.hwndPrintBox) SetDlgItemText(ed.hwndPrintBox, IDC_PRINTTITLE, title);
    SetAbortProc(hdc, &zephed::ABORTPROC);

    char docName[40];
    GetWindowText(owner, docName, sizeof docName);
    bool failed =
        Escape(hdc, STARTDOC, static_cast<int>(std::strlen(docName)), docName, nullptr) <= 0;
    if (!failed) {
        int copies = pd.nCopies > 0 ? pd.nCopies : 1;
        // Two copies of two pages come out as 1 2 1 2 when collated, 1 1 2 2 otherwise.
        bool collate = (pd.Flags & PD_COLLATE) != 0;
        // Collated: the whole document once per copy; otherwise each page copies times.
        int passes = collate ? copies : 1, repeats = collate ? 1 : copies;
        for (int pass = 0; pass < passes && !failed && !ed.fPrintCancel; ++pass)
            for (int p = firstPage; p < endPage && !failed && !ed.fPrintCancel; ++p)
                for (int r = 0; r < repeats && !failed; ++r)
                    failed = !PrintPage(hdc, lines, p, linesPerPage, lineHeight);
        if (!failed) failed = Escape(hdc, ENDDOC, 0, nullptr, nullptr) <= 0;
    }
    // After a cancel PRINTDLGPROC has already enabled the owner and destroyed the box.
    if (!ed.fPrintCancel) {
        EnableWindow(owner, TRUE);
        if (ed.hwndPrintBox) DestroyWindow(ed.hwndPrintBox);
        ed.hwndPrintBox = 0;
    }
    DeleteDC(hdc);
    return !failed && !ed.fPrintCancel;
}

} // namespace zephed
