// CWinApp: start-up, the message loop with idle processing, profile and help.
#include "framework_state.h"

#include <fw/app.h>
#include <fw/frame.h>
#include <fw/gdi_objects.h>
#include <fw/help.h>
#include <fw/ids.h>

#include <w16/dialogs.h>
#include <w16/gdi.h>
#include <w16/hooks.h>
#include <w16/kernel.h>
#include <w16/modules.h>

#include <cstdio>
#include <vector>

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
ON_COMMAND(ID_HELP_INDEX, OnHelpIndex)
ON_COMMAND(ID_HELP_USING, OnHelpUsing)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR lpszAppName) {
    // Set before SetModule runs, because SetModule fills in the executable's base name only while
    // this string is empty.
    if (lpszAppName) m_strAppName = lpszAppName;
    FrameworkState& st = frameworkState();
    // The newest application object becomes the current one and remembers its predecessor, which
    // the destructor puts back.
    m_pPrevApp = st.app;
    st.app = this;
    SetModule(::GetModuleHandle(nullptr), 0, "", SW_SHOWNORMAL);
}

CWinApp::~CWinApp() {
    if (m_hDlgBkBrush) ::DeleteObject(m_hDlgBkBrush);
    FrameworkState& st = frameworkState();
    // Only the current object hands back its place; if another has taken over since, that one
    // stays current.
    if (st.app == this) st.app = m_pPrevApp;
    st.freeTemporaries();
}

void CWinApp::SetModule(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPCSTR lpCmdLine,
                        int nCmdShow) {
    m_hInstance = hInstance;
    m_hPrevInstance = hPrevInstance;
    m_lpCmdLine = lpCmdLine ? lpCmdLine : "";
    m_nCmdShow = nCmdShow;
    char path[260] = "";
    ::GetModuleFileName(hInstance, path, sizeof path);
    CString full(path);
    // Both kinds of separator count. With neither, slash is -1 and Mid(0) takes the whole path as
    // the base name.
    int slash = std::max(full.ReverseFind('\\'), full.ReverseFind('/'));
    CString base = full.Mid(slash + 1);
    int dot = base.ReverseFind('.');
    int fullDot = full.ReverseFind('.');
    m_strExeName = dot >= 0 ? base.Left(dot) : base;
    // The extension is cut only when the last dot comes after the last separator. C:\APP\DEMO.EXE
    // has slash 6 and fullDot 11, giving C:\APP\DEMO.HLP; in C:\APP.1\DEMO the dot at 6 lies
    // before the slash at 8, so the path stays whole and gets .HLP appended.
    m_strHelpPath = (fullDot > slash ? full.Left(fullDot) : full) + ".HLP";
    if (m_strAppName.IsEmpty()) m_strAppName = m_strExeName;
    m_strProfile = m_strExeName + ".INI";
    m_pszAppName = m_strAppName;
    m_pszExeName = m_strExeName;
    m_pszHelpFilePath = m_strHelpPath;
    m_pszProfileName = m_strProfile;
}

void CWinApp::SetProfileName(LPCSTR lpszProfileName) {
    m_strProfile = lpszProfileName;
    // The profile functions pass this pointer to the platform, not the string, so it must be set
    // again whenever the string changes.
    m_pszProfileName = m_strProfile;
}

int CWinApp::ExitInstance() {
    // The exit code is the low 16 bits of the last message's wParam, read as signed: 0xFFFF comes
    // back as -1.
    return static_cast<int>(static_cast<std::int16_t>(m_msgCur.wParam));
}

// ---------------------------------------------------------------------------- the loop
int CWinApp::Run() {
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    for (;;) {
        // Peeking leaves the message queued for PumpMessage. With the OnIdle below, an empty queue
        // gives the calls OnIdle(0) and OnIdle(1); the second returns FALSE, and PumpMessage then
        // waits in GetMessage without using the processor.
        while (bIdle && !::PeekMessage(&m_msgCur, 0, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++)) bIdle = FALSE;
        }
        do {
            if (!PumpMessage()) return ExitInstance();
            // Starting again from 0 makes the next quiet moment run the command updates again,
            // since the message just handled may have changed what they show.
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessage(&m_msgCur, 0, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinApp::PumpMessage() {
    // GetMessage gives 0 for WM_QUIT, which makes Run return through ExitInstance.
    if (!::GetMessage(&m_msgCur, 0, 0, 0)) return FALSE;
    if (!PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

BOOL CWinApp::IsIdleMessage(MSG* pMsg) {
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        // A move to where the pointer already was is no reason to update anything.
        if (pMsg->pt.x == m_ptLastMouse.x && pMsg->pt.y == m_ptLastMouse.y) return FALSE;
        m_ptLastMouse = pMsg->pt;
        return TRUE;
    }
    // Paint and system timer messages do not restart idle work. Otherwise an update that repaints
    // something would cause a paint, and the paint another round of updates.
    return pMsg->message != WM_PAINT && pMsg->message != WM_SYSTIMER;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
    CWnd* main = m_pMainWnd;
    // The main window is asked first, then the target window and its parents upwards. The walk
    // skips the main window so that it does not see a message twice, and looks up permanent
    // objects only, so it creates no temporaries.
    if (main && main->m_hWnd && main->PreTranslateMessage(pMsg)) return TRUE;
    for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
        CWnd* w = CWnd::FromHandlePermanent(h);
        if (w && w != main && w->PreTranslateMessage(pMsg)) return TRUE;
    }
    return FALSE;
}

BOOL CWinApp::OnIdle(LONG lCount) {
    if (lCount <= 0) {
        CWnd* main = m_pMainWnd;
        if (main && main->m_hWnd && ::IsWindowVisible(main->m_hWnd)) {
            main->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
            // The main window got its own message above, as this call reaches only its
            // descendants; the last TRUE limits it to those with permanent objects.
            main->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
        return TRUE;
    }
    // Pointers to temporary wrappers die here, so code must not keep a FromHandle result across
    // idle time.
    if (lCount == 1) frameworkState().freeTemporaries();
    return FALSE;
}

// ---------------------------------------------------------------------------- profile
CString CWinApp::GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault) {
    // Long values are read again into a larger buffer, up to a bound.
    for (int size = 256; size <= 32768; size *= 2) {
        std::vector<char> buf(static_cast<size_t>(size));
        int n = ::GetPrivateProfileString(lpszSection, lpszEntry, lpszDefault ? lpszDefault : "",
                                          buf.data(), size, m_pszProfileName);
        // A cut-off value fills the buffer to within a character or two, so only a clearly shorter
        // result is taken as complete. With size 256, a result of 253 is returned and 254 is read
        // again with 512. At 32768 the text is returned even if cut off.
        if (n < size - 2 || size == 32768) return CString(buf.data(), n);
    }
    return CString();
}

UINT CWinApp::GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault) {
    return ::GetPrivateProfileInt(lpszSection, lpszEntry, nDefault, m_pszProfileName);
}

BOOL CWinApp::WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue) {
    return ::WritePrivateProfileString(lpszSection, lpszEntry, lpszValue, m_pszProfileName);
}

BOOL CWinApp::WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue) {
    char text[16];
    // The longest 32-bit value, -2147483648, needs 11 characters and the terminator.
    std::snprintf(text, sizeof text, "%d", nValue);
    return WriteProfileString(lpszSection, lpszEntry, text);
}

// ---------------------------------------------------------------------------- looks, help
void CWinApp::SetDialogBkColor(COLORREF clrCtlBk, COLORREF clrCtlText) {
    HBRUSH brush = ::CreateSolidBrush(clrCtlBk);
    // The new brush is made before the old one is deleted, so a failure leaves the previous brush
    // and both colours in use.
    if (!brush) return;
    if (m_hDlgBkBrush) ::DeleteObject(m_hDlgBkBrush);
    m_hDlgBkBrush = brush;
    m_crDlgBk = clrCtlBk;
    m_crDlgText = clrCtlText;
}

BOOL CWinApp::WinHelp(DWORD dwData, UINT nCmd) {
    HWND owner = m_pMainWnd ? m_pMainWnd->m_hWnd : 0;
    BOOL ok = fw::CallHelpEngine(owner, m_pszHelpFilePath, nCmd, dwData);
    if (ok && nCmd != HELP_QUIT) m_bHelpOpened = TRUE;
    return ok;
}

HICON CWinApp::LoadIcon(UINT nIDResource) const {
    return fw::LoadIconResource(m_hInstance, MAKEINTRESOURCE(nIDResource));
}

void CWinApp::OnAppExit() {
    // Sending WM_CLOSE instead of destroying the window lets its close handling run, which may
    // keep it open.
    if (m_pMainWnd && m_pMainWnd->m_hWnd) m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::OnHelpIndex() {
    WinHelp(0, HELP_INDEX);
}
void CWinApp::OnHelpUsing() {
    WinHelp(0, HELP_HELPONHELP);
}

// ---------------------------------------------------------------------------- globals
CWinApp* AfxGetApp() {
    FrameworkState& st = frameworkState();
    return st.app;
}

CWnd* AfxGetMainWnd() {
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
    CWinApp* app = AfxGetApp();
    return app && app->m_hInstance ? app->m_hInstance : ::GetModuleHandle(nullptr);
}

BOOL CWinApp::ProcessMessageFilter(int code, MSG* lpMsg) {
    if (code != static_cast<int>(MSGF_DIALOGBOX) || !lpMsg) return FALSE;
    if (lpMsg->message != WM_KEYDOWN || lpMsg->wParam != VK_F1) return FALSE;
    auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    if (!frame || !frame->m_hAccelTable) return FALSE;
    // Only the help key: the frame's other accelerators (Ctrl+C and the like) belong to the
    // dialog's own controls while it is up.
    HWND dlg = lpMsg->hwnd;
    // Climbs from the control with the key to the first window that is not a child.
    // TranslateAccelerator then sends the help command to that dialog, not to the frame that owns
    // the table.
    while (dlg && (::GetWindowLong(dlg, GWL_STYLE) & WS_CHILD))
        dlg = ::GetParent(dlg);
    return dlg && ::TranslateAccelerator(dlg, frame->m_hAccelTable, lpMsg);
}

namespace {

LRESULT msgFilterHook(int code, WPARAM wParam, LPARAM lParam) {
    CWinApp* app = AfxGetApp();
    // TRUE tells the modal loop that the message is used up; anything else goes on to the next
    // hook.
    if (app && app->ProcessMessageFilter(code, reinterpret_cast<MSG*>(lParam))) return TRUE;
    return ::CallNextHookEx(frameworkState().msgFilterHook, code, wParam, lParam);
}

// The framework's filter on the system's modal loops, for the run of the program.
struct MsgFilterHookScope {
    MsgFilterHookScope() {
        frameworkState().msgFilterHook = ::SetWindowsHookEx(WH_MSGFILTER, &msgFilterHook, 0, 0);
    }
    ~MsgFilterHookScope() {
        ::UnhookWindowsHookEx(frameworkState().msgFilterHook);
        frameworkState().msgFilterHook = 0;
    }
};

} // namespace

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    CWinApp* app = AfxGetApp();
    // The application object must exist before this call, since its constructor is what registers
    // it.
    if (!app) return -1;
    MsgFilterHookScope filter;
    // Replaces the provisional values the constructor set with the real start-up arguments.
    app->SetModule(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
    if (!app->InitApplication() || !app->InitInstance()) {
        // A main window may already exist when initialisation fails. This path calls ExitInstance
        // itself because Run, which otherwise does so, is never entered.
        if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd) app->m_pMainWnd->DestroyWindow();
        return app->ExitInstance();
    }
    return app->Run();
}
