/* Find, Find Next and Replace through the platform's modeless boxes. */
#include "zephed.h"

#include <cstdio>
#include <cstring>

namespace zephed {

namespace {

void FillRecord(FINDREPLACE& record, HWND owner, bool replace) {
    EditorState& ed = Ed();
    record = FINDREPLACE{};
    record.lStructSize = sizeof record;
    record.hwndOwner = owner;
    record.Flags = FR_HIDEUPDOWN | FR_HIDEMATCHCASE | FR_HIDEWHOLEWORD;
    record.lpstrFindWhat = ed.szFindWhat;
    record.wFindWhatLen = sizeof ed.szFindWhat;
    if (replace) {
        record.lpstrReplaceWith = ed.szReplaceWith;
        record.wReplaceWithLen = sizeof ed.szReplaceWith;
    }
}

WORD SelectionEnd(HWND hwndEdit) { return HIWORD(SendMessage(hwndEdit, EM_GETSEL, 0, 0)); }

void ReportNotFound() {
    EditorState& ed = Ed();
    char text[STATUS_SIZE];
    if (ed.nFinds == 0) std::snprintf(text, sizeof text, "Text not found!");
    else std::snprintf(text, sizeof text, "Text not found!  Finds: %d", ed.nFinds);
    ShowStatus(ed.hwndEdit, text, TRUE, FALSE);
    ed.nFinds = 0;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

HWND OpenFindBox(HWND owner) {
    EditorState& ed = Ed();
    FillRecord(ed.frFind, owner, false);
    return FindText(&ed.frFind);
}

HWND OpenReplaceBox(HWND owner) {
    EditorState& ed = Ed();
    FillRecord(ed.frReplace, owner, true);
    return ReplaceText(&ed.frReplace);
}

LRESULT DoSearchCommand(HWND hwnd, WORD id) {
    EditorState& ed = Ed();
    ed.iSearchPos = SelectionEnd(ed.hwndEdit);
    // While a box is open the Search menu is grayed; the tool bar's Find brings it forward.
    if ((id == IDM_FIND || id == IDM_REPLACE) && ed.hDlgFind) {
        SetActiveWindow(ed.hDlgFind);
        return 0;
    }
    if (id == IDM_FIND) ed.hDlgFind = OpenFindBox(hwnd);
    else if (id == IDM_REPLACE) ed.hDlgFind = OpenReplaceBox(hwnd);
    else if (ed.szFindWhat[0]) FindAgain(ed.hwndEdit, ed.iSearchPos);
    else if (!ed.hDlgFind) ed.hDlgFind = OpenFindBox(hwnd);
    return 0;
}

void OnFindReplaceMessage(HWND hwnd, FINDREPLACE* record) {
    (void)hwnd;
    EditorState& ed = Ed();
    if (!record) return;
    if (record->Flags & FR_DIALOGTERM) ed.hDlgFind = 0;
    if (record->Flags & FR_FINDNEXT)
        if (!FindNextMatch(ed.hwndEdit, ed.iSearchPos, record)) ReportNotFound();
    if (record->Flags & (FR_REPLACE | FR_REPLACEALL))
        if (!ReplaceNext(ed.hwndEdit, ed.iSearchPos, record)) ReportNotFound();
    if (record->Flags & FR_REPLACEALL)
        while (ReplaceNext(ed.hwndEdit, ed.iSearchPos, record)) {
        }
}

int FindInText(const char* text, const char* pattern) {
    std::size_t m = std::strlen(pattern);
    // The text's end is met in the comparison itself (no pattern byte is zero), so the
    // text is not measured first: a search that finds its match at once costs no more.
    for (std::size_t i = 0; text[i]; ++i) {
        std::size_t k = 0;
        while (k < m && text[i + k] && Upper(text[i + k]) == Upper(pattern[k])) ++k;
        if (k == m) return static_cast<int>(i);
        if (!text[i + k]) return -1; // fewer than m characters are left
    }
    return -1;
}

BOOL FindNextMatch(HWND hwndEdit, WORD& position, const FINDREPLACE* record) {
    EditorState& ed = Ed();
    if (!record || !record->lpstrFindWhat || !record->lpstrFindWhat[0]) return FALSE;
    int length = GetWindowTextLength(hwndEdit);
    HLOCAL handle = static_cast<HLOCAL>(SendMessage(hwndEdit, EM_GETHANDLE, 0, 0));
    const char* text = static_cast<const char*>(LocalLock(handle));
    int found = -1;
    if (text && position <= length) {
        int at = FindInText(text + position, record->lpstrFindWhat);
        if (at >= 0) found = position + at;
    }
    if (text) LocalUnlock(handle);
    if (found < 0) return FALSE;
    ++ed.nFinds;
    char status[STATUS_SIZE];
    std::snprintf(status, sizeof status, "Found!  Finds: %d", ed.nFinds);
    ShowStatus(hwndEdit, status, FALSE, FALSE);
    position = static_cast<WORD>(found + std::strlen(record->lpstrFindWhat));
    SendMessage(hwndEdit, EM_SETSEL, 0, MAKELPARAM(static_cast<WORD>(found), position));
    return TRUE;
}

BOOL ReplaceNext(HWND hwndEdit, WORD& position, const FINDREPLACE* record) {
    if (!FindNextMatch(hwndEdit, position, record)) return FALSE;
    const char* with = record->lpstrReplaceWith ? record->lpstrReplaceWith : "";
    WORD start = static_cast<WORD>(position - std::strlen(record->lpstrFindWhat));
    SendMessage(hwndEdit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(with));
    position = static_cast<WORD>(start + std::strlen(with));
    return TRUE;
}

BOOL FindAgain(HWND hwndEdit, WORD& position) {
    FINDREPLACE record = {};
    record.lpstrFindWhat = Ed().szFindWhat;
    return FindNextMatch(hwndEdit, position, &record);
}

} // namespace zephed
