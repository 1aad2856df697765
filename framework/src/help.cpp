// The framework's one door to the help engine. Built without the platform's help engine
// (w16/winhelp.h), opening help does nothing and reports failure.
#include <fw/help.h>

BOOL fw::CallHelpEngine(HWND hWnd, LPCSTR lpszHelpFile, UINT nCmd, DWORD dwData) {
#ifdef FW_HAVE_HELP_ENGINE
    return ::WinHelp(hWnd, lpszHelpFile, nCmd, dwData);
#else
    (void)hWnd, (void)lpszHelpFile, (void)nCmd, (void)dwData;
    return FALSE;
#endif
}
