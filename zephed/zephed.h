/* ZEPHED: a small plain-text editor with a ZEPHTB tool bar, a status pane with hover tips
 * and a line indicator. One program-wide EditorState; the main window procedure WNDPROC
 * switches on the message; exported routines are in capitals. They live in namespace
 * zephed, where their names (WNDPROC, ABORTPROC) do not meet the platform's type names. */
#pragma once

#include "zephtb.h"

#include <w16/commdlg.h>
#include <w16/controls.h>
#include <w16/dialogs.h>
#include <w16/gdi.h>
#include <w16/kernel.h>
#include <w16/menus.h>
#include <w16/modules.h>
#include <w16/print.h>
#include <w16/styles.h>
#include <w16/user.h>
#include <w16/winhelp.h>

#include "res/resource.h"

#include <cstddef>
#include <string>

typedef struct tagTIPSPAN {
    WORD xLeft; /* exclusive bounds, from the tool bar's left outer edge */
    WORD xRight;
    WORD fSeparator;
} TIPSPAN;

/* The three routines of ZEPHTB the editor imports by ordinal. */
typedef HWND (*CREATETOOLBARPROC)(HWND, DWORD, WORD, int, HINSTANCE, WORD, LPCTBBUTTON, int);
typedef WORD (*GETTBRIGHTPROC)(LPTBBUTTON, int);
typedef HWND (*TBMAKESTATPROC)(HWND, HINSTANCE, WORD, WORD, int);

/* A document file read into the edit control's form: the text (Windows-1252, CR LF
   line breaks), the form the file had, and how many of its characters the text could
   not hold (each shown as '?'). */
typedef struct tagDOCUMENT {
    std::string text;
    BOOL fUtf8;
    BOOL fLfLines;
    int nLost;
} DOCUMENT;

typedef struct tagEDITORSTATE {
    HINSTANCE hInst;
    HWND hwndMain;
    HWND hwndEdit;
    HWND hwndToolbar;
    HWND hwndStatus;
    HFONT hFont;
    char szFileName[FILENAME_SIZE];
    char szFileTitle[FILETITLE_SIZE];
    BOOL fDirty;
    /* the document file's form, kept for saving it back */
    BOOL fUtf8;
    BOOL fLfLines;
    int nLostChars;
    BOOL fMacroMode;
    TBBUTTON buttons[MAX_BUTTONS];
    int nButtons;
    TIPSPAN spans[MAX_BUTTONS];
    short iTipShown;
    short nTipWait;
    short iLineShown;
    DLGPROC hAboutProc;
    /* search (find and replace) */
    UINT uFindMsg;
    HWND hDlgFind;
    WORD iSearchPos;
    short nFinds;
    char szFindWhat[256];
    char szReplaceWith[256];
    FINDREPLACE frFind;
    FINDREPLACE frReplace;
    /* field macros */
    short iMacroChoice;
    /* files and printing */
    OPENFILENAME ofn;
    BOOL fPrintCancel;
    HWND hwndPrintBox;
    /* ZEPHTB's entry points */
    CREATETOOLBARPROC pfnCreateToolbar;
    GETTBRIGHTPROC pfnGetTbRight;
    TBMAKESTATPROC pfnTbMakeStat;
} EditorState;

namespace zephed {

/* The program's state record, made when the program starts. */
EditorState& Ed();

/* zephed.cpp */
LRESULT WNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
void UpdateTitle(HWND hwnd, LPCSTR title);
void FileMessage(HWND hwnd, LPCSTR format, LPCSTR title);
int QuerySave(HWND hwnd, LPCSTR title);

/* command_line.cpp */
char* ReadCommandLine(char* cmdLine, BOOL* pfMacroMode);

/* status.cpp */
void ComputeTipSpans(void);
void TipHitTest(HWND hwnd);
void ShowStatus(HWND hwndActivate, LPCSTR text, BOOL fBeep, BOOL fTipColour);
void ShowLinePos(HWND hwndEdit);
void ShortenPath(char* out, std::size_t size, LPCSTR format, LPCSTR path);

/* files.cpp */
void PrepareFileDialog(HWND hwnd);
LRESULT DoFileCommand(HWND hwnd, WORD id);
BOOL ReadDocument(HWND hwndEdit, LPCSTR path);
BOOL WriteDocument(HWND hwndEdit, LPCSTR path);
void ResetDocumentForm(void);
void WarnLostCharacters(HWND hwnd);

/* recovery.cpp */
void KeepUnsavedText(void);
void OfferRecoveredText(HWND hwnd);

/* document.cpp */
DOCUMENT DecodeDocument(const char* bytes, std::size_t n);
std::string EncodeDocument(const char* text, std::size_t n, BOOL fUtf8, BOOL fLfLines);

/* search.cpp */
LRESULT DoSearchCommand(HWND hwnd, WORD id);
void OnFindReplaceMessage(HWND hwnd, FINDREPLACE* record);
HWND OpenFindBox(HWND owner);
HWND OpenReplaceBox(HWND owner);
int FindInText(const char* text, const char* pattern);
BOOL FindNextMatch(HWND hwndEdit, WORD& position, const FINDREPLACE* record);
BOOL ReplaceNext(HWND hwndEdit, WORD& position, const FINDREPLACE* record);
BOOL FindAgain(HWND hwndEdit, WORD& position);

/* macros.cpp */
void DoMacroCommand(HWND hwnd);
BOOL MACRODLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

/* print.cpp */
BOOL PrintDocument(HINSTANCE hInst, HWND owner, HWND hwndEdit, LPCSTR title);
BOOL PRINTDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL ABORTPROC(HDC hdc, int code);

/* about.cpp */
BOOL ABOUTDLGPROC(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace zephed
