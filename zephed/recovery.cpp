/* A session that ends with nobody left to ask (the display gone) cannot be asked whether
   to save: the unsaved text is kept in ZEPHED.SAV in the Windows directory, and the next
   start without a document gives it back as an unsaved document, saying so. */
#include "zephed.h"

#include <string>

namespace zephed {

namespace {

std::string RecoveryPath() {
    char dir[FILENAME_SIZE] = "";
    GetWindowsDirectory(dir, sizeof dir);
    std::string path = dir;
    if (!path.empty() && path.back() != '\\') path += '\\';
    return path + "ZEPHED.SAV";
}

} // namespace

void KeepUnsavedText(void) {
    EditorState& ed = Ed();
    if (!ed.fDirty || !ed.hwndEdit) return;
    WriteDocument(ed.hwndEdit, RecoveryPath().c_str());
}

void OfferRecoveredText(HWND hwnd) {
    EditorState& ed = Ed();
    std::string path = RecoveryPath();
    OFSTRUCT of;
    if (ed.szFileName[0] || OpenFile(path.c_str(), &of, OF_EXIST) == HFILE_ERROR) return;
    if (!ReadDocument(ed.hwndEdit, path.c_str())) return;
    // The text is in the window now, unsaved: closing asks about it as about any other.
    OpenFile(path.c_str(), &of, OF_DELETE);
    ed.fDirty = TRUE;
    MessageBox(hwnd,
               "The text that was not saved when the last session ended has been recovered. "
               "Save it to keep it.",
               "ZephEd", MB_OK | MB_ICONINFORMATION);
}

} // namespace zephed
