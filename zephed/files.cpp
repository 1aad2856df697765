/* The File menu: New, Open, Save, Save As and Print, and reading and writing documents. */
#include "zephed.h"

#include <cstdio>
#include <cstring>

namespace zephed {

namespace {

const char kFilter[] = "All Files (*.*)\0*.*\0Text Files (*.TXT)\0*.txt\0ASCII Files (*.ASC)\0*.asc\0";

BOOL ChooseFile(HWND owner, DWORD flags, bool save) {
    EditorState& ed = Ed();
    ed.ofn.hwndOwner = owner;
    ed.ofn.lpstrFile = ed.szFileName;
    ed.ofn.nMaxFile = sizeof ed.szFileName;
    ed.ofn.lpstrFileTitle = ed.szFileTitle;
    ed.ofn.nMaxFileTitle = sizeof ed.szFileTitle;
    ed.ofn.Flags = flags;
    return save ? GetSaveFileName(&ed.ofn) : GetOpenFileName(&ed.ofn);
}

BOOL ChooseOpenFile(HWND owner) { return ChooseFile(owner, OFN_CREATEPROMPT, false); }
BOOL ChooseSaveFile(HWND owner) { return ChooseFile(owner, OFN_OVERWRITEPROMPT, true); }

/* New and Open end alike: caption, line indicator, and an unchanged document. */
void FinishNewOrOpen(HWND hwnd) {
    EditorState& ed = Ed();
    UpdateTitle(hwnd, ed.szFileTitle);
    ed.iLineShown = -1;
    ShowLinePos(ed.hwndEdit);
    ed.fDirty = FALSE;
}

LRESULT WriteAndReport() {
    EditorState& ed = Ed();
    char text[STATUS_SIZE];
    if (WriteDocument(ed.hwndEdit, ed.szFileName)) {
        ed.fDirty = FALSE;
        ShortenPath(text, sizeof text, "%s saved!", ed.szFileName);
        ShowStatus(0, text, FALSE, FALSE);
        return 1;
    }
    ShortenPath(text, sizeof text, "Could not write file %s", ed.szFileTitle);
    ShowStatus(0, text, TRUE, FALSE);
    return 0;
}

LRESULT SaveAs(HWND hwnd) {
    EditorState& ed = Ed();
    if (!ChooseSaveFile(hwnd)) return 0;
    UpdateTitle(hwnd, ed.szFileTitle); // the new name stays even when the write fails
    return WriteAndReport();
}

} // namespace

void PrepareFileDialog(HWND hwnd) {
    EditorState& ed = Ed();
    ed.ofn = OPENFILENAME{};
    ed.ofn.lStructSize = sizeof(OPENFILENAME);
    ed.ofn.hwndOwner = hwnd;
    ed.ofn.lpstrFilter = kFilter;
    ed.ofn.nFilterIndex = 0;
    ed.ofn.lpstrDefExt = "txt";
}

LRESULT DoFileCommand(HWND hwnd, WORD id) {
    EditorState& ed = Ed();
    switch (id) {
    case IDM_NEW:
        if (ed.fDirty && QuerySave(hwnd, ed.szFileTitle) == IDCANCEL) return 0;
        SetWindowText(ed.hwndEdit, "");
        ed.szFileName[0] = ed.szFileTitle[0] = '\0';
        FinishNewOrOpen(hwnd);
        return 0;
    case IDM_OPEN:
        if (ed.fDirty && QuerySave(hwnd, ed.szFileTitle) == IDCANCEL) return 0;
        if (ChooseOpenFile(hwnd) && !ReadDocument(ed.hwndEdit, ed.szFileName)) {
            FileMessage(hwnd, "Could not read file!\n%s may be too large!", ed.szFileTitle);
            ed.szFileName[0] = ed.szFileTitle[0] = '\0';
        }
        FinishNewOrOpen(hwnd);
        return 0;
    case IDM_SAVE:
        if (!ed.szFileName[0]) return SaveAs(hwnd);
        return WriteAndReport();
    case IDM_SAVEAS: return SaveAs(hwnd);
    case IDM_PRINT:
        if (!PrintDocument(ed.hInst, hwnd, ed.hwndEdit, ed.szFileTitle)) {
            char text[STATUS_SIZE];
            ShortenPath(text, sizeof text, "Could not print file %s", ed.szFileTitle);
            ShowStatus(0, text, TRUE, FALSE);
        }
        return 0;
    default: return 0;
    }
}

BOOL ReadDocument(HWND hwndEdit, LPCSTR path) {
    OFSTRUCT of;
    HFILE file = OpenFile(path, &of, OF_READ | OF_SHARE_DENY_WRITE);
    if (file == HFILE_ERROR) return FALSE;
    LONG length = _llseek(file, 0, 2);
    _llseek(file, 0, 0);
    if (length < 0 || length >= MAX_TEXT) {
        _lclose(file);
        return FALSE;
    }
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(length) + 1);
    if (!block) {
        _lclose(file);
        return FALSE;
    }
    char* text = static_cast<char*>(GlobalLock(block));
    _lread(file, text, static_cast<UINT>(length));
    _lclose(file);
    text[length] = '\0';
    SetWindowText(hwndEdit, text);
    GlobalUnlock(block);
    GlobalFree(block);
    return TRUE;
}

/* The text and its terminating zero byte, written to a new file beside the old one that
   then takes its place: a failed write leaves the old document as it was. */
BOOL WriteDocument(HWND hwndEdit, LPCSTR path) {
    std::size_t n = static_cast<std::size_t>(GetWindowTextLength(hwndEdit)) + 1;
    HLOCAL handle = static_cast<HLOCAL>(SendMessage(hwndEdit, EM_GETHANDLE, 0, 0));
    const char* text = static_cast<const char*>(LocalLock(handle));
    if (!text) return FALSE;
    W16FILE* file = w16_fopen(path, "wb");
    bool written = file && w16_fwrite(text, 1, n, file) == n;
    // A stream whose write fell short is not committed at close: the old file stays.
    bool closed = file && w16_fclose(file) == 0;
    LocalUnlock(handle);
    return written && closed;
}

} // namespace zephed
