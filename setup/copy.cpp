/* Installing: the file list, the destination dialog, and the copying box with its
 * progress bar and abort question. */
#include "setup.h"

#include <cstdio>
#include <cstring>

namespace setup {

const char* const aszSetupFiles[] = {"VANT.EXE",    "VANT.HLP",   "VANT.DTA",   "VANTFEES.DTA",
                                     "VANTHLP.ICO", "VANTRM.ICO", "README.DOC", "ZEPHED.EXE",
                                     "ZEPHED.HLP",  "ZEPHTB.DLL", "SETUP.EXE"};
const int nSetupFiles = sizeof aszSetupFiles / sizeof aszSetupFiles[0];
static_assert(sizeof aszSetupFiles / sizeof aszSetupFiles[0] == SETUP_FILES);

namespace {

/* Builds szDestDir from the entry, making each directory of the path on the way. */
void BuildDestDir(const char* entry) {
    SetupState& s = St();
    s.szDestDir[0] = '\0';
    const char* p = entry;
    for (;;) {
        while (*p == '\\')
            ++p;
        if (!*p) break;
        const char* end = std::strchr(p, '\\');
        size_t n = end ? static_cast<size_t>(end - p) : std::strlen(p);
        size_t len = std::strlen(s.szDestDir);
        if (len + n + 1 > sizeof s.szDestDir) break; /* cannot happen for a 124-character entry */
        std::memcpy(s.szDestDir + len, p, n);
        s.szDestDir[len + n] = '\0';
        _mkdir(s.szDestDir); /* an existing directory or a drive name fails; that is fine */
        p += n;
        const char* next = p;
        while (*next == '\\')
            ++next;
        if (*next) AddBackslash(s.szDestDir, sizeof s.szDestDir);
    }
}

/* The path, as long as the commands, the record and the removal paths built from it fit
 * their buffers: a longer one is refused, so nothing ever works on a shortened path. */
BOOL DestFits(const char* entry) {
    char probe[DESTENTRY_LIMIT + 2];
    size_t n = 0;
    for (const char* p = entry; *p && n + 1 < sizeof probe; ++p) {
        if (*p == '\\' && (n == 0 || probe[n - 1] == '\\')) continue;
        probe[n++] = *p;
    }
    while (n > 0 && probe[n - 1] == '\\')
        --n;
    probe[n] = '\0';
    return FitsGroupCommands(probe);
}

/* The rule a destination breaks, or nullptr: it must be a whole path with its drive, as
 * "C:\QVN", hold no blank (a DOS name cannot, and Program Manager's commands would cut the
 * path there), and fit the field. */
const char* DestinationProblem(const char* entry) {
    if (std::strlen(entry) > DESTENTRY_LIMIT || !DestFits(entry))
        return "The directory name is too long: Setup takes at most 124 characters.";
    if (std::strchr(entry, ' '))
        return "The directory name may not contain blanks, as a DOS name cannot hold one.";
    BOOL letter = (entry[0] >= 'A' && entry[0] <= 'Z') || (entry[0] >= 'a' && entry[0] <= 'z');
    if (!letter || entry[1] != ':' || entry[2] != '\\')
        return "Please give the whole path of the directory with its drive, such as C:\\QVN.";
    return nullptr;
}

void OnDestinationOk(HWND hDlg) {
    SetupState& s = St();
    char entry[2 * DESTENTRY_LIMIT]; /* more than the field takes, so nothing is cut unseen */
    GetDlgItemText(hDlg, IDC_DESTDIR, entry, sizeof entry);
    if (const char* problem = DestinationProblem(entry)) {
        MessageBox(hDlg, problem, "Velmora Installation", MB_OK | MB_ICONSTOP);
        SetFocus(GetDlgItem(hDlg, IDC_DESTDIR));
        return;
    }
    BuildDestDir(entry);
    if (s.szDestDir[1] == ':') {
        char drive = s.szDestDir[0];
        if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 'a' + 'A');
        _chdrive(drive - 'A' + 1);
    }
    if (s.szDestDir[0] == '\0' || _chdir(s.szDestDir) != 0) {
        SetFocus(GetDlgItem(hDlg, IDC_DESTDIR));
        return;
    }
    EndDialog(hDlg, 1);
}

/* "D\NAME" for file i of the destination. */
void DestPath(char* path, int size, int i) {
    std::snprintf(path, size, "%s", St().szDestDir);
    AddBackslash(path, size);
    std::strncat(path, aszSetupFiles[i], size - std::strlen(path) - 1);
}

/* Copies file i until it is in place or the user gives up on it; FALSE when the user
 * chose to abort the installation. */
BOOL InstallOneFile(HWND hDlg, int i) {
    SetupState& s = St();
    for (;;) {
        int problem = CopyOneFile(i);
        if (problem == 0) {
            s.afCopied[i] = TRUE;
            return TRUE;
        }
        char text[MESSAGE_SIZE];
        std::snprintf(text, sizeof text, "Setup could not install %s: %s", aszSetupFiles[i],
                      CopyProblemText(problem));
        MessageBeep(MB_ICONSTOP);
        int answer =
            MessageBox(hDlg, text, "Velmora Installation", MB_ABORTRETRYIGNORE | MB_ICONSTOP);
        if (answer == IDRETRY) continue;
        ++s.nFailed;
        return answer != IDABORT;
    }
}

void CopyAllFiles(HWND hDlg) {
    SetupState& s = St();
    if (LZStart() < 0) {
        MessageBox(hDlg, "Not enough memory to copy files", "Error", MB_OK | MB_ICONSTOP);
        EndDialog(hDlg, 0); /* nothing copied: setup ends as after an abort */
        return;
    }
    s.hwndCopy = hDlg;
    DrawProgress(s.hwndBar, 0);
    for (int i = 0; i < nSetupFiles; ++i) {
        SetDlgItemText(hDlg, IDC_FILENAME, aszSetupFiles[i]);
        if (s.afInstall[i] && !InstallOneFile(hDlg, i)) s.fCopyGoOn = FALSE;
        DrawProgress(s.hwndBar, (i + 1) * 100 / nSetupFiles);
        PumpMessages();
        if (!s.fCopyGoOn) break;
    }
    s.hwndCopy = 0;
    LZDone();
    EndDialog(hDlg, s.fCopyGoOn);
}

} // namespace

BOOL DESTDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        CenterDialog(hDlg);
        SendDlgItemMessage(hDlg, IDC_DESTDIR, EM_LIMITTEXT, DESTENTRY_LIMIT, 0);
        SetDlgItemText(hDlg, IDC_DESTDIR, "C:\\QVN");
        SetFocus(GetDlgItem(hDlg, IDC_DESTDIR));
        return TRUE;
    case WM_CTLCOLOR:
        return CTLCOLORGRAY(wParam);
    case WM_COMMAND:
        if (wParam == IDOK) {
            OnDestinationOk(hDlg);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            EndDialog(hDlg, 0);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

BOOL COPYDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
    SetupState& s = St();
    switch (msg) {
    case WM_INITDIALOG:
        CenterDialog(hDlg);
        s.fCopyStarted = FALSE;
        s.hwndBar = GetDlgItem(hDlg, IDC_BAR);
        return TRUE;
    case WM_PAINT:
        if (!s.fCopyStarted) {
            s.fCopyStarted = TRUE;
            s.fCopyGoOn = TRUE;
            PostMessage(hDlg, WM_STARTCOPY, 0, 0);
        }
        return FALSE;
    case WM_CTLCOLOR:
        return CTLCOLORGRAY(wParam);
    case WM_COMMAND:
        if (s.hwndCopy == hDlg) /* only while copying; the question nests in the copy loop */
            s.fCopyGoOn = DialogBox(s.hInst, MAKEINTRESOURCE(IDD_ABORT), hDlg, &ABORTDLGPROC) == 0;
        return TRUE;
    case WM_STARTCOPY:
        /* start once only */
        if (s.fCopyStarted != TRUE) return FALSE;
        s.fCopyStarted = 2; /* running or done */
        CopyAllFiles(hDlg);
        return TRUE;
        return FALSE;
    }
    return FALSE;
}

BOOL ABORTDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        CenterDialog(hDlg);
        return TRUE;
    case WM_CTLCOLOR:
        return CTLCOLORGRAY(wParam);
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(hDlg, wParam == IDOK ? 1 : 0);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

/* Copies file i to a new file beside its destination and, once that is complete, puts it
 * in place of the old one in one step: a program running the old file keeps its image, and
 * an interrupted copy leaves the old file whole. 0, or the COPY_ problem. */
int CopyOneFile(int i) {
    SetupState& s = St();
    if (i < 0 || i >= nSetupFiles) return COPY_NOSOURCE;
    char src[SRCDIR_SIZE + 14], dst[DESTDIR_SIZE + 14], tmp[DESTDIR_SIZE + 14];
    std::snprintf(src, sizeof src, "%s", s.szSrcDir);
    AddBackslash(src, sizeof src);
    std::strncat(src, aszSetupFiles[i], sizeof src - std::strlen(src) - 1);
    DestPath(dst, sizeof dst, i);
    TempPath(tmp, sizeof tmp, s.szDestDir, i);

    unsigned attributes = 0;
    if (_dos_getfileattr(dst, &attributes) == 0 && (attributes & _A_SUBDIR)) return COPY_INTHEWAY;
    OFSTRUCT ofSrc, ofDst;
    HFILE hSrc = LZOpenFile(src, &ofSrc, OF_READ);
    if (hSrc < 0) return COPY_NOSOURCE;
    HFILE hDst = LZOpenFile(tmp, &ofDst, OF_CREATE);
    if (hDst < 0) {
        LZClose(hSrc);
        return COPY_NOTWRITABLE;
    }
    LONG copied = CopyLZFile(hSrc, hDst);
    LZClose(hSrc);
    LZClose(hDst);
    int problem = 0;
    if (copied < 0)
        problem =
            copied == LZERROR_WRITE || copied == LZERROR_BADOUTHANDLE ? COPY_WRITE : COPY_DAMAGED;
    else if (w16_replace(tmp, dst) != 0)
        problem = COPY_REPLACE;
    if (problem) w16_remove(tmp); /* the old file, if any, is untouched */
    return problem;
}

void TempPath(char* path, int size, const char* dir, int i) {
    /* the file's own extension, so that a program's file is made runnable like the program */
    const char* dot = std::strrchr(aszSetupFiles[i], '.');
    std::snprintf(path, size, "%s", dir);
    AddBackslash(path, size);
    size_t len = std::strlen(path);
    std::snprintf(path + len, size - len, "~SETUP%02d%s", i, dot ? dot : "");
}

const char* CopyProblemText(int problem) {
    switch (problem) {
    case COPY_NOSOURCE:
        return "it cannot be read from the disk. Make sure the disk is in its drive.";
    case COPY_NOTWRITABLE:
        return "no file can be made in the destination directory.";
    case COPY_WRITE:
        return "it could not be written whole (is the disk full?).";
    case COPY_DAMAGED:
        return "its copy on the disk is damaged.";
    case COPY_INTHEWAY:
        return "a directory of that name is in the way.";
    default:
        return "the old file could not be replaced.";
    }
}

/* Before anything is written: a file already in the destination that setup did not install
 * there is the user's. It is replaced only when the user says so. FALSE: the user cancelled
 * the installation. */
BOOL ASKABOUTUSERFILES(HWND hwndOwner) {
    SetupState& s = St();
    for (int i = 0; i < nSetupFiles; ++i) {
        char dst[DESTDIR_SIZE + 14];
        DestPath(dst, sizeof dst, i);
        unsigned attributes = 0;
        BOOL present = _dos_getfileattr(dst, &attributes) == 0 && !(attributes & _A_SUBDIR);
        s.afOurs[i] = present && RecordedHere(s.szDestDir, aszSetupFiles[i]);
        s.afInstall[i] = TRUE;
        s.afCopied[i] = FALSE;
        if (!present || s.afOurs[i]) continue;
        char text[MESSAGE_SIZE];
        std::snprintf(text, sizeof text,
                      "%s is already there and was not installed by Setup. Replace it with the "
                      "file of Quorvane?",
                      dst);
        int answer =
            MessageBox(hwndOwner, text, "Velmora Installation", MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL) return FALSE;
        s.afInstall[i] = answer == IDYES;
    }
    return TRUE;
}

/* The progress bar: a window of its own, so that a repaint shows the last percentage
 * instead of wiping it. */
LRESULT BARWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        DrawProgress(hwnd, St().iPercent);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void DrawProgress(HWND hwndBar, int percent) {
    if (!hwndBar) return;
    St().iPercent = percent;
    RECT rc;
    GetClientRect(hwndBar, &rc);
    int x = rc.right * percent / 99;
    char text[8];
    int n = std::snprintf(text, sizeof text, "%d%%", percent);
    HDC hdc = GetDC(hwndBar);
    SetTextAlign(hdc, TA_CENTER);
    RECT done = {0, 0, x, rc.bottom};
    SetTextColor(hdc, RGB(255, 255, 255));
    SetBkColor(hdc, RGB(0, 0, 255));
    ExtTextOut(hdc, rc.right / 2, 5, ETO_CLIPPED | ETO_OPAQUE, &done, text, n, nullptr);
    RECT left = {x, 0, rc.right, rc.bottom};
    SetTextColor(hdc, RGB(0, 0, 225));
    SetBkColor(hdc, RGB(255, 255, 255));
    ExtTextOut(hdc, rc.right / 2, 5, ETO_CLIPPED | ETO_OPAQUE, &left, text, n, nullptr);
    SetTextAlign(hdc, TA_LEFT);
    ReleaseDC(hwndBar, hdc);
}

void PumpMessages() {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) { /* keep the quit for the loop that owns it */
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        HWND box = St().hwndCopy;
        if (box && IsDialogMessage(box, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

} // namespace setup
