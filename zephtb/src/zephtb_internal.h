// Inside the tool bar library: the per-bar state, the library-wide record, and the routines
// the window procedure and the painting share.
#pragma once

#include "local_heap.h"
#include "zephtb.h"

#include <w16/gdi.h>
#include <w16/user.h>

#include <cstddef>

// Layout of a bar, in pixels.
#define TB_LEFTMARGIN 8
#define TB_BUTTONWIDTH 24
#define TB_BUTTONHEIGHT 22
#define TB_BUTTONPITCH 23 /* neighbouring buttons share their frame column */
#define TB_BANDTOP 2
#define TB_BARHEIGHT 27
#define TB_SEPDEFAULT 8
#define TB_GLYPHWIDTH 16
#define TB_GLYPHHEIGHT 15

// The state of one bar, kept in the library's local heap; the items follow inline.
typedef struct tagTBHDR {
    int nSysColorChanges; // declared, never used
    HWND hdlgCust;        // declared, never used
    // The item under mouse capture, by index (an index survives the block moving);
    // -1 when none. Inserting or deleting items cancels the capture.
    int iCaptureButton;
    HWND hwndCommand; // receives every WM_COMMAND of the bar
    int nBitmaps;
    WORD hBitmaps; // heap block of nBitmaps TBBMINFO entries, 0 when none
    int iNumButtons;
    TBBUTTON Buttons[1]; // iNumButtons records; reach them through TbButtons()
} TBHDR;
typedef TBHDR NEAR* PTBHDR;

inline constexpr std::size_t kTbHdrBytes = offsetof(TBHDR, Buttons);

inline PTBBUTTON TbButtons(PTBHDR pTBHdr) {
    return reinterpret_cast<PTBBUTTON>(reinterpret_cast<BYTE*>(pTBHdr) + kTbHdrBytes);
}

// One entry of the colour map applied to glyph bitmaps.
typedef struct tagCOLORMAP {
    DWORD bgrfrom; // colour-table order: blue, green, red, 0 from the low byte up
    DWORD bgrto;
    DWORD sysColor;
} COLORMAP;

// Everything the library shares among its bars: one record per program.
struct ZephtbLibrary {
    HINSTANCE hInst = 0;
    LocalHeap heap;

    HDC hdcGlyphs = 0;
    HDC hdcMono = 0;
    HBITMAP hbmMono = 0;
    HBITMAP hbmDefault = 0;
    int iInitCount = 0;
    HBRUSH hbrDither = 0;
    int iDitherCount = 0;
    int nSelectedBM = -1;

    COLORREF rgbFace = 0, rgbShadow = 0, rgbHilight = 0, rgbFrame = 0;
    COLORREF rgbSaveFace = 0xFFFFFFFF, rgbSaveShadow = 0xFFFFFFFF, rgbSaveHilight = 0xFFFFFFFF,
             rgbSaveFrame = 0xFFFFFFFF;

    COLORMAP ColorMap[6] = {
        {0x000000, 0, COLOR_BTNTEXT},   {0x808080, 0, COLOR_BTNSHADOW},
        {0xC0C0C0, 0, COLOR_BTNFACE},   {0xFFFFFF, 0, COLOR_BTNHIGHLIGHT},
        {0x0000FF, 0, COLOR_HIGHLIGHT}, {0xFF00FF, 0, COLOR_WINDOW},
    };
};

// The library's record for the running program.
ZephtbLibrary& TbLibrary();

// The class name of the bars.
inline constexpr const char* szToolbarClass = "ZEPHTB";

// ---- model (zephtb_model.cpp): no window needed -------------------------------------------
int POSITIONFROMID(PTBHDR pTBHdr, int id);
int TBHITTEST(PTBHDR pTBHdr, int xPos, int yPos);
BOOL GetItemRect(PTBHDR pTBHdr, UINT uButton, LPRECT lpRect);
int AddBitmap(PTBHDR pTBHdr, int nButtons, HINSTANCE hBMInst, WORD wBMID);
// The horizontal room an item takes in the layout walk (0 for a hidden item).
int ItemAdvance(const TBBUTTON& button);
bool IsSeparator(const TBBUTTON& button);
// Bars' state blocks in the heap.
PTBHDR LockBar(HWND hWnd);
PTBBMINFO LockBitmaps(PTBHDR pTBHdr);

// ---- window side (zephtb_wndproc.cpp) -----------------------------------------------------
void InvalidateButton(HWND hwnd, PTBHDR pTBHdr, PTBBUTTON pButtonToPaint);
BOOL InsertButtons(HWND hWnd, PTBHDR pTBHdr, UINT uWhere, UINT uButtons, LPCTBBUTTON lpButtons);
BOOL DeleteButton(HWND hWnd, PTBHDR pTBHdr, UINT uIndex);
void MAKEGROUPCONSISTANT(HWND hWnd, PTBHDR pTBHdr, int idCommand);

// ---- painting (zephtb_paint.cpp) ----------------------------------------------------------
void TOOLBARPAINT(HWND hWnd, PTBHDR pTBHdr);
void DRAWBUTTON(HDC hdc, int x, int y, int dx, int dy, PTBHDR pTBHdr, PTBBUTTON ptButton);
void DRAWBLANKBUTTON(HDC hdc, int x, int y, int dx, int dy, WORD state);
void PATB(HDC hdc, int x, int y, int dx, int dy, COLORREF rgb);
void CREATEMASK(PTBHDR pTBHdr, PTBBUTTON pTBButton, int xoffset, int yoffset, int dx, int dy);
HGDIOBJ SELECTBM(HDC hDC, PTBHDR pTBHdr, int nButton);
void GETSYSCOLORS(PTBHDR pTBHdr);
HBITMAP CREATEMAPPEDBITMAP(HINSTANCE hInstance, int idBitmap);
HBITMAP CREATEDITHERBITMAP();
BOOL CREATEDITHERBRUSH(BOOL bIgnoreCount);
BOOL FREEDITHERBRUSH();
BOOL INITGLOBALOBJECTS();
void FREEGLOBALOBJECTS();
