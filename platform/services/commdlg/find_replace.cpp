// The modeless Find and Replace boxes.
//
// The box keeps no copy of the caller's texts: each press copies the edit fields into the
// caller's buffers (cut to their sizes), sets the request and option bits in the record's
// Flags and sends the owner the registered message with the record as lParam.
#include "services/commdlg/commdlg_state.h"
#include "services/commdlg/control_ids.h"
#include "services/commdlg/dialog_template.h"

#include <w16/controls.h>
#include <w16/dialogs.h>
#include <w16/styles.h>
#include <w16/user.h>

#include <cstring>

using namespace w16;

namespace {

// The bits that say why the owner is being called. They are cleared before a new one is set, so
// the owner finds a single request in Flags.
constexpr DWORD kRequests = FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM;
constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
constexpr DWORD kText = SS_LEFTNOWORDWRAP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP;

// Control order matters here: each label stands just before its edit field, so the label's
// mnemonic moves the focus to that field. Up opens a group with WS_GROUP and Down, without it,
// joins that group, which makes the two exclude each other; WS_GROUP on Find Next ends the group.
std::vector<BYTE> findTemplate() {
    return DialogTemplateBuilder("Find", 30, 73, 236, 62, kPopup)
        .control(ControlClass::Static, "Fi&nd What:", 0xFFFF, 4, 8, 44, 8, kText)
        .control(ControlClass::Edit, "", kEdt1, 49, 7, 126, 12, kEdit)
        .control(ControlClass::Button, "Match &Whole Word Only", kChx1, 4, 26, 100, 12, kCheck)
        .control(ControlClass::Button, "Match &Case", kChx2, 4, 42, 64, 12, kCheck)
        .control(ControlClass::Button, "Direction", kGrp1, 107, 26, 68, 28, BS_GROUPBOX | WS_GROUP)
        .control(ControlClass::Button, "&Up", kRad1, 111, 38, 20, 12,
                 BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP)
        .control(ControlClass::Button, "&Down", kRad2, 138, 38, 30, 12, BS_AUTORADIOBUTTON)
        .control(ControlClass::Button, "&Find Next", IDOK, 182, 5, 50, 14,
                 BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP)
        .control(ControlClass::Button, "Cancel", IDCANCEL, 182, 23, 50, 14, kButton)
        .control(ControlClass::Button, "&Help", kPshHelp, 182, 45, 50, 14, kButton)
        .bytes();
}

// Shares its control ids with the Find box, so one dialog procedure serves both. It adds kEdt2,
// kPsh1 and kPsh2 and has no direction buttons; the code below tells the two boxes apart by
// whether kEdt2 exists.
std::vector<BYTE> replaceTemplate() {
    return DialogTemplateBuilder("Replace", 36, 44, 230, 94, kPopup)
        .control(ControlClass::Static, "Fi&nd What:", 0xFFFF, 4, 9, 56, 8, kText)
        .control(ControlClass::Edit, "", kEdt1, 60, 7, 108, 12, kEdit)
        .control(ControlClass::Static, "Re&place With:", 0xFFFF, 4, 26, 56, 8, kText)
        .control(ControlClass::Edit, "", kEdt2, 60, 24, 108, 12, kEdit)
        .control(ControlClass::Button, "Match &Whole Word Only", kChx1, 5, 46, 104, 12, kCheck)
        .control(ControlClass::Button, "Match &Case", kChx2, 5, 62, 59, 12, kCheck)
        .control(ControlClass::Button, "&Find Next", IDOK, 174, 4, 50, 14,
                 BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP)
        .control(ControlClass::Button, "&Replace", kPsh1, 174, 21, 50, 14, kButton)
        .control(ControlClass::Button, "Replace &All", kPsh2, 174, 38, 50, 14, kButton)
        .control(ControlClass::Button, "Cancel", IDCANCEL, 174, 55, 50, 14, kButton)
        .control(ControlClass::Button, "&Help", kPshHelp, 174, 75, 50, 14, kButton)
        .bytes();
}

// Gives null for a box that is not in the map, which covers messages arriving before WM_INITDIALOG
// has entered it and after WM_DESTROY has removed it.
FINDREPLACE* recordOf(HWND box) {
    auto& boxes = commDlg().findBoxes;
    auto it = boxes.find(box);
    return it == boxes.end() ? nullptr : it->second;
}

void hide(HWND box, WORD id) {
    ShowWindow(GetDlgItem(box, id), SW_HIDE);
}
void disable(HWND box, WORD id) {
    EnableWindow(GetDlgItem(box, id), FALSE);
}

// Sets the check marks before disabling or hiding anything. A disabled or hidden check box keeps
// its mark, and sendRequest reads it back, so an option the user cannot reach still goes to the
// owner as the caller set it.
void applyFlags(HWND box, const FINDREPLACE& fr) {
    CheckDlgButton(box, kChx1, (fr.Flags & FR_WHOLEWORD) ? BST_CHECKED : 0);
    CheckDlgButton(box, kChx2, (fr.Flags & FR_MATCHCASE) ? BST_CHECKED : 0);
    CheckRadioButton(box, kRad1, kRad2, (fr.Flags & FR_DOWN) ? kRad2 : kRad1);
    if (fr.Flags & FR_NOWHOLEWORD) disable(box, kChx1);
    if (fr.Flags & FR_NOMATCHCASE) disable(box, kChx2);
    if (fr.Flags & FR_NOUPDOWN) {
        disable(box, kGrp1);
        disable(box, kRad1);
        disable(box, kRad2);
    }
    if (fr.Flags & FR_HIDEWHOLEWORD) hide(box, kChx1);
    if (fr.Flags & FR_HIDEMATCHCASE) hide(box, kChx2);
    if (fr.Flags & FR_HIDEUPDOWN) {
        hide(box, kGrp1);
        hide(box, kRad1);
        hide(box, kRad2);
    }
    if (!(fr.Flags & FR_SHOWHELP)) hide(box, kPshHelp);
}

// The Find Next, Replace and Replace All buttons work only with something to find.
void updateButtons(HWND box) {
    const BOOL any = GetWindowTextLength(GetDlgItem(box, kEdt1)) > 0;
    // The Find box has no kPsh1 or kPsh2, hence the test of each handle.
    for (WORD id : {WORD(IDOK), kPsh1, kPsh2})
        if (HWND b = GetDlgItem(box, id)) EnableWindow(b, any);
}

void copyField(HWND box, WORD id, LPSTR buffer, UINT size) {
    // Leaves the caller's memory alone when there is no room even for a terminator.
    if (!buffer || size == 0) return;
    GetDlgItemText(box, id, buffer, static_cast<int>(size));
}

// Brings the caller's record up to date before telling the owner, since the owner reads the texts
// and options from it. The order is texts, then Flags, then the message.
void sendRequest(HWND box, FINDREPLACE& fr, DWORD request) {
    copyField(box, kEdt1, fr.lpstrFindWhat, fr.wFindWhatLen);
    if (GetDlgItem(box, kEdt2)) copyField(box, kEdt2, fr.lpstrReplaceWith, fr.wReplaceWithLen);
    // Drops the previous request and the three options the box controls, and keeps the caller's
    // other bits, such as FR_SHOWHELP and FR_ENABLEHOOK. With FR_DOWN and FR_FINDNEXT left from
    // the last press, choosing Up, ticking Match Case and pressing Find Next gives FR_MATCHCASE
    // and FR_FINDNEXT.
    DWORD flags = fr.Flags & ~(kRequests | FR_WHOLEWORD | FR_MATCHCASE | FR_DOWN);
    if (IsDlgButtonChecked(box, kChx1)) flags |= FR_WHOLEWORD;
    if (IsDlgButtonChecked(box, kChx2)) flags |= FR_MATCHCASE;
    if (IsDlgButtonChecked(box, kRad2)) flags |= FR_DOWN;
    fr.Flags = flags | request;
    HWND owner = fr.hwndOwner;
    // SendMessage returns only after the owner has handled the request. The owner may close the
    // box meanwhile, so nothing here uses the box afterwards.
    SendMessage(owner, RegisterWindowMessage(FINDMSGSTRING), 0, reinterpret_cast<LPARAM>(&fr));
}

void initBox(HWND box, FINDREPLACE& fr) {
    // One less than the buffer leaves room for the terminator: a buffer of 80 takes 79 characters.
    // openBox has refused a length of 0, which would wrap around here.
    SendDlgItemMessage(box, kEdt1, EM_LIMITTEXT, static_cast<WPARAM>(fr.wFindWhatLen - 1), 0);
    // The length is bounded by the buffer size, so a caller's text without a terminator is not
    // read past its end.
    std::string what(fr.lpstrFindWhat, strnlen(fr.lpstrFindWhat, fr.wFindWhatLen));
    SetDlgItemText(box, kEdt1, what.c_str());
    if (GetDlgItem(box, kEdt2) && fr.lpstrReplaceWith) {
        SendDlgItemMessage(box, kEdt2, EM_LIMITTEXT, static_cast<WPARAM>(fr.wReplaceWithLen - 1),
                           0);
        std::string with(fr.lpstrReplaceWith, strnlen(fr.lpstrReplaceWith, fr.wReplaceWithLen));
        SetDlgItemText(box, kEdt2, with.c_str());
    }
    applyFlags(box, fr);
    // Comes after the text is set, so a box opened with an empty search text starts with its
    // action buttons disabled.
    updateButtons(box);
}

BOOL findBoxProc(HWND box, UINT msg, WPARAM wParam, LPARAM lParam) {
    // WM_INITDIALOG carries the record in lParam, as passed by openBox; later messages look it up
    // by window.
    FINDREPLACE* fr = msg == WM_INITDIALOG ? reinterpret_cast<FINDREPLACE*>(lParam) : recordOf(box);
    if (!fr) return FALSE;
    // Entered before the hook and initBox run, because filling the edit fields can send messages
    // back to this procedure, which then need the record.
    if (msg == WM_INITDIALOG) commDlg().findBoxes[box] = fr;
    // The caller's hook sees each message first, and a nonzero result ends the handling here. For
    // WM_INITDIALOG that means initBox is skipped.
    if ((fr->Flags & FR_ENABLEHOOK) && fr->lpfnHook && fr->lpfnHook(box, msg, wParam, lParam))
        return TRUE;
    switch (msg) {
    case WM_INITDIALOG:
        initBox(box, *fr);
        return TRUE;
    case WM_COMMAND:
        switch (wParam) {
        case IDOK:
            sendRequest(box, *fr, FR_FINDNEXT);
            return TRUE;
        case kPsh1:
            sendRequest(box, *fr, FR_REPLACE);
            return TRUE;
        case kPsh2:
            sendRequest(box, *fr, FR_REPLACEALL);
            return TRUE;
        case IDCANCEL: {
            // The box goes first, so the owner may open a new one on FR_DIALOGTERM.
            FINDREPLACE* record = fr;
            // Destroying the box sends WM_DESTROY, which takes it out of the map. The record
            // belongs to the caller, so it can still be used below.
            DestroyWindow(box);
            // Only the request bits change: Cancel does not copy the edit fields or the check
            // marks, so the record keeps what the last press stored.
            record->Flags = (record->Flags & ~kRequests) | FR_DIALOGTERM;
            SendMessage(record->hwndOwner, RegisterWindowMessage(FINDMSGSTRING), 0,
                        reinterpret_cast<LPARAM>(record));
            return TRUE;
        }
        case kEdt1:
            // The notification code is in the high word of lParam and the control id in wParam.
            if (HIWORD(lParam) == EN_CHANGE) updateButtons(box);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        // Closing from the system menu takes the same path as Cancel, so the owner gets
        // FR_DIALOGTERM either way.
        SendMessage(box, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    case WM_DESTROY:
        commDlg().findBoxes.erase(box);
        return FALSE;
    }
    return FALSE;
}

// Checks the whole record before creating anything, then returns while the box is still open. The
// box works on the caller's record and buffers directly, so they must stay valid until the owner
// receives FR_DIALOGTERM.
HWND openBox(FINDREPLACE* fr, bool replace) {
    commDlg().lastError = 0;
    if (!fr) return failWith<HWND>(CDERR_INITIALIZATION, 0);
    // The size is checked before the other fields are read.
    if (!acceptedSize(fr->lStructSize, sizeof(FINDREPLACE), kFindReplaceHistoricalSize))
        return failWith<HWND>(CDERR_STRUCTSIZE, 0);
    if (!IsWindow(fr->hwndOwner)) return failWith<HWND>(CDERR_DIALOGFAILURE, 0);
    if (!fr->lpstrFindWhat || fr->wFindWhatLen == 0)
        return failWith<HWND>(FRERR_BUFFERLENGTHZERO, 0);
    if (replace && (!fr->lpstrReplaceWith || fr->wReplaceWithLen == 0))
        return failWith<HWND>(FRERR_BUFFERLENGTHZERO, 0);
    if ((fr->Flags & FR_ENABLEHOOK) && !fr->lpfnHook) return failWith<HWND>(CDERR_NOHOOK, 0);
    // Programs' own box layouts are not supported; they get a clear error, not our layout.
    if (fr->Flags & (FR_ENABLETEMPLATE | FR_ENABLETEMPLATEHANDLE))
        return failWith<HWND>(CDERR_NOTEMPLATE, 0);
    // Registered here so that a failure is reported before a box exists; the later calls with the
    // same text give the same message number.
    if (!RegisterWindowMessage(FINDMSGSTRING)) return failWith<HWND>(CDERR_REGISTERMSGFAIL, 0);
    std::vector<BYTE> bytes = replace ? replaceTemplate() : findTemplate();
    // The record goes along as the creation parameter and reaches findBoxProc as lParam of
    // WM_INITDIALOG.
    HWND box = CreateDialogIndirectSized(0, bytes.data(), static_cast<DWORD>(bytes.size()),
                                         fr->hwndOwner, findBoxProc, reinterpret_cast<LPARAM>(fr));
    if (!box) return failWith<HWND>(CDERR_DIALOGFAILURE, 0);
    return box;
}

} // namespace

// The replacement buffer is not checked for this box, which has no field for it.
HWND FindText(FINDREPLACE* fr) {
    return openBox(fr, false);
}

HWND ReplaceText(FINDREPLACE* fr) {
    return openBox(fr, true);
}
