/* The File menu: New, Open, Save, Save As and Print, and reading and writing documents. */
#include "zephed.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace zephed {

namespace {

const char kFilter[] =
    "All Files (*.*)\0*.*\0Text Files (*.TXT)\0*.txt\0ASCII Files (*.ASC)\0*.asc\0";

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

BOOL ChooseOpenFile(HWND owner) {
    return ChooseFile(owner, OFN_CREATEPROMPT, false);
}
BOOL ChooseSaveFile(HWND owner) {
    return ChooseFile(owner, OFN_OVERWRITEPROMPT, true);
}

/* New and Open end alike: caption, line indicator, and an unchanged document. */
void FinishNewOrOpen(HWND hwnd) {
    EditorState& ed = Ed();
    UpdateTitle(hwnd, ed.szFileTitle);
    ed.iLineShown = -1;
    ShowLinePos(ed.hwndEdit);
    ed.fDirty = FALSE;
}

/* A save that would store the characters shown as '?' in their place asks first. */
bool MayDropCharacters(HWND hwnd) {
    EditorState& ed = Ed();
    if (ed.nLostChars == 0) return true;
    char text[160 + FILETITLE_SIZE];
    std::snprintf(text, sizeof text,
                  "%d character(s) of the file could not be shown and would be saved as ?.\n\nSave "
                  "%s anyway?",
                  ed.nLostChars, ed.szFileTitle[0] ? ed.szFileTitle : "(untitled)");
    return MessageBox(hwnd, text, "ZephEd", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

LRESULT WriteAndReport(HWND hwnd) {
    EditorState& ed = Ed();
    if (!MayDropCharacters(hwnd)) return 0;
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
    return WriteAndReport(hwnd);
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
        ResetDocumentForm();
        FinishNewOrOpen(hwnd);
        return 0;
    case IDM_OPEN: {
        if (ed.fDirty && QuerySave(hwnd, ed.szFileTitle) == IDCANCEL) return 0;
        bool confirmed = ChooseOpenFile(hwnd);
        if (confirmed && !ReadDocument(ed.hwndEdit, ed.szFileName)) {
            FileMessage(hwnd, "Could not read file!\n%s may be too large!", ed.szFileTitle);
            ed.szFileName[0] = ed.szFileTitle[0] = '\0';
        } else if (confirmed) {
            WarnLostCharacters(hwnd);
        }
        FinishNewOrOpen(hwnd);
        return 0;
    }
    case IDM_SAVE:
        if (!ed.szFileName[0]) return SaveAs(hwnd);
        return WriteAndReport(hwnd);
    case IDM_SAVEAS:
        return SaveAs(hwnd);
    case IDM_PRINT:
        if (!PrintDocument(ed.hInst, hwnd, ed.hwndEdit, ed.szFileTitle)) {
            char text[STATUS_SIZE];
            ShortenPath(text, sizeof text, "Could not print file %s", ed.szFileTitle);
            ShowStatus(0, text, TRUE, FALSE);
        }
        return 0;
    default:
        return 0;
    }
}

BOOL ReadDocument(HWND hwndEdit, LPCSTR path) {
    EditorState& ed = Ed();
    OFSTRUCT of;
    HFILE file = OpenFile(path, &of, OF_READ | OF_SHARE_DENY_WRITE);
    if (file == HFILE_ERROR) return FALSE;
    LONG length = _llseek(file, 0, 2);
    _llseek(file, 0, 0);
    // The limit is on the text the control holds; a UTF-8 character takes up to four bytes.
    if (length < 0 || length > 4L * MAX_TEXT + 1) {
        _lclose(file);
        return FALSE;
    }
    // One read of the whole file; it may pass the 64 KB a single _lread takes.
    std::string bytes(static_cast<std::size_t>(length), '\0');
    LONG got = length ? _hread(file, bytes.data(), length) : 0;
    _lclose(file);
    if (got < 0) return FALSE;
    bytes.resize(static_cast<std::size_t>(got));
    DOCUMENT doc = DecodeDocument(bytes.data(), bytes.size());
    if (doc.text.size() > MAX_TEXT) return FALSE;
    SetWindowText(hwndEdit, doc.text.c_str());
    ed.fUtf8 = doc.fUtf8;
    ed.fLfLines = doc.fLfLines;
    ed.nLostChars = doc.nLost;
    return TRUE;
}

/* The text exactly, in the form the file had, written to a new file beside the old one
   that then takes its place: a failed write leaves the old document as it was. */
BOOL WriteDocument(HWND hwndEdit, LPCSTR path) {
    EditorState& ed = Ed();
    std::size_t n = static_cast<std::size_t>(GetWindowTextLength(hwndEdit));
    HLOCAL handle = static_cast<HLOCAL>(SendMessage(hwndEdit, EM_GETHANDLE, 0, 0));
    const char* text = static_cast<const char*>(LocalLock(handle));
    if (!text) return FALSE;
    std::string bytes = EncodeDocument(text, n, ed.fUtf8, ed.fLfLines);
    LocalUnlock(handle);
    W16FILE* file = w16_fopen(path, "wb");
    bool written =
        file && (bytes.empty() || w16_fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
    // A stream whose write fell short is not committed at close: the old file stays.
    bool closed = file && w16_fclose(file) == 0;
    if (written && closed) ed.nLostChars = 0;
    return written && closed;
}

/* A new document is kept as the system keeps text: UTF-8 with LF line breaks. */
void ResetDocumentForm(void) {
    EditorState& ed = Ed();
    ed.fUtf8 = TRUE;
    ed.fLfLines = TRUE;
    ed.nLostChars = 0;
}

void WarnLostCharacters(HWND hwnd) {
    EditorState& ed = Ed();
    if (ed.nLostChars == 0) return;
    char text[160 + FILETITLE_SIZE];
    std::snprintf(
        text, sizeof text,
        "%s holds %d character(s) ZephEd cannot show.\nThey are shown as ?, and saving the file "
        "would store them so.",
        ed.szFileTitle[0] ? ed.szFileTitle : "(untitled)", ed.nLostChars);
    MessageBox(hwnd, text, "ZephEd", MB_OK | MB_ICONEXCLAMATION);
}

} // namespace zephed
