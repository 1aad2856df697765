// The dialog manager: dialogs from templates, modal and modeless, the dialog keyboard
// interface, and the helpers that reach a dialog's controls by id.
//
// Index
//   1. Types and messages     3. Keyboard interface and navigation
//   2. Making dialogs         4. Controls by id, dialog units
//
// Templates are the compiled DIALOG resources of the resource compiler (or the same bytes
// in memory). Positions and sizes are in dialog units: a quarter of the dialog font's
// average character width across, an eighth of its height down.
#pragma once

#include <w16/controls.h>
#include <w16/menus.h> // IDOK, IDCANCEL ...
#include <w16/types.h>
#include <w16/user.h>

// ============================================================================ 1. Types
// A dialog procedure answers TRUE for a message it handled (for WM_INITDIALOG: TRUE to
// let the dialog manager give the focus to the control wParam names; for WM_CTLCOLOR the
// brush), FALSE to leave it to DefDlgProc.
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B; // HIWORD of a DM_GETDEFID answer that names a button

// Window extra bytes of the dialog class, and the offsets a dialog procedure may use.
constexpr int DLGWINDOWEXTRA = 30;
constexpr int DWL_MSGRESULT = 0; // a handled message's result, for messages that return one
constexpr int DWL_USER = 8;

// WM_ENTERIDLE wParam: a dialog box waits (lParam: the dialog).
constexpr WPARAM MSGF_DIALOGBOX = 0;

// ============================================================================ 2. Making dialogs
// Modal dialogs: the owner is disabled while the dialog runs and enabled again after it.
// The result is what EndDialog was given; -1 when the template or a control cannot be
// made (or the program is told to quit while the dialog runs).
int DialogBox(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent, DLGPROC lpDialogFunc);
int DialogBoxParam(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                   DLGPROC lpDialogFunc, LPARAM dwInitParam);
// The template in a global block (its size bounds the reading).
int DialogBoxIndirect(HINSTANCE hInstance, HGLOBAL hDialogTemplate, HWND hWndParent,
                      DLGPROC lpDialogFunc);
int DialogBoxIndirectParam(HINSTANCE hInstance, HGLOBAL hDialogTemplate, HWND hWndParent,
                           DLGPROC lpDialogFunc, LPARAM dwInitParam);

// Modeless dialogs: the window, shown when the template has WS_VISIBLE; 0 on failure.
HWND CreateDialog(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                  DLGPROC lpDialogFunc);
HWND CreateDialogParam(HINSTANCE hInstance, LPCSTR lpTemplateName, HWND hWndParent,
                       DLGPROC lpDialogFunc, LPARAM dwInitParam);
// The template in memory. The unbounded forms read at most 64 KB; the Sized ones nBytes.
HWND CreateDialogIndirect(HINSTANCE hInstance, const void* lpTemplate, HWND hWndParent,
                          DLGPROC lpDialogFunc);
HWND CreateDialogIndirectParam(HINSTANCE hInstance, const void* lpTemplate, HWND hWndParent,
                               DLGPROC lpDialogFunc, LPARAM dwInitParam);
HWND CreateDialogIndirectSized(HINSTANCE hInstance, const void* lpTemplate, DWORD nBytes,
                               HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam);
int DialogBoxIndirectSized(HINSTANCE hInstance, const void* lpTemplate, DWORD nBytes,
                           HWND hWndParent, DLGPROC lpDialogFunc, LPARAM dwInitParam);

// Ends a modal dialog with nResult once its procedure returns (the dialog is hidden at
// once); FALSE for a window that is not a dialog.
BOOL EndDialog(HWND hDlg, int nResult);
// The default handling of dialog messages, behind the dialog procedure.
LRESULT DefDlgProc(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam);

// ============================================================================ 3. Keyboard
// Handles the message when it is for the dialog or one of its controls: Tab, Shift+Tab,
// arrows within groups, Enter, Escape and mnemonics; other messages of the dialog are
// dispatched. FALSE when the message is not the dialog's (the caller dispatches it).
BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg);
// The next (or previous) control with WS_TABSTOP, visible and enabled, wrapping around;
// hCtl itself when there is no other, 0 for a bad dialog.
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious);
// The next (or previous) control of hCtl's WS_GROUP group, wrapping within the group.
HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious);

// ============================================================================ 4. Controls by id
// GetDlgItem lives in w16/user.h.
void SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpString);
// Copies at most nMaxCount - 1 characters and a zero; returns the count, 0 on failure.
int GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpString, int nMaxCount);
void SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned);
// The control's text as a number (spaces around it allowed, a sign when bSigned); 0 and
// *lpTranslated FALSE when it is not one or does not fit 16 bits.
UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned);
void CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck);
// BST_ state of the button; 0 when there is none.
UINT IsDlgButtonChecked(HWND hDlg, int nIDButton);
// Checks nIDCheckButton and clears the other buttons from nIDFirstButton to nIDLastButton.
void CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton);
// SendMessage to the control with that id; 0 when there is none.
LRESULT SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam);
// Converts dialog units to pixels for that dialog's font; no-op for a bad dialog.
void MapDialogRect(HWND hDlg, LPRECT lpRect);
// The system font's dialog base units: width in the low word, height in the high word.
DWORD GetDialogBaseUnits();
