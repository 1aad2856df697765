// The Open and Save As dialogs, in the 3.1 layout: the file name over a list of the files
// that match the pattern, the current directory over a list of the folder tree, the
// "List Files of Type" and "Drives" combo boxes, OK and Cancel.
//
// The dialog walks the platform's current drive and directory as the user moves, as the
// original did, and puts them back at the end with OFN_NOCHANGEDIR.
#include "services/commdlg/commdlg_state.h"
#include "services/commdlg/control_ids.h"
#include "services/commdlg/dialog_template.h"
#include "services/commdlg/file_names.h"
#include "services/commdlg/host_folder.h"

#include "kernel/dos_paths.h"
#include "kernel/drives.h"

#include <w16/commdlg.h>
#include <w16/controls.h>
#include <w16/dialogs.h>
#include <w16/kernel.h>
#include <w16/styles.h>
#include <w16/user.h>

#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace w16 {

namespace {

// Shows the Open and Save As dialogs and writes the chosen path, offsets and flags back into the
// caller's record. runFileDialog checks the record, then FileDialog::run shows the modal dialog,
// whose messages reach the object through a per-instance map from window to dialog. The platform's
// current drive and directory are the working state: changeTo moves them, takeCurrent copies them
// into m_drive and m_dirs, and fillLists and fillDrives draw the controls from that copy, so they
// must follow in that order. A name from the edit field or a double click goes through onOk, which
// filters, changes folder, or hands the file to accept for the final checks.
constexpr DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kList = LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP;
constexpr DWORD kButton = BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP;

// The order of the controls matters: a label's mnemonic moves the focus to the next control that
// can take it, so labels stand before their fields. The file list sorts itself, while the folder
// list must keep the order of the tree and so has no LBS_SORT.
std::vector<BYTE> fileTemplate(const std::string& caption) {
    return DialogTemplateBuilder(caption, 36, 24, 264, 134, kPopup)
        .control(ControlClass::Static, "File &Name:", kStc3, 6, 6, 76, 9, SS_LEFT)
        .control(ControlClass::Edit, "", kEdt1, 6, 16, 90, 12,
                 ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP)
        .control(ControlClass::ListBox, "", kLst1, 6, 32, 90, 68, kList | LBS_SORT)
        .control(ControlClass::Static, "&Directories:", 0xFFFF, 110, 6, 92, 9, SS_LEFT)
        .control(ControlClass::Static, "", kStc1, 110, 18, 92, 9, SS_LEFT | SS_NOPREFIX)
        .control(ControlClass::ListBox, "", kLst2, 110, 32, 92, 68, kList)
        .control(ControlClass::Static, "List Files of &Type:", kStc2, 6, 104, 90, 9, SS_LEFT)
        .control(ControlClass::ComboBox, "", kCmb1, 6, 114, 90, 36,
                 CBS_DROPDOWNLIST | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP)
        .control(ControlClass::Static, "Dri&ves:", kStc4, 110, 104, 92, 9, SS_LEFT)
        .control(ControlClass::ComboBox, "", kCmb2, 110, 114, 92, 68,
                 CBS_DROPDOWNLIST | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_GROUP)
        .control(ControlClass::Button, "OK", IDOK, 208, 6, 50, 14,
                 BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP)
        .control(ControlClass::Button, "Cancel", IDCANCEL, 208, 24, 50, 14, kButton)
        .control(ControlClass::Button, "&Help", kPshHelp, 208, 46, 50, 14, kButton)
        .control(ControlClass::Button, "&Read Only", kChx1, 208, 68, 50, 12,
                 BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP)
        .bytes();
}

std::string lower(std::string s) {
    // The cast matters because tolower is undefined for negative values, which bytes above 127
    // have where char is signed.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string currentDir() {
    char buf[260];
    return _getcwd(buf, sizeof buf) ? std::string(buf) : std::string("C:\\");
}

bool isDirectory(const std::string& path) {
    unsigned attributes = 0;
    // A path that does not exist fails the attribute call and so counts as no directory.
    return _dos_getfileattr(path.c_str(), &attributes) == 0 && (attributes & _A_SUBDIR);
}

bool exists(const std::string& path) {
    // Mode 0 asks for existence alone, so a folder passes as well.
    return _access(path.c_str(), 0) == 0;
}

} // namespace

// Serves one showing of the dialog. It keeps a reference to the caller's record, and the window
// map holds a bare pointer to it, so both must outlive run.
class FileDialog {
  public:
    FileDialog(OPENFILENAME& ofn, bool save) : m_ofn(ofn), m_save(save) {}

    BOOL run();
    BOOL proc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

  private:
    void init();
    void fillFilters();
    void fillDrives();
    bool fillLists(); // false when the directory cannot be read
    bool changeTo(const std::string& dir);
    void takeCurrent(); // the platform's current drive and directory become the dialog's
    std::string shownDir() const;
    void applyPattern(const std::string& pattern);
    void onOk();
    bool accept(const std::string& typed);
    bool ask(const std::string& text, UINT type = MB_YESNO | MB_ICONQUESTION);
    void warn(const std::string& text) {
        MessageBox(m_dlg, text.c_str(), caption().c_str(), MB_OK | MB_ICONEXCLAMATION);
    }
    std::string caption() const {
        return m_ofn.lpstrTitle ? m_ofn.lpstrTitle : (m_save ? "Save As" : "Open");
    }
    std::string text(WORD id) const {
        char buf[260];
        GetDlgItemText(m_dlg, id, buf, sizeof buf);
        return buf;
    }
    std::string listText(WORD id, int index) const {
        HWND list = GetDlgItem(m_dlg, id);
        // LB_GETTEXT takes no buffer size, so the length is asked first. A bad index gives a
        // negative length and, like a text over 259 characters, yields an empty string.
        LRESULT len = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
        if (len < 0 || len > 259) return {};
        char buf[260] = "";
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf));
        return buf;
    }

    OPENFILENAME& m_ofn;
    bool m_save;
    HWND m_dlg = 0;
    // Same order as the entries of the type combo box, which is unsorted, so a selection index is
    // also an index here.
    std::vector<FilterPair> m_filters;
    std::vector<std::string> m_patterns{"*.*"};
    std::vector<std::string> m_dirs; // components of the current directory, as on the host
    // Counted from 0 for A, while _getdrive, _chdrive and _getdcwd count from 1; hence the
    // additions and subtractions of 1.
    int m_drive = kDriveC;
};

BOOL FileDialog::run() {
    // Saved before the dialog opens, because init already moves the current directory.
    const int savedDrive = _getdrive();
    const std::string savedDir = currentDir();
    std::vector<BYTE> bytes = fileTemplate(caption());
    commDlg().lastError = 0;
    int r = DialogBoxIndirectSized(
        0, bytes.data(), static_cast<DWORD>(bytes.size()), m_ofn.hwndOwner,
        [](HWND d, UINT m, WPARAM w, LPARAM l) -> BOOL {
            FileDialog* self = nullptr;
            // WM_INITDIALOG brings the object in lParam; later messages find it by window.
            // Messages that arrive earlier find nothing and get FALSE.
            if (m == WM_INITDIALOG) {
                self = reinterpret_cast<FileDialog*>(l);
                commDlg().fileDialogs[d] = self;
            } else if (auto it = commDlg().fileDialogs.find(d); it != commDlg().fileDialogs.end()) {
                self = it->second;
            }
            // The entry goes with the window's last message; self was looked up before, so proc
            // still receives it.
            if (m == WM_NCDESTROY) commDlg().fileDialogs.erase(d);
            return self ? self->proc(d, m, w, l) : FALSE;
        },
        reinterpret_cast<LPARAM>(this));
    // -1 means that the dialog could not be shown; a more exact error set meanwhile is kept.
    if (r == -1 && commDlg().lastError == 0) commDlg().lastError = CDERR_DIALOGFAILURE;
    // Leaving without OK undoes the user's moves whatever the flags say; after OK they stay unless
    // OFN_NOCHANGEDIR is set.
    if (r != IDOK || (m_ofn.Flags & OFN_NOCHANGEDIR)) {
        _chdrive(savedDrive);
        _chdir(savedDir.c_str());
    }
    return r == IDOK ? TRUE : FALSE;
}

BOOL FileDialog::proc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The hook sees a message first and ends its handling by returning true. For WM_INITDIALOG it
    // is given the caller's record, as lParam then holds the FileDialog pointer.
    if ((m_ofn.Flags & OFN_ENABLEHOOK) && m_ofn.lpfnHook &&
        m_ofn.lpfnHook(dlg, msg, wParam,
                       msg == WM_INITDIALOG ? reinterpret_cast<LPARAM>(&m_ofn) : lParam))
        return TRUE;
    switch (msg) {
    case WM_INITDIALOG:
        m_dlg = dlg;
        init();
        return TRUE;
    case WM_COMMAND: {
        const WORD code = HIWORD(lParam);
        switch (wParam) {
        case IDOK:
            onOk();
            return TRUE;
        case IDCANCEL:
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        case kLst1:
            if (code == LBN_SELCHANGE || code == LBN_DBLCLK) {
                // A click copies the name to the edit field, and a double click then runs onOk,
                // which reads that field; both ways of choosing share one path.
                int sel = static_cast<int>(SendDlgItemMessage(dlg, kLst1, LB_GETCURSEL, 0, 0));
                if (sel >= 0) SetDlgItemText(dlg, kEdt1, listText(kLst1, sel).c_str());
                if (code == LBN_DBLCLK && sel >= 0) onOk();
            }
            return TRUE;
        case kLst2:
            if (code == LBN_DBLCLK) {
                int sel = static_cast<int>(SendDlgItemMessage(dlg, kLst2, LB_GETCURSEL, 0, 0));
                if (sel < 0) return TRUE;
                // The item data is the depth fillLists stored: 0 for the root, 1 to n for the
                // folders of the current path, n + 1 for those below it.
                auto level = static_cast<std::size_t>(
                    SendDlgItemMessage(dlg, kLst2, LB_GETITEMDATA, static_cast<WPARAM>(sel), 0));
                // Up to the current depth the target is a prefix of m_dirs. With "work" and "docs"
                // current, level 1 gives C:\work, and level 3 takes the branch below and gives
                // C:\work\docs plus the chosen name.
                std::vector<std::string> target(
                    m_dirs.begin(),
                    m_dirs.begin() + static_cast<long>(std::min(level, m_dirs.size())));
                if (level > m_dirs.size()) {
                    std::string name = listText(kLst2, sel);
                    // Removes the indentation that fillLists put before the name.
                    name.erase(0, name.find_first_not_of(' '));
                    target = m_dirs;
                    target.push_back(name);
                }
                std::string path = std::string(1, static_cast<char>('A' + m_drive)) + ":\\";
                for (std::size_t i = 0; i < target.size(); ++i)
                    path += (i ? "\\" : "") + target[i];
                changeTo(path);
            }
            return TRUE;
        case kCmb1:
            if (code == CBN_SELCHANGE) {
                int sel = static_cast<int>(SendDlgItemMessage(dlg, kCmb1, CB_GETCURSEL, 0, 0));
                if (sel >= 0 && static_cast<std::size_t>(sel) < m_filters.size()) {
                    // The patterns must change before the list is filled, since fillLists matches
                    // against them.
                    applyPattern(m_filters[static_cast<std::size_t>(sel)].patterns);
                    fillLists();
                }
            }
            return TRUE;
        case kCmb2:
            if (code == CBN_SELCHANGE) {
                int sel = static_cast<int>(SendDlgItemMessage(dlg, kCmb2, CB_GETCURSEL, 0, 0));
                int drive = sel >= 0 ? static_cast<int>(SendDlgItemMessage(
                                           dlg, kCmb2, CB_GETITEMDATA, static_cast<WPARAM>(sel), 0))
                                     : -1;
                if (drive >= 0 && drive != m_drive) {
                    char cwd[260];
                    // A drive has its own current directory, so switching returns to where the
                    // user last was on it; the root stands in when it cannot be had.
                    std::string dir = _getdcwd(drive + 1, cwd, sizeof cwd)
                                          ? cwd
                                          : std::string(1, static_cast<char>('A' + drive)) + ":\\";
                    // The combo box already shows the refused drive, and changeTo can fail before
                    // it refills the box.
                    if (!changeTo(dir)) fillDrives(); // back to the drive we are on
                }
            }
            return TRUE;
        }
        return FALSE;
    }
    }
    return FALSE;
}

void FileDialog::init() {
    // Filters come first: changeTo below fills the file list and needs the patterns.
    fillFilters();
    // The initial directory: the caller's, else the one in the initial file name, else
    // the current one.
    std::string initial =
        m_ofn.lpstrFile ? std::string(m_ofn.lpstrFile, strnlen(m_ofn.lpstrFile, m_ofn.nMaxFile))
                        : "";
    // Each branch calls changeTo, even for the current directory, because that call also fills the
    // folder, file and drive controls. Testing the folder first lets a bad one fall through to the
    // next choice without a warning.
    if (m_ofn.lpstrInitialDir && *m_ofn.lpstrInitialDir && isDirectory(m_ofn.lpstrInitialDir)) {
        changeTo(m_ofn.lpstrInitialDir);
    } else if (std::string dir = directoryPart(initial); !dir.empty() && isDirectory(dir)) {
        changeTo(dir);
    } else {
        changeTo(currentDir());
    }
    std::string name(namePart(initial));
    // A pattern given as the initial name replaces the filter's, so the list that changeTo filled
    // is built again.
    if (hasWildcards(name)) {
        applyPattern(name);
        fillLists();
        name = lower(name);
    } else if (!name.empty()) {
        // An existing file as the host spells it; a new name as given, except that an
        // upper-case DOS name is shown, and so created, in lower case as DOS names are.
        name = std::string(namePart(dosPathAsOnHost(initial)));
        // A new REPORT.TXT becomes report.txt, while Report.txt differs from its upper-case form
        // and stays as given.
        if (!exists(initial) && isValidDosName(name) && upperDos(name) == name) name = lower(name);
    }
    SetDlgItemText(m_dlg, kEdt1, name.empty() ? m_patterns.front().c_str() : name.c_str());
    // 259 characters and the terminator fill the 260-byte buffer that text() reads into.
    SendDlgItemMessage(m_dlg, kEdt1, EM_LIMITTEXT, 259, 0);
    // The range 0 to -1 selects the whole text, so typing replaces it.
    SendDlgItemMessage(m_dlg, kEdt1, EM_SETSEL, 0, MAKELPARAM(0, -1));
    if (m_ofn.Flags & OFN_HIDEREADONLY) ShowWindow(GetDlgItem(m_dlg, kChx1), SW_HIDE);
    CheckDlgButton(m_dlg, kChx1, (m_ofn.Flags & OFN_READONLY) ? BST_CHECKED : 0);
    if (!(m_ofn.Flags & OFN_SHOWHELP)) ShowWindow(GetDlgItem(m_dlg, kPshHelp), SW_HIDE);
    SetFocus(GetDlgItem(m_dlg, kEdt1));
}

void FileDialog::fillFilters() {
    m_filters = parseFilter(m_ofn.lpstrFilter);
    HWND combo = GetDlgItem(m_dlg, kCmb1);
    for (const FilterPair& f : m_filters)
        SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.description.c_str()));
    // Without filters the combo box is disabled and m_patterns keeps its initial *.*.
    if (m_filters.empty()) {
        EnableWindow(combo, FALSE);
        return;
    }
    // The caller counts filters from 1. Both 0 and a number past the end select the first: with
    // two filters, 3 becomes index 2 and then 0.
    std::size_t index = m_ofn.nFilterIndex ? m_ofn.nFilterIndex - 1 : 0;
    if (index >= m_filters.size()) index = 0;
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    // Setting the selection from code sends no CBN_SELCHANGE, so the patterns are taken here.
    m_patterns = splitPatterns(m_filters[index].patterns);
}

void FileDialog::fillDrives() {
    HWND combo = GetDlgItem(m_dlg, kCmb2);
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
    for (int d = 0; d < 26; ++d) {
        if (!driveRoot(d)) continue;
        std::string label = std::string(1, static_cast<char>('a' + d)) + ":";
        auto index = SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
        // Unmapped drives are skipped, so position and drive number differ: with only A and C
        // present, C is at position 1 but stores 2.
        SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(index), d);
        if (d == m_drive) SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
}

bool FileDialog::fillLists() {
    const std::string dir = currentDir();
    // A folder we may not read would only list as empty; the user is told instead.
    // (DOS has no unreadable folders, so this asks the host.)
    std::optional<std::string> host = resolveDosPath(dir);
    // Listing a folder needs read permission and entering it needs search permission. The test
    // precedes the resets below, so on failure the old lists are still shown.
    if (!host || ::access(host->c_str(), R_OK | X_OK) != 0) return false;
    std::vector<std::string> files, dirs;
    for (const HostEntry& entry : listHostFolder(*host)) {
        // Folders are listed whatever the pattern; a file needs to match just one of the patterns.
        if (entry.folder)
            dirs.push_back(entry.name);
        else if (std::any_of(m_patterns.begin(), m_patterns.end(),
                             [&](const std::string& p) { return matchesPattern(entry.name, p); }))
            files.push_back(entry.name);
    }
    // The folder list box does not sort, so the order is made here, ignoring case.
    std::sort(dirs.begin(), dirs.end(), [](const std::string& a, const std::string& b) {
        return ::strcasecmp(a.c_str(), b.c_str()) < 0;
    });

    HWND fileList = GetDlgItem(m_dlg, kLst1), dirList = GetDlgItem(m_dlg, kLst2);
    SendMessage(fileList, LB_RESETCONTENT, 0, 0);
    for (const std::string& f : files)
        SendMessage(fileList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.c_str()));
    // The tree: the root, each folder of the path one step further in, then the folders
    // below the current one.
    SendMessage(dirList, LB_RESETCONTENT, 0, 0);
    // The level stored with the label tells the double-click handler where in the tree the entry
    // belongs.
    auto add = [&](const std::string& label, std::size_t level) {
        auto index = SendMessage(dirList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label.c_str()));
        SendMessage(dirList, LB_SETITEMDATA, static_cast<WPARAM>(index),
                    static_cast<LPARAM>(level));
    };
    add(std::string(1, static_cast<char>('a' + m_drive)) + ":\\", 0);
    for (std::size_t i = 0; i < m_dirs.size(); ++i)
        add(std::string(2 * (i + 1), ' ') + m_dirs[i], i + 1);
    // The root has index 0, so the current folder's index equals the number of path components.
    SendMessage(dirList, LB_SETCURSEL, static_cast<WPARAM>(m_dirs.size()), 0);
    for (const std::string& d : dirs)
        add(std::string(2 * (m_dirs.size() + 1), ' ') + d, m_dirs.size() + 1);
    SetDlgItemText(m_dlg, kStc1, shownDir().c_str());
    return true;
}

// Moves to a folder and redraws the controls. On failure it warns the user itself and returns to
// the old place, so callers need not report anything.
bool FileDialog::changeTo(const std::string& dir) {
    const int oldDrive = _getdrive();
    const std::string oldDir = currentDir();
    std::optional<DosPath> parsed = parseDosPath(dir);
    if (!parsed || !driveRoot(parsed->drive)) {
        warn(dir + "\nThe drive does not exist or is not mapped.");
        return false;
    }
    // The drive may already have changed when _chdir fails, so it is set back before the warning.
    if (_chdrive(parsed->drive + 1) != 0 || _chdir(dir.c_str()) != 0) {
        _chdrive(oldDrive);
        warn(dir + "\nPath does not exist.\nPlease verify the correct path was given.");
        return false;
    }
    // fillLists draws the tree from m_drive and m_dirs, so they must be current by then.
    takeCurrent();
    if (!fillLists()) {
        warn(shownDir() + "\nThis folder cannot be read.\nAccess denied.");
        // Back where we were; that folder was listed before, or is all there is.
        _chdrive(oldDrive);
        _chdir(oldDir.c_str());
        // The same steps for the old folder. The result of this fillLists is ignored, so a second
        // failure brings no further warning.
        takeCurrent();
        fillLists();
        fillDrives();
        return false;
    }
    fillDrives();
    return true;
}

void FileDialog::takeCurrent() {
    m_drive = _getdrive() - 1;
    // These DOS names remain in use when the host path cannot be matched to the drive's root.
    m_dirs = currentDirectory(m_drive);
    // The folders as the host spells them: the host path below the drive's root.
    std::optional<std::string> host = resolveDosPath(currentDir());
    std::optional<std::string> root = driveRoot(m_drive);
    if (!host || !root || host->compare(0, root->size(), *root) != 0) return;
    std::vector<std::string> spelled;
    // Splits what follows the root at slashes and skips empty pieces. With root /dos/c and path
    // /dos/c/Work/Notes, the first piece is empty, then come Work and Notes; a root ending in a
    // slash works too.
    for (std::size_t at = root->size(); at < host->size();) {
        std::size_t end = host->find('/', at);
        if (end == std::string::npos) end = host->size();
        if (end > at) spelled.push_back(host->substr(at, end - at));
        at = end + 1;
    }
    // With a different number of pieces the levels would no longer correspond to the DOS path, so
    // the host's spelling is then dropped.
    if (spelled.size() == m_dirs.size()) m_dirs = std::move(spelled);
}

std::string FileDialog::shownDir() const {
    std::string out = std::string(1, static_cast<char>('a' + m_drive)) + ":\\";
    for (std::size_t i = 0; i < m_dirs.size(); ++i)
        out += (i ? "\\" : "") + m_dirs[i];
    return out;
}

// Sets the patterns but leaves the lists to the caller. The edit field changes only if it is empty
// or shows a pattern, so a file name typed there survives a change of type.
void FileDialog::applyPattern(const std::string& pattern) {
    m_patterns = splitPatterns(pattern);
    std::string shown = text(kEdt1);
    if (shown.empty() || hasWildcards(shown)) SetDlgItemText(m_dlg, kEdt1, lower(pattern).c_str());
}

void FileDialog::onOk() {
    std::string typed = text(kEdt1);
    while (!typed.empty() && typed.back() == ' ')
        typed.pop_back();
    typed.erase(0, typed.find_first_not_of(' '));
    if (typed.empty()) return;
    // A host path ("/home/me/notes.txt", "~/notes.txt") names the host's own file.
    if (typed[0] == '/' || typed.rfind("~/", 0) == 0) {
        const char* home = std::getenv("HOME");
        // Without HOME the tilde becomes nothing, so ~/a.txt turns into /a.txt.
        std::string hostPath =
            typed[0] == '~' ? std::string(home ? home : "") + typed.substr(1) : typed;
        typed = hostToDosPath(hostPath, DosCase::AsOnHost);
    }
    std::string name(namePart(typed));
    std::string dir = directoryPart(typed);
    // A pattern filters, in its own directory when it names one.
    if (hasWildcards(name)) {
        // changeTo has already told the user why it failed; the typed text stays for correction.
        if (!dir.empty() && !changeTo(dir)) return;
        applyPattern(name);
        SetDlgItemText(m_dlg, kEdt1, lower(name).c_str());
        // changeTo listed the folder with the old patterns, or was not called at all, so the list
        // is filled again.
        fillLists();
        return;
    }
    // A drive or a directory is gone into, keeping the pattern.
    std::string full = dosPathAsOnHost(typed);
    if (full.empty()) {
        warn(typed + "\nThis filename is not valid.");
        return;
    }
    // A bare drive such as d: means the current directory on that drive, not its root; D gives 4
    // in the count from 1.
    if (typed.size() == 2 && typed[1] == ':') {
        char cwd[260];
        if (_getdcwd(std::toupper(static_cast<unsigned char>(typed[0])) - 'A' + 1, cwd,
                     sizeof cwd)) {
            if (changeTo(cwd)) SetDlgItemText(m_dlg, kEdt1, lower(m_patterns.front()).c_str());
        } else {
            warn(typed + "\nThe drive does not exist or is not mapped.");
        }
        return;
    }
    if (isDirectory(full)) {
        // The first pattern replaces the folder name in the field, ready for the next choice.
        if (changeTo(full)) SetDlgItemText(m_dlg, kEdt1, lower(m_patterns.front()).c_str());
        return;
    }
    // When accept returns false the dialog stays open, except where accept has itself ended it
    // with IDCANCEL.
    if (accept(full)) EndDialog(m_dlg, IDOK);
}

bool FileDialog::ask(const std::string& text, UINT type) {
    return MessageBox(m_dlg, text.c_str(), caption().c_str(), type) == IDYES;
}

// Checks the chosen file against the flags and asks the questions they call for; true
// when the name goes back to the caller.
bool FileDialog::accept(const std::string& chosen) {
    std::string path = chosen;
    std::string name(namePart(path));
    if (name.find('.') == std::string::npos && m_ofn.lpstrDefExt && *m_ofn.lpstrDefExt) {
        // At most three characters of the default extension are used: "text" adds .tex.
        std::string ext(m_ofn.lpstrDefExt, strnlen(m_ofn.lpstrDefExt, 3));
        // An existing file without an extension is taken as typed; otherwise "report" with "txt"
        // becomes report.txt. The checks below then see the completed name.
        if (!exists(path)) {
            path = dosPathAsOnHost(path + "." + ext);
            name = namePart(path);
        }
    }
    const std::string& shown = name;
    if (!isValidHostName(name)) {
        warn(shown + "\nThis filename is not valid.");
        return false;
    }
    const std::string dir = directoryPart(path);
    // Checked whatever flags the caller set.
    if (!isDirectory(dir)) {
        warn(shown + "\nPath does not exist.\nPlease verify the correct path was given.");
        return false;
    }
    const bool there = exists(path);
    // Stands before the create question, so with both flags set a missing file is refused without
    // asking.
    if (!there && (m_ofn.Flags & OFN_FILEMUSTEXIST)) {
        warn(shown + "\nFile not found.\nPlease verify the correct filename was given.");
        return false;
    }
    if (!there && (m_ofn.Flags & OFN_CREATEPROMPT) &&
        !ask(shown + "\nThis file does not exist.\n\nCreate the file?"))
        return false;
    if (there && m_save && (m_ofn.Flags & OFN_OVERWRITEPROMPT) &&
        !ask(shown + "\nThis file already exists.\n\nReplace existing file?",
             MB_YESNO | MB_ICONEXCLAMATION))
        return false;

    // Both buffers must take the answer; a name that does not fit ends the dialog with
    // FNERR_BUFFERTOOSMALL and the size needed in the file buffer's first word.
    if (path.size() + 1 > m_ofn.nMaxFile) {
        warn(shown + "\nThe name is too long for this program.");
        // The needed size is a two-byte WORD, so a one-byte buffer is left alone.
        if (m_ofn.nMaxFile >= 2) {
            WORD need = static_cast<WORD>(path.size() + 1);
            std::memcpy(m_ofn.lpstrFile, &need, sizeof need);
        }
        commDlg().lastError = FNERR_BUFFERTOOSMALL;
        // IDCANCEL makes run return FALSE and restore the directory; run keeps the error set
        // above.
        EndDialog(m_dlg, IDCANCEL);
        return false;
    }
    // Tested before either buffer is written, so a title that does not fit leaves the file buffer
    // unchanged.
    if (m_ofn.lpstrFileTitle && name.size() + 1 > m_ofn.nMaxFileTitle) {
        warn(shown + "\nThe name is too long for this program.");
        commDlg().lastError = FNERR_BUFFERTOOSMALL;
        EndDialog(m_dlg, IDCANCEL);
        return false;
    }
    std::memcpy(m_ofn.lpstrFile, path.c_str(), path.size() + 1);
    if (m_ofn.lpstrFileTitle) std::memcpy(m_ofn.lpstrFileTitle, name.c_str(), name.size() + 1);
    // For C:\docs\a.txt, 13 characters less the 5 of a.txt give offset 8; the dot is at 1 in the
    // name, so the extension starts at 8 + 1 + 1 = 10. Without a dot it points at the terminator.
    m_ofn.nFileOffset = static_cast<UINT>(path.size() - name.size());
    std::size_t dot = name.rfind('.');
    m_ofn.nFileExtension =
        static_cast<UINT>(dot == std::string::npos ? path.size() : m_ofn.nFileOffset + dot + 1);
    // These flags also carry answers, so values from the caller or an earlier call are cleared
    // first.
    m_ofn.Flags &= ~(OFN_READONLY | OFN_EXTENSIONDIFFERENT);
    // init checks the box from OFN_READONLY even when it hides it, so a hidden box must not count.
    if (IsWindowVisible(GetDlgItem(m_dlg, kChx1)) && IsDlgButtonChecked(m_dlg, kChx1))
        m_ofn.Flags |= OFN_READONLY;
    // Compared without regard to case. A name with no extension gives an empty string here and so
    // counts as different.
    if (m_ofn.lpstrDefExt && *m_ofn.lpstrDefExt &&
        lower(path.substr(m_ofn.nFileExtension)) != lower(m_ofn.lpstrDefExt))
        m_ofn.Flags |= OFN_EXTENSIONDIFFERENT;
    int sel = static_cast<int>(SendDlgItemMessage(m_dlg, kCmb1, CB_GETCURSEL, 0, 0));
    // Back to counting from 1; with no filters there is no selection and the caller's index stays.
    if (sel >= 0) m_ofn.nFilterIndex = static_cast<DWORD>(sel + 1);
    return true;
}

namespace {

// Refuses a bad record before a window appears, with a separate error for most causes. The order
// matters: the pointer and size are checked before other fields are read, and the buffer before
// its text is examined.
BOOL runFileDialog(OPENFILENAME* ofn, bool save) {
    commDlg().lastError = 0;
    if (!ofn) return failWith(CDERR_INITIALIZATION, FALSE);
    if (!acceptedSize(ofn->lStructSize, sizeof(OPENFILENAME), kOpenFileNameHistoricalSize))
        return failWith(CDERR_STRUCTSIZE, FALSE);
    if (!ofn->lpstrFile || ofn->nMaxFile == 0) return failWith(FNERR_BUFFERTOOSMALL, FALSE);
    // An owner of 0 is accepted; one that is given must be an existing window.
    if (ofn->hwndOwner && !IsWindow(ofn->hwndOwner)) return failWith(CDERR_DIALOGFAILURE, FALSE);
    if ((ofn->Flags & OFN_ENABLEHOOK) && !ofn->lpfnHook) return failWith(CDERR_NOHOOK, FALSE);
    if (ofn->Flags & (OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE))
        return failWith(CDERR_NOTEMPLATE, FALSE);
    // The initial name must be one a file can have.
    std::string_view initial(ofn->lpstrFile, strnlen(ofn->lpstrFile, ofn->nMaxFile));
    std::string_view name = namePart(initial);
    // An empty name and a pattern pass, since init shows a pattern for either.
    if (!name.empty() && !hasWildcards(name) && !isValidHostName(name))
        return failWith(FNERR_INVALIDFILENAME, FALSE);
    // It can live on the stack because run returns only after the modal dialog has ended.
    FileDialog dialog(*ofn, save);
    return dialog.run();
}

} // namespace

} // namespace w16

// Differs from GetSaveFileName in the save flag alone, which selects the default caption and
// enables the overwrite question.
BOOL GetOpenFileName(OPENFILENAME* ofn) {
    return w16::runFileDialog(ofn, false);
}

BOOL GetSaveFileName(OPENFILENAME* ofn) {
    return w16::runFileDialog(ofn, true);
}
