/* Find, Find Next and Replace through the platform's modeless boxes. */
#include "zephed.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace zephed {

namespace {

// Both records point into buffers held by the editor state, because a modeless box goes on using
// the record and its texts after the opening call returns. The boxes share one find text, which
// Find Next uses too.
void FillRecord(FINDREPLACE& record, HWND owner, bool replace) {
    EditorState& ed = Ed();
    // Starting from zero drops flags left by an earlier box, such as FR_DIALOGTERM.
    record = FINDREPLACE{};
    record.lStructSize = sizeof record;
    record.hwndOwner = owner;
    // These options are hidden because FindInText goes forward, ignores ASCII case and matches
    // inside words.
    record.Flags = FR_HIDEUPDOWN | FR_HIDEMATCHCASE | FR_HIDEWHOLEWORD;
    record.lpstrFindWhat = ed.szFindWhat;
    record.wFindWhatLen = sizeof ed.szFindWhat;
    if (replace) {
        record.lpstrReplaceWith = ed.szReplaceWith;
        record.wReplaceWithLen = sizeof ed.szReplaceWith;
    }
}

// Searching from the end of the selection keeps a repeated Find Next from hitting the same match.
WORD SelectionEnd(HWND hwndEdit) {
    return HIWORD(SendMessage(hwndEdit, EM_GETSEL, 0, 0));
}

// The count is reset after it is reported, so the next series of finds starts at 1.
void ReportNotFound() {
    EditorState& ed = Ed();
    char text[STATUS_SIZE];
    if (ed.nFinds == 0)
        std::snprintf(text, sizeof text, "Text not found!");
    else
        std::snprintf(text, sizeof text, "Text not found!  Finds: %d", ed.nFinds);
    ShowStatus(ed.hwndEdit, text, TRUE, FALSE);
    ed.nFinds = 0;
}

// Bytes above 127 pass unchanged, whatever the sign of char, so accented letters match in their
// own case alone.
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

/* The x of character `count` of a line in the edit control's font, tabs every eight
   average widths as the control sets them. */
int LineX(const char* line, int count, const int* widths, int tabWidth) {
    int x = 0;
    // A tab runs to the next stop: with stops every 64, x = 70 advances by 58 to 128, and x = 64
    // by a full 64.
    for (int i = 0; i < count; ++i)
        x +=
            line[i] == '\t' ? tabWidth - x % tabWidth : widths[static_cast<unsigned char>(line[i])];
    return x;
}

/* The selection's first line on the screen, from the start to the end of the selection
   there, a character wider each side. */
RECT SelectionOnScreen(HWND hwndEdit) {
    EditorState& ed = Ed();
    LRESULT sel = SendMessage(hwndEdit, EM_GETSEL, 0, 0);
    int start = LOWORD(sel), end = HIWORD(sel);
    int line =
        static_cast<int>(SendMessage(hwndEdit, EM_LINEFROMCHAR, static_cast<WPARAM>(start), 0));
    int first = static_cast<int>(SendMessage(hwndEdit, EM_GETFIRSTVISIBLELINE, 0, 0));
    int lineStart =
        static_cast<int>(SendMessage(hwndEdit, EM_LINEINDEX, static_cast<WPARAM>(line), 0));
    char text[STATUS_SIZE * 4];
    // EM_GETLINE reads the buffer's capacity from its first word and adds no terminating zero, so
    // n alone bounds the text.
    WORD room = sizeof text - 1;
    std::memcpy(text, &room, sizeof room);
    int n = static_cast<int>(SendMessage(hwndEdit, EM_GETLINE, static_cast<WPARAM>(line),
                                         reinterpret_cast<LPARAM>(text)));
    RECT format;
    SendMessage(hwndEdit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    HDC dc = GetDC(hwndEdit);
    // Widths and height are those of the font selected in the DC, so the control's own font has to
    // be selected first.
    HGDIOBJ old = SelectObject(dc, ed.hFont);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    int widths[256];
    GetCharWidth(dc, 0, 255, widths);
    if (old) SelectObject(dc, old);
    ReleaseDC(hwndEdit, dc);
    int ave = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 1;
    int scrolled = GetScrollPos(hwndEdit, SB_HORZ) * ave;
    // Offsets are cut to the characters actually fetched, so LineX stays inside the filled part of
    // text.
    int from = std::min(n, start - lineStart), to = std::min(n, end - lineStart);
    int x0 = LineX(text, std::max(0, from), widths, 8 * ave),
        x1 = LineX(text, std::max(0, to), widths, 8 * ave);
    if (end - lineStart > n) x1 = format.right - format.left + scrolled; // on into the next line
    RECT r = {format.left + x0 - scrolled - ave, format.top + (line - first) * tm.tmHeight,
              format.left + x1 - scrolled + ave, format.top + (line - first + 1) * tm.tmHeight};
    // The box's rectangle is in screen coordinates, so the match has to be converted before the
    // two are compared.
    POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    ClientToScreen(hwndEdit, &corners[0]);
    ClientToScreen(hwndEdit, &corners[1]);
    return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

/* A box that would cover the text it just selected moves above it, or below it when
   there is no room above. */
void KeepSelectionInSight(HWND hwndEdit, HWND box) {
    if (!box || !IsWindow(box)) return;
    RECT match = SelectionOnScreen(hwndEdit), where;
    GetWindowRect(box, &where);
    // Rectangles that merely touch at an edge do not count as covering.
    bool covered = where.left < match.right && match.left < where.right &&
                   where.top < match.bottom && match.top < where.bottom;
    if (!covered) return;
    int height = where.bottom - where.top;
    // With a box 150 high, a match at y = 200 puts it at 50; a match at y = 100 leaves no room, so
    // it goes to the match's bottom.
    int y = match.top - height >= 0 ? match.top - height : match.bottom;
    SetWindowPos(box, 0, where.left, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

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
    // Taken before a box opens; later messages from the box continue from this position and move
    // it on.
    ed.iSearchPos = SelectionEnd(ed.hwndEdit);
    // While a box is open the Search menu is grayed; the tool bar's Find brings it forward.
    if ((id == IDM_FIND || id == IDM_REPLACE) && ed.hDlgFind) {
        SetActiveWindow(ed.hDlgFind);
        return 0;
    }
    // Find Next with a stored pattern ignores FindAgain's result, so a miss stays quiet. Without a
    // pattern it opens the Find box, unless a box is already open.
    if (id == IDM_FIND)
        ed.hDlgFind = OpenFindBox(hwnd);
    else if (id == IDM_REPLACE)
        ed.hDlgFind = OpenReplaceBox(hwnd);
    else if (ed.szFindWhat[0])
        FindAgain(ed.hwndEdit, ed.iSearchPos);
    else if (!ed.hDlgFind)
        ed.hDlgFind = OpenFindBox(hwnd);
    return 0;
}

void OnFindReplaceMessage(HWND hwnd, FINDREPLACE* record) {
    (void)hwnd;
    EditorState& ed = Ed();
    if (!record) return;
    if (record->Flags & FR_DIALOGTERM) ed.hDlgFind = 0;
    if (record->Flags & FR_FINDNEXT)
        if (!FindNextMatch(ed.hwndEdit, ed.iSearchPos, record)) ReportNotFound();
    // The first replacement reports a miss. For Replace All, the loop below then runs on until
    // nothing matches, and that last miss is not reported.
    if (record->Flags & (FR_REPLACE | FR_REPLACEALL))
        if (!ReplaceNext(ed.hwndEdit, ed.iSearchPos, record)) ReportNotFound();
    if (record->Flags & FR_REPLACEALL)
        while (ReplaceNext(ed.hwndEdit, ed.iSearchPos, record)) {
        }
    if (record->Flags & (FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL))
        KeepSelectionInSight(ed.hwndEdit, ed.hDlgFind);
}

// Returns the offset of the first match or -1. An empty pattern would match at 0 in any non-empty
// text; FindNextMatch refuses it beforehand.
int FindInText(const char* text, const char* pattern) {
    std::size_t m = std::strlen(pattern);
    // The text's end is met in the comparison itself (no pattern byte is zero), so the
    // text is not measured first: a search that finds its match at once costs no more.
    for (std::size_t i = 0; text[i]; ++i) {
        std::size_t k = 0;
        while (k < m && text[i + k] && Upper(text[i + k]) == Upper(pattern[k]))
            ++k;
        if (k == m) return static_cast<int>(i);
        if (!text[i + k]) return -1; // fewer than m characters are left
    }
    return -1;
}

// Searches the control's own buffer from position. A hit is selected and position moves to its
// end; a miss leaves position and selection alone.
BOOL FindNextMatch(HWND hwndEdit, WORD& position, const FINDREPLACE* record) {
    EditorState& ed = Ed();
    if (!record || !record->lpstrFindWhat || !record->lpstrFindWhat[0]) return FALSE;
    int length = GetWindowTextLength(hwndEdit);
    HLOCAL handle = static_cast<HLOCAL>(SendMessage(hwndEdit, EM_GETHANDLE, 0, 0));
    const char* text = static_cast<const char*>(LocalLock(handle));
    int found = -1;
    // The check keeps the start inside the buffer; position == length points at the terminating
    // zero and finds nothing.
    if (text && position <= length) {
        int at = FindInText(text + position, record->lpstrFindWhat);
        if (at >= 0) found = position + at;
    }
    // Unlocked before the messages below, and before ReplaceNext changes the text.
    if (text) LocalUnlock(handle);
    if (found < 0) return FALSE;
    ++ed.nFinds;
    char status[STATUS_SIZE];
    std::snprintf(status, sizeof status, "Found!  Finds: %d", ed.nFinds);
    ShowStatus(hwndEdit, status, FALSE, FALSE);
    // Pattern and match have the same length, so a 3-character match at 1 gives position 4 and
    // selection 1 to 4.
    position = static_cast<WORD>(found + std::strlen(record->lpstrFindWhat));
    SendMessage(hwndEdit, EM_SETSEL, 0, MAKELPARAM(static_cast<WORD>(found), position));
    return TRUE;
}

// Relies on FindNextMatch leaving the match selected, since EM_REPLACESEL acts on the selection. A
// null replacement deletes the match.
BOOL ReplaceNext(HWND hwndEdit, WORD& position, const FINDREPLACE* record) {
    if (!FindNextMatch(hwndEdit, position, record)) return FALSE;
    const char* with = record->lpstrReplaceWith ? record->lpstrReplaceWith : "";
    WORD start = static_cast<WORD>(position - std::strlen(record->lpstrFindWhat));
    SendMessage(hwndEdit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(with));
    // Continuing behind the inserted text keeps Replace All from matching its own output: "a" to
    // "aa" at 0 moves position to 2.
    position = static_cast<WORD>(start + std::strlen(with));
    return TRUE;
}

// A temporary record is enough, as FindNextMatch reads nothing but the find text from it; no box
// needs to be open.
BOOL FindAgain(HWND hwndEdit, WORD& position) {
    FINDREPLACE record = {};
    record.lpstrFindWhat = Ed().szFindWhat;
    return FindNextMatch(hwndEdit, position, &record);
}

} // namespace zephed
