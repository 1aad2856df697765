// The common dialogs: Open, Save As, Print and Print Setup, the modeless Find and Replace
// boxes, GetFileTitle and CommDlgExtendedError.
//
// Index
//   1. Open and Save As     3. Find and Replace
//   2. Print                4. Errors
//
// The records keep the platform's field set and order. Their lStructSize must be the
// size of our record (sizeof) or the platform's historical size (72, 52, 36 bytes); any
// other size fails with CDERR_STRUCTSIZE.
#pragma once

#include <w16/types.h>

// ============================================================================ 1. Open, Save As
using LPOFNHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter; // pairs of zero-terminated texts, ended by an empty one
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex; // 1-based; 0 takes the first pair
    LPSTR lpstrFile;    // in: initial name; out: the full path chosen
    DWORD nMaxFile;
    LPSTR lpstrFileTitle; // out: the name without its directory
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    UINT nFileOffset;    // out: offset of the name in lpstrFile
    UINT nFileExtension; // out: offset of the extension in lpstrFile (0: none)
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
using LPOPENFILENAME = OPENFILENAME*;
constexpr DWORD kOpenFileNameHistoricalSize = 72;

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
constexpr DWORD OFN_ENABLETEMPLATEHANDLE = 0x00000080;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_EXTENSIONDIFFERENT = 0x00000400;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_SHAREAWARE = 0x00004000;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000;
constexpr DWORD OFN_NOTESTFILECREATE = 0x00010000;

// Runs the modal Open dialog. TRUE when the user chose a file (lpstrFile, lpstrFileTitle,
// nFileOffset, nFileExtension filled); FALSE on Cancel or error (CommDlgExtendedError
// tells which; 0 for Cancel).
BOOL GetOpenFileName(OPENFILENAME* ofn);
// The same for Save As.
BOOL GetSaveFileName(OPENFILENAME* ofn);
// Copies the file name part of a path into title. 0 on success; the size needed
// (with its zero) when the buffer is too small; -1 for a path that names no file.
short GetFileTitle(LPCSTR file, LPSTR title, WORD size);

// ============================================================================ 2. Print
using LPPRINTHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);
using LPSETUPHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

struct PRINTDLG {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;
    HGLOBAL hDevNames; // out: a DEVNAMES block of the chosen printer (the caller frees it)
    HDC hDC;           // out with PD_RETURNDC / PD_RETURNIC
    DWORD Flags;
    UINT nFromPage;
    UINT nToPage;
    UINT nMinPage;
    UINT nMaxPage;
    UINT nCopies;
    HINSTANCE hInstance;
    LPARAM lCustData;
    LPPRINTHOOKPROC lpfnPrintHook;
    LPSETUPHOOKPROC lpfnSetupHook;
    LPCSTR lpPrintTemplateName;
    LPCSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
};
using LPPRINTDLG = PRINTDLG*;
constexpr DWORD kPrintDlgHistoricalSize = 52;

// The chosen printer: offsets (from the block's start) of driver, device and port names.
struct DEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};

constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_COLLATE = 0x00000010;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_NOWARNING = 0x00000080;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNIC = 0x00000200;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_SHOWHELP = 0x00000800;
constexpr DWORD PD_ENABLEPRINTHOOK = 0x00001000;
constexpr DWORD PD_ENABLESETUPHOOK = 0x00002000;
constexpr DWORD PD_ENABLEPRINTTEMPLATE = 0x00004000;
constexpr DWORD PD_ENABLESETUPTEMPLATE = 0x00008000;
constexpr DWORD PD_ENABLEPRINTTEMPLATEHANDLE = 0x00010000;
constexpr DWORD PD_ENABLESETUPTEMPLATEHANDLE = 0x00020000;
constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;
constexpr DWORD PD_DISABLEPRINTTOFILE = 0x00080000;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;

// Runs the modal Print dialog (Print Setup with PD_PRINTSETUP). TRUE when confirmed:
// Flags, pages, nCopies and hDevNames filled, and hDC with PD_RETURNDC (a printer DC the
// caller deletes). FALSE on Cancel or error (CommDlgExtendedError).
BOOL PrintDlg(PRINTDLG* pd);

// ============================================================================ 3. Find, Replace
using LPFRHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

struct FINDREPLACE {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    DWORD Flags;
    LPSTR lpstrFindWhat;
    LPSTR lpstrReplaceWith;
    UINT wFindWhatLen; // buffer sizes, including the zero
    UINT wReplaceWithLen;
    LPARAM lCustData;
    LPFRHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
};
using LPFINDREPLACE = FINDREPLACE*;
constexpr DWORD kFindReplaceHistoricalSize = 36;

constexpr DWORD FR_DOWN = 0x00000001;
constexpr DWORD FR_WHOLEWORD = 0x00000002;
constexpr DWORD FR_MATCHCASE = 0x00000004;
constexpr DWORD FR_FINDNEXT = 0x00000008;
constexpr DWORD FR_REPLACE = 0x00000010;
constexpr DWORD FR_REPLACEALL = 0x00000020;
constexpr DWORD FR_DIALOGTERM = 0x00000040;
constexpr DWORD FR_SHOWHELP = 0x00000080;
constexpr DWORD FR_ENABLEHOOK = 0x00000100;
constexpr DWORD FR_ENABLETEMPLATE = 0x00000200;
constexpr DWORD FR_NOUPDOWN = 0x00000400;
constexpr DWORD FR_NOMATCHCASE = 0x00000800;
constexpr DWORD FR_NOWHOLEWORD = 0x00001000;
constexpr DWORD FR_ENABLETEMPLATEHANDLE = 0x00002000;
constexpr DWORD FR_HIDEUPDOWN = 0x00004000;
constexpr DWORD FR_HIDEMATCHCASE = 0x00008000;
constexpr DWORD FR_HIDEWHOLEWORD = 0x00010000;

// The name of the message the boxes send their owner (RegisterWindowMessage it);
// lParam points to the FINDREPLACE record, whose Flags name the request.
constexpr const char* FINDMSGSTRING = "commdlg_FindReplace";

// Opens the modeless Find box owned by fr->hwndOwner; the record and its buffers must
// live until the box reports FR_DIALOGTERM. The box's window, or 0 on error.
HWND FindText(FINDREPLACE* fr);
// The same for the Replace box.
HWND ReplaceText(FINDREPLACE* fr);

// ============================================================================ 4. Errors
// The reason the last common dialog call failed; 0 when it succeeded or was cancelled.
DWORD CommDlgExtendedError();

constexpr DWORD CDERR_DIALOGFAILURE = 0xFFFF;
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD CDERR_NOTEMPLATE = 0x0003;
constexpr DWORD CDERR_NOHINSTANCE = 0x0004;
constexpr DWORD CDERR_LOADSTRFAILURE = 0x0005;
constexpr DWORD CDERR_FINDRESFAILURE = 0x0006;
constexpr DWORD CDERR_LOADRESFAILURE = 0x0007;
constexpr DWORD CDERR_LOCKRESFAILURE = 0x0008;
constexpr DWORD CDERR_MEMALLOCFAILURE = 0x0009;
constexpr DWORD CDERR_MEMLOCKFAILURE = 0x000A;
constexpr DWORD CDERR_NOHOOK = 0x000B;
constexpr DWORD CDERR_REGISTERMSGFAIL = 0x000C;
constexpr DWORD PDERR_SETUPFAILURE = 0x1001;
constexpr DWORD PDERR_PARSEFAILURE = 0x1002;
constexpr DWORD PDERR_RETDEFFAILURE = 0x1003;
constexpr DWORD PDERR_LOADDRVFAILURE = 0x1004;
constexpr DWORD PDERR_GETDEVMODEFAIL = 0x1005;
constexpr DWORD PDERR_INITFAILURE = 0x1006;
constexpr DWORD PDERR_NODEVICES = 0x1007;
constexpr DWORD PDERR_NODEFAULTPRN = 0x1008;
constexpr DWORD PDERR_DNDMMISMATCH = 0x1009;
constexpr DWORD PDERR_CREATEICFAILURE = 0x100A;
constexpr DWORD PDERR_PRINTERNOTFOUND = 0x100B;
constexpr DWORD FNERR_SUBCLASSFAILURE = 0x3001;
constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;
constexpr DWORD FRERR_BUFFERLENGTHZERO = 0x4001;
