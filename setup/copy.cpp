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

void OnDestinationOk(HWND hDlg) {
    SetupState& s = St();
    char entry[DESTENTRY_LIMIT + 1];
    GetDlgItemText(hDlg, IDC_DESTDIR, entry, sizeof entry);
    if (!DestFits(entry)) {
        MessageBox(hDlg, "The directory name is too long. Please choose a shorter one.",
                   "Velmora Installation", MB_OK | MB_ICONSTOP);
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
        CopyOneFile(i);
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

void CopyOneFile(int i) {
    SetupState& s = St();
    if (i < 0 || i >= nSetupFiles) return;
    char src[SRCDIR_SIZE + 14], dst[DESTDIR_SIZE + 14];
    std::snprintf(src, sizeof src, "%s", s.szSrcDir);
    AddBackslash(src, sizeof src);
    std::strncat(src, aszSetupFiles[i], sizeof src - std::strlen(src) - 1);
    std::snprintf(dst, sizeof dst, "%s", s.szDestDir);
    AddBackslash(dst, sizeof dst);
    std::strncat(dst, aszSetupFiles[i], sizeof dst - std::strlen(dst) - 1);

    OFSTRUCT ofSrc, ofDst;
    HFILE hSrc = LZOpenFile(src, &ofSrc, OF_READ);
    if (hSrc < 0) return;
    HFILE hDst = LZOpenFile(dst, &ofDst, OF_CREATE);
    if (hDst < 0) {
        LZClose(hSrc);
        return;
    }
    LONG copied = CopyLZFile(hSrc, hDst);
    LZClose(hSrc);
    LZClose(hDst);
    /* A damaged source leaves half a file: drop it, so the file counts as skipped. */
    if (copied < 0) w16_remove(dst);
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
