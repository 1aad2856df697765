// CWinApp: the program's application object: start-up, the message loop with idle
// processing, the profile file and help. One exists per run; AfxGetApp finds it.
#pragma once

#include <fw/cmd_target.h>
#include <fw/string.h>

#include <w16/user.h>

class CWnd;

class CWinApp : public CCmdTarget {
  public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    HINSTANCE m_hInstance = 0;
    HINSTANCE m_hPrevInstance = 0;
    LPCSTR m_lpCmdLine = "";
    int m_nCmdShow = SW_SHOWNORMAL;
    CWnd* m_pMainWnd = nullptr;
    LPCSTR m_pszAppName = "";      // the name given, else the executable's base name
    LPCSTR m_pszExeName = "";      // the executable's base name, no extension
    LPCSTR m_pszHelpFilePath = ""; // the executable's path with ".HLP"
    LPCSTR m_pszProfileName = "";  // the base name with ".INI" (in the Windows directory)
    MSG m_msgCur{};

    // Fills the names above from the module; AfxWinMain calls it before InitInstance.
    void SetModule(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPCSTR lpCmdLine, int nCmdShow);
    // Names another profile file (a plain name lives in the Windows directory).
    void SetProfileName(LPCSTR lpszProfileName);

    virtual BOOL InitApplication() { return TRUE; }
    // Builds the main window; FALSE ends the program.
    virtual BOOL InitInstance() { return TRUE; }
    // The exit code of the program.
    virtual int ExitInstance();
    // The message loop: idle processing whenever the queue is empty, until WM_QUIT.
    virtual int Run();
    // One message: FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    // Accelerators of the main frame first, then the windows from the message's window up.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Idle work: count 0 updates the commands of the main frame and its bars; count 1
    // frees temporary objects. TRUE asks for another call.
    virtual BOOL OnIdle(LONG lCount);
    // FALSE for messages after which no idle processing is due (paint, repeated moves).
    virtual BOOL IsIdleMessage(MSG* pMsg);
    // A message of the system's own modal loops (dialog boxes): the help key goes to the
    // dialog as the main frame's command for it, so a dialog can answer F1. TRUE when handled.
    virtual BOOL ProcessMessageFilter(int code, MSG* lpMsg);

    // Profile of the program; the defaults when the file or key is missing.
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);

    // Dialogs and message boxes get this background and text colour.
    void SetDialogBkColor(COLORREF clrCtlBk = RGB(192, 192, 192),
                          COLORREF clrCtlText = RGB(0, 0, 0));
    HBRUSH GetDialogBkBrush() const { return m_hDlgBkBrush; }
    COLORREF GetDialogTextColor() const { return m_crDlgText; }
    COLORREF GetDialogBkColor() const { return m_crDlgBk; }

    // Opens the help file with a command (HELP_CONTEXT by default); FALSE when it fails
    // or no help engine is there.
    virtual BOOL WinHelp(DWORD dwData, UINT nCmd = 1);
    // TRUE once help was opened in this run (the main window closes it when it goes).
    BOOL HelpWasOpened() const { return m_bHelpOpened; }

    HICON LoadIcon(UINT nIDResource) const;
    HCURSOR LoadStandardCursor(LPCSTR lpszCursorName) const {
        return ::LoadCursor(0, lpszCursorName);
    }

    // Standard commands.
    void OnAppExit();
    void OnHelpIndex();
    void OnHelpUsing();

    DECLARE_MESSAGE_MAP()

  private:
    CString m_strAppName, m_strExeName, m_strHelpPath, m_strProfile;
    HBRUSH m_hDlgBkBrush = 0;
    COLORREF m_crDlgText = RGB(0, 0, 0);
    COLORREF m_crDlgBk = RGB(255, 255, 255);
    CWinApp* m_pPrevApp = nullptr;
    POINT m_ptLastMouse{-1, -1};
    BOOL m_bHelpOpened = FALSE;
};

// The application object of this run, or null.
CWinApp* AfxGetApp();
// The application's main window, or null.
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
// The program entry through the application object: InitApplication, InitInstance, Run.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
