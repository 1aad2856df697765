/* Printing the document line by line, with the printing box and its Cancel button. */
#include "zephed.h"

#include <cstring>
#include <vector>

namespace zephed {

// Prints the edit control's text in one call of PrintDocument: it asks for a printer, works out
// how many lines fit a page, and sends the pages through PrintPage. A modeless box stands open
// meanwhile; ABORTPROC, which GDI calls during the job, pumps messages so that its button works.
// Box, pump and page loop share fPrintCancel and hwndPrintBox in the editor state: the box sets
// the flag, the pump hands it to GDI, and the loop stops on it. The owner window stays disabled
// until the job ends or is cancelled.
BOOL PRINTDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    (void)wParam;
    (void)lParam;
    EditorState& ed = Ed();
    switch (msg) {
    case WM_INITDIALOG: EnableMenuItem(GetSystemMenu(hDlg, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED); return TRUE;
    case WM_COMMAND:
        ed.fPrintCancel = TRUE;
        // The owner is enabled before the box goes; while disabled it could not take the
        // activation, and Windows would pick another window.
        EnableWindow(GetParent(hDlg), TRUE);
        DestroyWindow(hDlg);
        ed.hwndPrintBox = 0;
        return TRUE;
    default: return FALSE;
    }
}

BOOL ABORTPROC(HDC hdc, int code) {
    (void)hdc;
    (void)code;
    EditorState& ed = Ed();
    MSG msg;
    // Keeps the program painted and the Cancel button working while pages are made.
    while (!ed.fPrintCancel && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        // PeekMessage has already removed WM_QUIT here, so without posting it anew the main loop
        // would not see it.
        if (msg.message == WM_QUIT) {
            // The program is asked to end: leave that to the main loop, after this page.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (ed.hwndPrintBox && IsDialogMessage(ed.hwndPrintBox, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return !ed.fPrintCancel;
}

namespace {

/* Prints lines of page p; false when the page could not be finished. */
bool PrintPage(HDC hdc, HWND hwndEdit, int page, int linesPerPage, int lines, int lineHeight, std::vector<char>& buffer,
               int charsPerLine) {
    for (int l = 0; l < linesPerPage && page * linesPerPage + l < lines; ++l) {
        // EM_GETLINE reads the buffer's capacity from its first word, so it is written anew for
        // each line, over the previous line's text. The text comes back without a zero byte; n
        // carries its length.
        WORD room = static_cast<WORD>(charsPerLine);
        std::memcpy(buffer.data(), &room, sizeof room);
        int n = static_cast<int>(
            SendMessage(hwndEdit, EM_GETLINE, static_cast<WPARAM>(page * linesPerPage + l),
                        reinterpret_cast<LPARAM>(buffer.data())));
        TextOut(hdc, 0, l * lineHeight, buffer.data(), n);
    }
    return Escape(hdc, NEWFRAME, 0, nullptr, nullptr) >= 0;
}

} // namespace

BOOL PrintDocument(HINSTANCE hInst, HWND owner, HWND hwndEdit, LPCSTR title) {
    EditorState& ed = Ed();
    PRINTDLG pd = {};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = owner;
    pd.Flags = PD_RETURNDC | PD_COLLATE;
    pd.nCopies = 1;
    if (!PrintDlg(&pd)) return TRUE;
    HDC hdc = pd.hDC;
    int lines = static_cast<int>(SendMessage(hwndEdit, EM_GETLINECOUNT, 0, 0));
    if (lines == 0 || !hdc) {
        if (hdc) DeleteDC(hdc);
        return TRUE;
    }
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    int lineHeight = tm.tmHeight + tm.tmExternalLeading;
    int charsPerLine = tm.tmAveCharWidth > 0 ? GetDeviceCaps(hdc, HORZRES) / tm.tmAveCharWidth : 0;
    int linesPerPage = lineHeight > 0 ? GetDeviceCaps(hdc, VERTRES) / lineHeight : 0;
    if (charsPerLine < 2 || linesPerPage < 1) {
        DeleteDC(hdc);
        return FALSE;
    }
    // Rounds up, so a part-filled last page counts: 130 lines at 60 a page give 189 / 60 = 3.
    int pages = (lines + linesPerPage - 1) / linesPerPage;
    std::vector<char> buffer(static_cast<std::size_t>(charsPerLine) + 1, 0);

    EnableWindow(owner, FALSE);
    // Must come before SetAbortProc and STARTDOC: a TRUE left from an earlier job would make
    // ABORTPROC stop this one at once.
    ed.fPrintCancel = FALSE;
    ed.hwndPrintBox = CreateDialog(hInst, "PrintDlgBox", owner, &zephed::PRINTDLGPROC);
    if (ed.hwndPrintBox) SetDlgItemText(ed.hwndPrintBox, IDC_PRINTTITLE, title);
    SetAbortProc(hdc, &zephed::ABORTPROC);

    char docName[40];
    GetWindowText(owner, docName, sizeof docName);
    bool failed = Escape(hdc, STARTDOC, static_cast<int>(std::strlen(docName)), docName, nullptr) <= 0;
    if (!failed) {
        int copies = pd.nCopies > 0 ? pd.nCopies : 1;
        bool collate = (pd.Flags & PD_COLLATE) != 0;
        // Collated: the whole document once per copy; otherwise each page copies times.
        int passes = collate ? copies : 1, repeats = collate ? 1 : copies;
        for (int pass = 0; pass < passes && !failed && !ed.fPrintCancel; ++pass)
            for (int p = 0; p < pages && !failed && !ed.fPrintCancel; ++p)
                for (int r = 0; r < repeats && !failed; ++r)
                    failed = !PrintPage(hdc, hwndEdit, p, linesPerPage, lines, lineHeight, buffer, charsPerLine);
        if (!failed) failed = Escape(hdc, ENDDOC, 0, nullptr, nullptr) <= 0;
    }
    // After a cancel PRINTDLGPROC has already done these steps.
    if (!ed.fPrintCancel) {
        EnableWindow(owner, TRUE);
        if (ed.hwndPrintBox) DestroyWindow(ed.hwndPrintBox);
        ed.hwndPrintBox = 0;
    }
    DeleteDC(hdc);
    return !failed && !ed.fPrintCancel;
}

} // namespace zephed
