/* setup's program: WinMain, the blue background window, the dialog sequence and the
 * dialogs that only ask or tell. */
#include "setup.h"

#include <w16/kernel.h>

#include <cstdio>
#include <cstring>

namespace setup {

namespace {
// Serves twice: as the window's class name and as the DDE service name by which a second running
// copy is noticed.
const char kClass[] = "SETUP";
const char kTitle[] = "Velmora Setup";
const int kBands = 165;
const int kBannerX = 35, kBannerY = 25;

/* The DDE callback of the lock instance: it serves nobody. */
HDDEDATA LockCallback(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, DWORD, DWORD) {
    return 0;
}

/* Takes the name "SETUP" among the programs of this user; FALSE when another copy holds it. */
BOOL TakeSetupLock() {
    SetupState& s = St();
    // DdeInitialize takes a zero here as a request for a new instance; any other value would mean
    // one that exists already.
    s.idInstLock = 0;
    if (DdeInitialize(&s.idInstLock, &LockCallback, APPCLASS_STANDARD, 0) != DMLERR_NO_ERROR) {
        s.idInstLock = 0;
        return TRUE; /* without DDE there is no one to ask; let this copy run */
    }
    HSZ hsz = DdeCreateStringHandle(s.idInstLock, kClass, CP_WINANSI);
    HDDEDATA ok = DdeNameService(s.idInstLock, hsz, 0, DNS_REGISTER);
    UINT err = ok ? DMLERR_NO_ERROR : DdeGetLastError(s.idInstLock);
    DdeFreeStringHandle(s.idInstLock, hsz);
    // A system error says nothing about another copy, so setup goes on then and keeps its DDE
    // instance until ReleaseSetupLock.
    if (!ok && err != DMLERR_SYS_ERROR) { /* served elsewhere: another setup runs */
        DdeUninitialize(s.idInstLock);
        s.idInstLock = 0;
        return FALSE;
    }
    return TRUE;
}

// May be called when no lock is held: a zero idInstLock skips the DDE call, and zeroing it
// afterwards makes a second call harmless.
void ReleaseSetupLock() {
    SetupState& s = St();
    if (s.idInstLock) DdeUninitialize(s.idInstLock);
    s.idInstLock = 0;
}

/* szSrcDir from the program's own path; FALSE when it does not fit. */
BOOL FindSourceDir() {
    SetupState& s = St();
    char path[MODULEPATH_SIZE + 1];
    // The buffer has one byte more than MODULEPATH_SIZE, so a path that is too long gives n =
    // MODULEPATH_SIZE and is refused below instead of passing as a shorter one.
    int n = GetModuleFileName(s.hInst, path, sizeof path);
    if (n <= 0 || n >= MODULEPATH_SIZE) return FALSE; /* over 79 characters: refuse, never cut */
    // Cutting at the last backslash leaves none at the end: "A:\SETUP.EXE" gives "A:".
    // BuildDestDir leaves none either, and the comparison of the two directories in RunSetup
    // relies on that.
    char* slash = std::strrchr(path, '\\');
    if (!slash) return FALSE;
    *slash = '\0';
    std::snprintf(s.szSrcDir, sizeof s.szSrcDir, "%s", path);
    return TRUE;
}

/* szIniPath from the Windows directory; FALSE when it does not fit. */
BOOL FindIniPath() {
    SetupState& s = St();
    UINT n = GetWindowsDirectory(s.szIniPath, sizeof s.szIniPath);
    // When the buffer is too small the call returns the size it needs, so a result that reaches
    // the buffer's size is a failure too.
    if (n == 0 || n >= sizeof s.szIniPath) return FALSE;
    AddBackslash(s.szIniPath, sizeof s.szIniPath);
    size_t len = std::strlen(s.szIniPath);
    // sizeof counts the closing zero: "C:\WINDOWS\" is 11 characters and the name takes 9 bytes,
    // 20 in all. This also catches the case where AddBackslash found no room and left the path as
    // it was.
    if (len + sizeof "VANT.INI" > sizeof s.szIniPath) return FALSE;
    std::strcat(s.szIniPath, "VANT.INI");
    return TRUE;
}

/* Bitmap 101 as a device bitmap for hdc; 0 when the resource is missing or damaged. */
HBITMAP LoadBanner(HDC hdc, int* cx, int* cy) {
    HINSTANCE inst = St().hInst;
    HRSRC info = FindResource(inst, MAKEINTRESOURCE(IDB_BANNER), RT_BITMAP);
    HGLOBAL res = info ? LoadResource(inst, info) : 0;
    const BYTE* dib = res ? static_cast<const BYTE*>(LockResource(res)) : nullptr;
    HBITMAP hbm = 0;
    BITMAPINFOHEADER header;
    DWORD size = info ? SizeofResource(inst, info) : 0;
    if (dib && size >= sizeof header) {
        std::memcpy(&header, dib, sizeof header);
        // Up to 8 bits per pixel a colour table follows the header, and biClrUsed = 0 means a full
        // one. With 4 bits that is 16 entries of 4 bytes, so the pixels start at 40 + 64 = 104.
        // Deeper bitmaps are taken to have no table.
        DWORD colours = header.biBitCount <= 8
                            ? (header.biClrUsed ? header.biClrUsed : 1u << header.biBitCount)
                            : 0;
        if (header.biSize == sizeof header && size >= sizeof header + 4 * colours) {
            hbm = CreateDIBitmap(hdc, &header, CBM_INIT, dib + sizeof header + 4 * colours,
                                 reinterpret_cast<const BITMAPINFO*>(dib), DIB_RGB_COLORS);
            *cx = header.biWidth;
            *cy = header.biHeight < 0 ? -header.biHeight : header.biHeight;
        }
    }
    // CBM_INIT has already copied the pixels into the bitmap, so the resource can go. The caller
    // owns the bitmap and must delete it.
    if (res) FreeResource(res);
    return hbm;
}

void PaintBackground(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    rc.right += 1;
    rc.bottom += 1;
    // Rounded up, so that the bands together always reach the bottom: for a height of 481, 481 /
    // 165 + 1 = 3, and 165 bands of 3 cover 495.
    int band = rc.bottom / kBands + 1;
    for (int i = 0; i < kBands; ++i) {
        RECT r = {0, i * band, rc.right, (i + 1) * band};
        // The blue starts at 160 in the top band and falls by one with each band, reaching 0 at i
        // = 160.
        HBRUSH hbr = CreateSolidBrush(RGB(0, 0, (160 - i) & 0xFF));
        FillRect(hdc, &r, hbr);
        DeleteObject(hbr);
    }
    int cx = 0, cy = 0;
    HBITMAP hbm = LoadBanner(hdc, &cx, &cy);
    if (hbm) {
        HDC hdcMem = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(hdcMem, hbm);
        // The two steps together give the banner's own colours whatever lies below, as (D | S) & S
        // = S: over 0x50 a source of 0x0F gives 0x5F, then 0x0F.
        BitBlt(hdc, kBannerX, kBannerY, cx, cy, hdcMem, 0, 0, SRCPAINT);
        BitBlt(hdc, kBannerX, kBannerY, cx, cy, hdcMem, 0, 0, SRCAND);
        // The bitmap must be out of the memory DC before it can be deleted, hence this order.
        SelectObject(hdcMem, old);
        DeleteDC(hdcMem);
        DeleteObject(hbm);
    }
    EndPaint(hwnd, &ps);
    // The dialogs start only once the background has been drawn. The message is posted, not sent,
    // so that the modal dialogs do not run inside this paint, and the flag keeps later repaints
    // from starting setup again.
    if (St().fFirstPaint) {
        PostMessage(hwnd, WM_STARTSETUP, 0, 0);
        St().fFirstPaint = FALSE;
    }
}

// Modal: returns the value the dialog procedure gave EndDialog, or a negative one when the dialog
// could not be made.
int RunDialog(int id, DLGPROC proc) {
    return DialogBox(St().hInst, MAKEINTRESOURCE(id), St().hwndSetup, proc);
}
} // namespace

// Windows calls the window and dialog procedures without a pointer to this state, so they fetch it
// here. WinMain clears it before its first use.
SetupState& St() {
    return w16_instance_record<SetupState>();
}

// Leaves the path unchanged, without telling the caller, when the backslash and the closing zero
// do not fit: with size 8, a length of 6 still works and 7 does not. An empty path becomes "\".
void AddBackslash(char* path, int size) {
    size_t len = std::strlen(path);
    if (len > 0 && path[len - 1] == '\\') return;
    if (static_cast<int>(len) + 2 > size) return;
    path[len] = '\\';
    path[len + 1] = '\0';
}

void UpperCase(char* text) {
    for (; *text; ++text)
        if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
}

LRESULT SETUPWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        St().fFirstPaint = TRUE;
        // Stored while CreateWindow is still running. WinMain tests this field, not CreateWindow's
        // result, to learn whether the window was made.
        St().hwndSetup = hwnd;
        return 0;
    case WM_PAINT:
        PaintBackground(hwnd);
        return 0;
    case WM_STARTSETUP:
        RunSetup();
        return 0;
    // RunSetup's WM_CLOSE gets here through DefWindowProc, which destroys the window; the quit
    // then ends WinMain's loop.
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

void RunSetup() {
    SetupState& s = St();
    for (;;) {
        // Set anew on each round, so that a welcome dialog that cannot be made ends setup instead
        // of repeating an earlier choice.
        s.iSetupChoice = CHOICE_EXIT;
        RunDialog(IDD_WELCOME, &WELCOMEDLGPROC);
        if (s.iSetupChoice == CHOICE_EXIT) {
            PostQuitMessage(0);
            return;
        }
        if (s.iSetupChoice == CHOICE_UNINSTALL) {
            // The files go first, as the directory can only be removed when empty. FALSE covers a
            // missing record as well as a directory that IsRemovableDir refuses.
            if (RemoveInstalledFiles()) {
                RemoveInstallDir();
                if (!s.fGroupFailed)
                    RunDialog(IDD_UNINSTALLED, &DONEDLGPROC);
                else
                    MessageBox(s.hwndSetup,
                               "Quorvane is not completely removed: its program group is still "
                               "there. Run Uninstall again when Program Manager answers.",
                               "Velmora Installation", MB_OK | MB_ICONSTOP);
            } else {
                RunDialog(IDD_CANNOTUNINSTALL, &DONEDLGPROC);
            }
            PostMessage(s.hwndSetup, WM_CLOSE, 0, 0);
            return;
        }
        int r = RunDialog(IDD_DESTINATION, &DESTDLGPROC);
        // 1 means the destination exists and is the current directory. 0 is Cancel, which leads
        // back to the welcome dialog.
        if (r == 1) break;
        if (r < 0) { /* the dialog could not be made or the program is ending */
            PostQuitMessage(0);
            return;
        }
    }
    // strcmp heeds case, so both paths are raised first: setup started from C:\QVN with "c:\qvn"
    // typed as destination must count as the same directory, where nothing is to be copied.
    UpperCase(s.szSrcDir);
    UpperCase(s.szDestDir);
    s.nFailed = 0;
    BOOL copying = std::strcmp(s.szSrcDir, s.szDestDir) != 0;
    // Besides asking, this call fills afOurs and afInstall and clears afCopied, on which the
    // record and the copy loop depend. Cancelling here leaves the old record and files as they
    // were.
    if (copying && !ASKABOUTUSERFILES(s.hwndSetup)) {
        PostQuitMessage(0);
        return;
    }
    if (!copying) /* the disk itself: what is there under the listed names is the suite */
        for (int i = 0; i < nSetupFiles; ++i) {
            char path[DESTDIR_SIZE + 14];
            std::snprintf(path, sizeof path, "%s\\%s", s.szDestDir, aszSetupFiles[i]);
            unsigned attributes = 0;
            s.afInstall[i] = _dos_getfileattr(path, &attributes) == 0;
            s.afCopied[i] = FALSE;
        }
    /* The record comes first, so that even an interrupted copy can be uninstalled. */
    WriteInstallRecord();
    if (copying) {
        // COPYDLGPROC ends with fCopyGoOn, so an abort gives 0 and a dialog that could not be made
        // a negative value; both count as unfinished.
        BOOL finished = RunDialog(IDD_COPYING, &COPYDLGPROC) == 1;
        for (int i = 0; i < nSetupFiles; ++i) /* now only what is really ours */
            s.afInstall[i] = s.afCopied[i] || s.afOurs[i];
        // Written even after an abort. A file that was copied, or was setup's before, stays
        // listed; one the user kept, or a new one that failed, drops out, and Uninstall will leave
        // it alone.
        WriteInstallRecord();
        if (!finished) {
            PostQuitMessage(0);
            return;
        }
    }
    // Reached also when the user chose to ignore failed files; nFailed then selects the message
    // below.
    s.fGroupFailed = !CreateProgramGroup();
    if (s.nFailed == 0 && !s.fGroupFailed) {
        RunDialog(IDD_COMPLETE, &DONEDLGPROC);
    } else {
        char text[MESSAGE_SIZE];
        std::snprintf(text, sizeof text,
                      "Quorvane is not completely installed:%s%s Setup's Uninstall removes what "
                      "was installed.",
                      s.nFailed ? " some of its files are missing." : "",
                      s.fGroupFailed ? " its program group was not created." : "");
        MessageBox(s.hwndSetup, text, "Velmora Installation", MB_OK | MB_ICONSTOP);
    }
    PostMessage(s.hwndSetup, WM_CLOSE, 0, 0);
}

void CenterDialog(HWND hDlg) {
    RECT client, box;
    GetClientRect(St().hwndSetup, &client);
    // GetClientRect's left and top are 0, so half of right and bottom is the centre. With a 640 by
    // 480 client area at the screen's corner, a 300 by 200 dialog goes to 320 - 150 = 170, 240 -
    // 100 = 140.
    POINT centre = {client.right / 2, client.bottom / 2};
    ClientToScreen(St().hwndSetup, &centre);
    GetWindowRect(hDlg, &box);
    int cx = box.right - box.left, cy = box.bottom - box.top;
    SetWindowPos(hDlg, 0, centre.x - cx / 2, centre.y - cy / 2, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
}

// For WM_CTLCOLOR the dialog procedure's result is itself the background brush, so the handle is
// returned as a BOOL. The text background is the same grey, or the text would stand in boxes. The
// brush is shared by the dialogs and must not be deleted by them.
BOOL CTLCOLORGRAY(WPARAM wParam) {
    HDC hdc = static_cast<HDC>(wParam);
    SetTextColor(hdc, RGB(0, 0, 0));
    SetBkColor(hdc, RGB(192, 192, 192));
    return static_cast<BOOL>(St().hbrGray);
}

BOOL WELCOMEDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        CenterDialog(hDlg);
        St().iSetupChoice = CHOICE_INSTALL;
        CheckDlgButton(hDlg, IDC_INSTALL, 1);
        SetFocus(GetDlgItem(hDlg, IDC_INSTALL));
        // FALSE tells Windows that the focus has been set here and must not be moved to the first
        // control.
        return FALSE;
    case WM_CTLCOLOR:
        return CTLCOLORGRAY(wParam);
    case WM_COMMAND:
        if (wParam == IDOK) {
            // The answer travels in iSetupChoice; RunSetup does not look at the dialog's result.
            St().iSetupChoice =
                IsDlgButtonChecked(hDlg, IDC_UNINSTALL) ? CHOICE_UNINSTALL : CHOICE_INSTALL;
            EndDialog(hDlg, 1);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            St().iSetupChoice = CHOICE_EXIT;
            EndDialog(hDlg, 0);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

BOOL DONEDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        CenterDialog(hDlg);
        SetFocus(GetDlgItem(hDlg, IDOK));
        return FALSE;
    case WM_CTLCOLOR:
        return CTLCOLORGRAY(wParam);
    case WM_COMMAND:
        // Any command closes the box, and RunSetup ignores the value.
        EndDialog(hDlg, wParam == IDOK ? 1 : 0);
        return TRUE;
    }
    return FALSE;
}

} // namespace setup

using namespace setup;

int PASCAL WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR, int) {
    if (hPrevInstance) return 0;
    SetupState& s = St();
    // Must come before hInst and the lock are stored, as it would wipe them.
    std::memset(&s, 0, sizeof s);
    s.hInst = hInstance;
    // From here on each way out has to call ReleaseSetupLock.
    if (!TakeSetupLock()) return 0;

    WNDCLASS wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &SETUPWNDPROC;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIcon(hInstance, "SETUP");
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = "SETUP";
    if (!RegisterClass(&wc)) {
        ReleaseSetupLock();
        return 0;
    }
    WNDCLASS bar = {};
    bar.lpfnWndProc = &BARWNDPROC;
    bar.hInstance = hInstance;
    bar.hCursor = wc.hCursor;
    bar.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    bar.lpszClassName = "SetupBar";
    if (!RegisterClass(&bar)) {
        ReleaseSetupLock();
        return 0;
    }
    if (!FindSourceDir() || !FindIniPath()) {
        MessageBox(0, "Setup cannot run from a directory with so long a name.", "Error",
                   MB_OK | MB_ICONSTOP);
        ReleaseSetupLock();
        return 0;
    }
    CreateWindow("SETUP", kTitle, WS_POPUP, 0, 0, GetSystemMetrics(SM_CXFRAME),
                 GetSystemMetrics(SM_CYFRAME), 0, 0, hInstance, nullptr);
    if (!s.hwndSetup) {
        ReleaseSetupLock();
        return 0;
    }
    ShowWindow(s.hwndSetup, SW_SHOWMAXIMIZED);
    // Made in time for the first dialog: WM_STARTSETUP is only posted, so it waits for the loop
    // below.
    s.hbrGray = CreateSolidBrush(RGB(192, 192, 192));
    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // The dialogs run inside this loop's dispatching, so none can still be using the brush.
    DeleteObject(s.hbrGray);
    s.hbrGray = 0;
    ReleaseSetupLock();
    return static_cast<int>(msg.wParam);
}
