// What the common dialogs keep per platform instance: the last error, the open Find and
// Replace boxes with their callers' records, and the printer the user chose last.
#pragma once

#include "services/commdlg/print/host_printers.h"

#include <w16/commdlg.h>

#include <map>
#include <string>

namespace w16 {

class FileDialog;
class PrintDialog;

struct CommDlgState {
    DWORD lastError = 0;
    std::map<HWND, FINDREPLACE*> findBoxes;
    std::map<HWND, FileDialog*> fileDialogs;
    std::map<HWND, PrintDialog*> printDialogs;
    std::string printer;         // name of the printer chosen last; empty: "PDF file"
    Paper paper = Paper::Letter; // chosen in Print Setup
    bool paperChosen = false;
};

CommDlgState& commDlg();

// Sets the last error and returns fail (for `return failWith(CDERR_..., FALSE);`).
template <class T> T failWith(DWORD error, T fail) {
    commDlg().lastError = error;
    return fail;
}

// True when size is our record's size or the platform's historical one.
inline bool acceptedSize(DWORD size, std::size_t ours, DWORD historical) {
    return size == ours || size == historical;
}

} // namespace w16
