// Printing: the printer escapes, the document calls and the abort procedure.
//
// A printer DC (from PrintDlg with PD_RETURNDC, or CreateDC with a printer's name) draws
// each page at 300 dpi through the ordinary GDI calls, inside a quarter-inch margin
// (GETPRINTINGOFFSET, GetDeviceCaps PHYSICALOFFSETX); NEWFRAME ends the page, ENDDOC
// writes the document as a PDF file, text kept as text, or hands it to a host printer.
#pragma once

#include <w16/gdi.h>

// Escape numbers.
constexpr int NEWFRAME = 1;
constexpr int ABORTDOC = 2;
constexpr int NEXTBAND = 3;
constexpr int QUERYESCSUPPORT = 8;
constexpr int SETABORTPROC = 9;
constexpr int STARTDOC = 10;
constexpr int ENDDOC = 11;
constexpr int GETPHYSPAGESIZE = 12;
constexpr int GETPRINTINGOFFSET = 13;

// Escape and document call failures (all negative).
constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;
constexpr int SP_USERABORT = -3;
constexpr int SP_OUTOFDISK = -4;
constexpr int SP_OUTOFMEMORY = -5;

// Called while pages are produced; returns FALSE to abort the job. code is 0 or an
// SP_ error the device met.
using ABORTPROC = BOOL (*)(HDC hdc, int code);

struct DOCINFO {
    int cbSize;
    LPCSTR lpszDocName;
    LPCSTR lpszOutput; // a file to print to, or NULL for the DC's own destination
};
using LPDOCINFO = DOCINFO*;

// Runs a printer escape. in/out as each escape defines (SETABORTPROC: in is the ABORTPROC;
// GETPHYSPAGESIZE and GETPRINTINGOFFSET: out is a POINT; QUERYESCSUPPORT: in is an int).
// Returns > 0 on success, 0 for an escape the device lacks, an SP_ error (< 0) on failure.
int Escape(HDC hdc, int escape, int inSize, LPCSTR in, void* out);
// Installs the abort procedure of the next job; SP_ERROR for a DC that is not a printer.
int SetAbortProc(HDC hdc, ABORTPROC proc);
// Starts a document; a positive job number, or an SP_ error.
int StartDoc(HDC hdc, const DOCINFO* info);
// Starts a page (pages also start by themselves); > 0, or an SP_ error.
int StartPage(HDC hdc);
// Ends the page (as NEWFRAME); > 0, or an SP_ error.
int EndPage(HDC hdc);
// Ends the document and sends it; > 0, or an SP_ error.
int EndDoc(HDC hdc);
// Drops the document; > 0, or SP_ERROR when no document was started.
int AbortDoc(HDC hdc);
