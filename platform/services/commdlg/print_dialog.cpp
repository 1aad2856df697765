// The Print and Print Setup dialogs: the printer ("PDF file" and the host's queues),
// the page range, copies, collation and "Print to file"; the chosen printer's DC.
#include "services/commdlg/commdlg_state.h"
#include "services/commdlg/control_ids.h"
#include "services/commdlg/dialog_template.h"
#include "services/commdlg/file_names.h"
#include "services/commdlg/print/documents_folder.h"
#include "services/commdlg/print/printer_device.h"

#include "kernel/dos_paths.h"
#include "kernel/drives.h"

#include <w16/commdlg.h>
#include <w16/controls.h>
#include <w16/dialogs.h>
#include <w16/kernel.h>
#include <w16/styles.h>
#include <w16/user.h>

#include <cctype>
#include <cstring>

namespace w16 {

namespace {

// Shows the Print or Print Setup box and turns the answers into the caller's PRINTDLG. PrintDlg
// checks the record, then makes a PrintDialog, which lists the printers and starts from the choice
// kept in commDlg(). run() shows one of two templates built in memory, and its window procedure
// finds the object again through commDlg().printDialogs. On OK, accept() checks the fields and
// writes them to the record, after which finish() stores the choice and makes the device names
// block and, if asked for, the DC. A request for the defaults goes straight to finish().
constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;
// There is no CBS_SORT, so the lists keep the order of insertion. describe() and accept() use the
// combo's index directly as an index into m_printers, and accept() reads the paper as 0 or 1; a
// sorted list would pick the wrong entry.
constexpr DWORD kCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;
// CheckRadioButton gets kRad1 to kRad3 as a range of ids, so kRad2 must lie between them and no
// other control of the dialog may.
constexpr WORD kRad3 = 0x0422;
constexpr WORD kCmb2Paper = kCmb2;

// The order of the controls matters. A label's mnemonic moves the focus to the control after it,
// so each field follows its label. Of the three radio buttons just the first has WS_GROUP, which
// makes them one group where checking one clears the others. kStc1 has SS_NOPREFIX because
// describe() puts a queue name there, and an ampersand in it must show as itself.
std::vector<BYTE> printTemplate() {
    return DialogTemplateBuilder("Print", 36, 52, 225, 138, kPopup)
        .control(ControlClass::Static, "&Printer:", 0xFFFF, 6, 8, 34, 9, SS_LEFT)
        .control(ControlClass::ComboBox, "", kCmb1, 40, 6, 122, 80, kCombo)
        .control(ControlClass::Button, "Print Range", kGrp1, 6, 26, 132, 66, BS_GROUPBOX)
        .control(ControlClass::Button, "&All", kRad1, 12, 38, 60, 12,
                 BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP)
        .control(ControlClass::Button, "S&election", kRad2, 12, 52, 60, 12, BS_AUTORADIOBUTTON)
        .control(ControlClass::Button, "&Pages", kRad3, 12, 66, 60, 12, BS_AUTORADIOBUTTON)
        .control(ControlClass::Static, "&From:", kStc2, 14, 80, 30, 9, SS_RIGHT)
        .control(ControlClass::Edit, "", kEdt1, 46, 78, 26, 12, kEdit)
        .control(ControlClass::Static, "&To:", kStc3, 78, 80, 16, 9, SS_RIGHT)
        .control(ControlClass::Edit, "", kEdt2, 96, 78, 26, 12, kEdit)
        .control(ControlClass::Static, "&Copies:", 0xFFFF, 144, 40, 30, 9, SS_LEFT)
        .control(ControlClass::Edit, "", kEdt3, 176, 38, 22, 12, kEdit)
        .control(ControlClass::Button, "Print to Fil&e", kChx1, 6, 100, 120, 12,
                 BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP)
        .control(ControlClass::Button, "Collate Cop&ies", kChx2, 144, 56, 76, 12,
                 BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP)
        .control(ControlClass::Button, "OK", IDOK, 170, 6, 50, 14,
                 BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP)
        .control(ControlClass::Button, "Cancel", IDCANCEL, 170, 116, 50, 14, kButton)
        .control(ControlClass::Static, "", kStc1, 6, 118, 160, 9, SS_LEFT | SS_NOPREFIX)
        .bytes();
}

// Uses the same ids for the printer combo and the status line as the Print box, so init(),
// describe() and accept() can serve both.
std::vector<BYTE> setupTemplate() {
    return DialogTemplateBuilder("Print Setup", 36, 52, 225, 80, kPopup)
        .control(ControlClass::Static, "&Printer:", 0xFFFF, 6, 8, 34, 9, SS_LEFT)
        .control(ControlClass::ComboBox, "", kCmb1, 40, 6, 122, 80, kCombo)
        .control(ControlClass::Static, "Paper Si&ze:", 0xFFFF, 6, 28, 40, 9, SS_LEFT)
        .control(ControlClass::ComboBox, "", kCmb2Paper, 48, 26, 114, 40, kCombo)
        .control(ControlClass::Button, "OK", IDOK, 170, 6, 50, 14,
                 BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP)
        .control(ControlClass::Button, "Cancel", IDCANCEL, 170, 24, 50, 14, kButton)
        .control(ControlClass::Static, "", kStc1, 6, 50, 160, 9, SS_LEFT | SS_NOPREFIX)
        .bytes();
}

struct PrinterChoice {
    std::string name;  // as listed
    std::string queue; // empty: the PDF printer
};

// The PDF printer comes first and is there even when the host has no queues. The list is therefore
// never empty, and index 0, the starting value of m_chosen, means the PDF printer.
std::vector<PrinterChoice> availablePrinters() {
    std::vector<PrinterChoice> list{{kPdfPrinterName, ""}};
    for (const std::string& q : hostPrinterQueues())
        list.push_back({q, q});
    return list;
}

// The PDF file's default name: the document's name (after the program's "Name - " in a
// caption) with .pdf for its extension, offered in the user's documents folder. An
// upper-case DOS name is offered in lower case, as the file boxes show such names.
std::string defaultPdfName(const std::string& docName) {
    // For example "Editor - C:\DOCS\README.TXT" becomes "C:\DOCS\README.TXT", then "README.TXT",
    // "README" and at last "readme.pdf". The search runs from the end, so of several " - " the
    // last one counts. A name in mixed case keeps its case.
    std::string name = docName;
    if (auto dash = name.rfind(" - "); dash != std::string::npos) name = name.substr(dash + 3);
    name = std::string(namePart(name));
    if (auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    if (!isValidHostName(name + ".pdf") || name == "(untitled)") return "output.pdf";
    if (isValidDosName(name) && upperDos(name) == name)
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name + ".pdf";
}

// finish() hands this to the printer device as its output chooser. It returns nullopt when the
// save box is cancelled or fails, otherwise the DOS path the box left in file.
std::optional<std::string> askOutputFile(const std::string& docName) {
    char file[260];
    std::string initial = defaultPdfName(docName);
    // The buffer carries the suggested name in and the chosen path out. A name too long for it is
    // cut to 259 characters, still terminated.
    std::snprintf(file, sizeof file, "%s", initial.c_str());
    char title[256] = "";
    OPENFILENAME ofn{};
    ofn.lStructSize = sizeof ofn;
    // The callback gets just a document name and no window, so whichever window is active at the
    // time of the call owns the box.
    ofn.hwndOwner = GetActiveWindow();
    ofn.lpstrFilter = "PDF Files (*.PDF)\0*.pdf\0All Files (*.*)\0*.*\0";
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrFileTitle = title;
    ofn.nMaxFileTitle = sizeof title;
    ofn.lpstrTitle = "Print To File";
    ofn.lpstrDefExt = "pdf";
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    // Never the program's own folder, which the file would keep from being removed.
    const std::string documents = hostDocumentsFolder();
    // This string must live until GetSaveFileName returns, since ofn keeps a bare pointer to its
    // characters. With no documents folder the pointer stays null.
    const std::string initialDir = documents.empty() ? std::string() : hostToDosPath(documents);
    if (!initialDir.empty()) ofn.lpstrInitialDir = initialDir.c_str();
    if (!GetSaveFileName(&ofn)) return std::nullopt;
    return std::string(file);
}

// A DEVNAMES block for the printer: driver, device and port names after the header.
HGLOBAL makeDevNames(const PrinterChoice& printer, bool toFile) {
    const std::string driver = printer.queue.empty() ? "PDF" : "CUPS";
    const std::string port = toFile || printer.queue.empty() ? "FILE:" : printer.queue;
    // The 3 is for the terminating zeros of the three strings.
    const std::size_t size =
        sizeof(DEVNAMES) + driver.size() + printer.name.size() + port.size() + 3;
    // GHND gives a movable, zeroed block, which has to be locked before it is written. The handle
    // goes into hDevNames and from then on belongs to the program that called PrintDlg.
    HGLOBAL mem = GlobalAlloc(GHND, static_cast<DWORD>(size));
    auto* bytes = static_cast<char*>(GlobalLock(mem));
    if (!bytes) return 0;
    DEVNAMES names{};
    // Offsets count from the start of the block, in characters. With the driver "PDF" the device
    // name starts 4 after the driver, three letters and a zero, and the port follows the device
    // name in the same way.
    names.wDriverOffset = sizeof(DEVNAMES);
    names.wDeviceOffset = static_cast<WORD>(names.wDriverOffset + driver.size() + 1);
    names.wOutputOffset = static_cast<WORD>(names.wDeviceOffset + printer.name.size() + 1);
    names.wDefault = printer.queue.empty() ? 1 : 0;
    std::memcpy(bytes, &names, sizeof names);
    std::memcpy(bytes + names.wDriverOffset, driver.c_str(), driver.size() + 1);
    std::memcpy(bytes + names.wDeviceOffset, printer.name.c_str(), printer.name.size() + 1);
    std::memcpy(bytes + names.wOutputOffset, port.c_str(), port.size() + 1);
    GlobalUnlock(mem);
    return mem;
}

} // namespace

class PrintDialog {
  public:
    // Looks up the last used printer by name, because the queues may have changed since then. If
    // the name is gone, m_chosen stays 0, the PDF printer. The host's paper size serves until a
    // choice has been stored.
    explicit PrintDialog(PRINTDLG& pd) : m_pd(pd), m_printers(availablePrinters()) {
        const std::string& last = commDlg().printer;
        for (std::size_t i = 0; i < m_printers.size(); ++i)
            if (m_printers[i].name == last) m_chosen = i;
        m_paper = commDlg().paperChosen ? commDlg().paper : hostPaper();
    }
    BOOL run(bool setup);
    BOOL proc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
    BOOL finish();

  private:
    void init();
    bool accept();
    void describe();
    void warn(const char* text) {
        MessageBox(m_dlg, text, m_setup ? "Print Setup" : "Print", MB_OK | MB_ICONEXCLAMATION);
    }

    // The caller's own record, not a copy. accept() writes to it after its checks have passed, so
    // a refused OK leaves it as it was.
    PRINTDLG& m_pd;
    std::vector<PrinterChoice> m_printers;
    std::size_t m_chosen = 0;
    Paper m_paper = Paper::Letter;
    bool m_setup = false;
    // Set by accept() in the Print box alone; Print Setup and a request for the defaults leave it
    // false.
    bool m_toFile = false;
    HWND m_dlg = 0;
};

BOOL PrintDialog::run(bool setup) {
    m_setup = setup;
    // Holds the template for as long as the modal call runs.
    std::vector<BYTE> bytes = setup ? setupTemplate() : printTemplate();
    int r = DialogBoxIndirectSized(
        0, bytes.data(), static_cast<DWORD>(bytes.size()), m_pd.hwndOwner,
        [](HWND d, UINT m, WPARAM w, LPARAM l) -> BOOL {
            // The object's address comes with WM_INITDIALOG, so that message enters it in the map
            // under the window handle and later ones look it up there. Messages that arrive
            // earlier find no entry and get FALSE, the default handling.
            PrintDialog* self = nullptr;
            if (m == WM_INITDIALOG) {
                self = reinterpret_cast<PrintDialog*>(l);
                commDlg().printDialogs[d] = self;
            } else if (auto it = commDlg().printDialogs.find(d);
                       it != commDlg().printDialogs.end()) {
                self = it->second;
            }
            // self was fetched before the erase, so this last message still reaches proc().
            // Without the erase a later dialog given the same handle would find a stale pointer
            // before its own WM_INITDIALOG.
            if (m == WM_NCDESTROY) commDlg().printDialogs.erase(d);
            return self ? self->proc(d, m, w, l) : FALSE;
        },
        reinterpret_cast<LPARAM>(this));
    // -1 means the dialog could not be made and sets an error code. Cancel returns FALSE without
    // setting one, which is how a program tells the two apart.
    if (r == -1) return failWith(CDERR_DIALOGFAILURE, FALSE);
    if (r != IDOK) return FALSE;
    return finish();
}

BOOL PrintDialog::proc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    LPPRINTHOOKPROC hook = m_setup
                               ? ((m_pd.Flags & PD_ENABLESETUPHOOK) ? m_pd.lpfnSetupHook : nullptr)
                               : ((m_pd.Flags & PD_ENABLEPRINTHOOK) ? m_pd.lpfnPrintHook : nullptr);
    if (hook &&
        hook(dlg, msg, wParam, msg == WM_INITDIALOG ? reinterpret_cast<LPARAM>(&m_pd) : lParam))
        return TRUE;
    switch (msg) {
    case WM_INITDIALOG:
        m_dlg = dlg;
        init();
        return TRUE;
    case WM_COMMAND:
        // In the 16-bit packing wParam is the control's id, the low word of lParam its window and
        // the high word the notification code.
        switch (wParam) {
        case IDOK:
            if (accept()) EndDialog(dlg, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        case kCmb1:
            if (HIWORD(lParam) == CBN_SELCHANGE) describe();
            return TRUE;
        case kEdt1:
        case kEdt2:
            // Typing a page number selects Pages. The focus test keeps init() from doing so when
            // it fills the fields, as that also raises EN_CHANGE.
            if (HIWORD(lParam) == EN_CHANGE && GetFocus() == static_cast<HWND>(LOWORD(lParam)))
                CheckRadioButton(dlg, kRad1, kRad3, kRad3);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

void PrintDialog::init() {
    HWND combo = GetDlgItem(m_dlg, kCmb1);
    for (const PrinterChoice& p : m_printers)
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(p.name.c_str()));
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(m_chosen), 0);
    if (m_setup) {
        HWND paper = GetDlgItem(m_dlg, kCmb2Paper);
        SendMessage(paper, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Letter 8 1/2 x 11 in"));
        SendMessage(paper, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("A4 210 x 297 mm"));
        // Index 0 is Letter and 1 is A4, in the order added above; accept() relies on the same
        // numbers.
        SendMessage(paper, CB_SETCURSEL, m_paper == Paper::A4 ? 1 : 0, 0);
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the status line has to be filled by hand.
        describe();
        return;
    }
    const DWORD f = m_pd.Flags;
    // When a program sets both flags, PD_PAGENUMS wins over PD_SELECTION.
    CheckRadioButton(m_dlg, kRad1, kRad3,
                     (f & PD_PAGENUMS)    ? kRad3
                     : (f & PD_SELECTION) ? kRad2
                                          : kRad1);
    if (f & PD_NOSELECTION) EnableWindow(GetDlgItem(m_dlg, kRad2), FALSE);
    if (f & PD_NOPAGENUMS)
        for (WORD id : {kRad3, kEdt1, kEdt2, kStc2, kStc3})
            EnableWindow(GetDlgItem(m_dlg, id), FALSE);
    // With both numbers zero the fields stay blank instead of showing 0, a page accept() refuses.
    if (m_pd.nFromPage || m_pd.nToPage) {
        SetDlgItemInt(m_dlg, kEdt1, m_pd.nFromPage, FALSE);
        SetDlgItemInt(m_dlg, kEdt2, m_pd.nToPage, FALSE);
    }
    SetDlgItemInt(m_dlg, kEdt3, m_pd.nCopies ? m_pd.nCopies : 1, FALSE);
    CheckDlgButton(m_dlg, kChx2, (f & PD_COLLATE) ? BST_CHECKED : 0);
    CheckDlgButton(m_dlg, kChx1, (f & PD_PRINTTOFILE) ? BST_CHECKED : 0);
    // A disabled box keeps its mark and accept() still honours it, so a program can force printing
    // to a file. A hidden one counts as unchecked.
    if (f & PD_DISABLEPRINTTOFILE) EnableWindow(GetDlgItem(m_dlg, kChx1), FALSE);
    if (f & PD_HIDEPRINTTOFILE) ShowWindow(GetDlgItem(m_dlg, kChx1), SW_HIDE);
    describe();
}

// Reads the combo rather than m_chosen, which does not change until OK. Without a valid selection
// the old text stays.
void PrintDialog::describe() {
    int sel = static_cast<int>(SendDlgItemMessage(m_dlg, kCmb1, CB_GETCURSEL, 0, 0));
    if (sel < 0 || static_cast<std::size_t>(sel) >= m_printers.size()) return;
    const PrinterChoice& p = m_printers[static_cast<std::size_t>(sel)];
    std::string text = p.queue.empty() ? "Writes a PDF file" : "Host printer on queue " + p.queue;
    SetDlgItemText(m_dlg, kStc1, text.c_str());
}

bool PrintDialog::accept() {
    int sel = static_cast<int>(SendDlgItemMessage(m_dlg, kCmb1, CB_GETCURSEL, 0, 0));
    if (sel >= 0 && static_cast<std::size_t>(sel) < m_printers.size())
        m_chosen = static_cast<std::size_t>(sel);
    if (m_setup) {
        m_paper = SendDlgItemMessage(m_dlg, kCmb2Paper, CB_GETCURSEL, 0, 0) == 1 ? Paper::A4
                                                                                 : Paper::Letter;
        return true;
    }
    BOOL ok = FALSE;
    UINT copies = GetDlgItemInt(m_dlg, kEdt3, &ok, FALSE);
    if (!ok || copies < 1 || copies > 999) {
        warn("The number of copies must be between 1 and 999.");
        SetFocus(GetDlgItem(m_dlg, kEdt3));
        return false;
    }
    // The new flags are gathered in a local and stored at the end. The four answer bits are
    // cleared first, so those the program passed in don't survive a different answer; its other
    // flags are kept.
    DWORD flags = m_pd.Flags & ~(PD_PAGENUMS | PD_SELECTION | PD_COLLATE | PD_PRINTTOFILE);
    if (IsDlgButtonChecked(m_dlg, kRad3)) {
        BOOL okFrom = FALSE, okTo = FALSE;
        UINT from = GetDlgItemInt(m_dlg, kEdt1, &okFrom, FALSE);
        UINT to = GetDlgItemInt(m_dlg, kEdt2, &okTo, FALSE);
        // A blank To field means a single page: From 3 alone gives 3 to 3.
        if (!okTo) to = from;
        // A maximum of 0 counts as no limit, 0xFFFF. Page 0 is refused even when nMinPage is 0.
        // With limits 1 and 10, 2 to 10 passes, while 2 to 11 and 5 to 4 do not.
        const UINT lo = m_pd.nMinPage, hi = m_pd.nMaxPage ? m_pd.nMaxPage : 0xFFFF;
        if (!okFrom || from < lo || to > hi || from > to || from == 0) {
            warn("The page range is not valid.");
            SetFocus(GetDlgItem(m_dlg, kEdt1));
            return false;
        }
        m_pd.nFromPage = from;
        m_pd.nToPage = to;
        flags |= PD_PAGENUMS;
    } else if (IsDlgButtonChecked(m_dlg, kRad2)) {
        flags |= PD_SELECTION;
    }
    if (IsDlgButtonChecked(m_dlg, kChx2)) flags |= PD_COLLATE;
    m_toFile = IsWindowVisible(GetDlgItem(m_dlg, kChx1)) && IsDlgButtonChecked(m_dlg, kChx1);
    if (m_toFile) flags |= PD_PRINTTOFILE;
    m_pd.Flags = flags;
    m_pd.nCopies = copies;
    return true;
}

// Reached after OK in either box and for PD_RETURNDEFAULT, where m_chosen and m_paper still hold
// what the constructor picked.
BOOL PrintDialog::finish() {
    const PrinterChoice& printer = m_printers[m_chosen];
    commDlg().printer = printer.name;
    commDlg().paper = m_paper;
    commDlg().paperChosen = true;
    // The program's old block is freed and replaced, so it must read hDevNames again afterwards
    // and not use a handle it saved before the call.
    if (m_pd.hDevNames) GlobalFree(m_pd.hDevNames);
    m_pd.hDevNames = makeDevNames(printer, m_toFile);
    m_pd.hDC = 0;
    // PD_RETURNIC gets the same full device context as PD_RETURNDC.
    if (m_pd.Flags & (PD_RETURNDC | PD_RETURNIC)) {
        PrinterTarget target;
        target.name = printer.name;
        target.hostQueue = printer.queue;
        target.printToFile = m_toFile;
        target.paper = m_paper;
        m_pd.hDC = createPrinterDC(target);
        if (!m_pd.hDC) return failWith(PDERR_CREATEICFAILURE, FALSE);
        if (PrinterDevice* device = printerOf(m_pd.hDC)) device->setOutputChooser(askOutputFile);
    }
    return TRUE;
}

} // namespace w16

BOOL PrintDlg(PRINTDLG* pd) {
    using namespace w16;
    // Cleared first so that an error from an earlier call is not reported after a plain Cancel.
    commDlg().lastError = 0;
    if (!pd) return failWith(CDERR_INITIALIZATION, FALSE);
    if (!acceptedSize(pd->lStructSize, sizeof(PRINTDLG), kPrintDlgHistoricalSize))
        return failWith(CDERR_STRUCTSIZE, FALSE);
    if (pd->hwndOwner && !IsWindow(pd->hwndOwner)) return failWith(CDERR_DIALOGFAILURE, FALSE);
    // Refusing a hook flag without a function here lets proc() test the pointer alone before it
    // calls.
    if (((pd->Flags & PD_ENABLEPRINTHOOK) && !pd->lpfnPrintHook) ||
        ((pd->Flags & PD_ENABLESETUPHOOK) && !pd->lpfnSetupHook))
        return failWith(CDERR_NOHOOK, FALSE);
    // The boxes come from the templates built above, so a program's own template is refused rather
    // than ignored.
    if (pd->Flags & (PD_ENABLEPRINTTEMPLATE | PD_ENABLESETUPTEMPLATE |
                     PD_ENABLEPRINTTEMPLATEHANDLE | PD_ENABLESETUPTEMPLATEHANDLE))
        return failWith(CDERR_NOTEMPLATE, FALSE);
    PrintDialog dialog(*pd);
    if (pd->Flags & PD_RETURNDEFAULT) {
        // A request for the defaults must come with both handles null, as finish() is to fill in
        // the names itself.
        if (pd->hDevMode || pd->hDevNames) return failWith(PDERR_RETDEFFAILURE, FALSE);
        return dialog.finish();
    }
    return dialog.run((pd->Flags & PD_PRINTSETUP) != 0);
}
