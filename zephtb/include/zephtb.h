/* ZEPHTB: a horizontal tool bar of bitmap push buttons, check buttons and separators.
 *
 * A client creates a bar with CREATETOOLBAR and then talks to it only through the TB_
 * messages below; the bar reports presses, releases and clicks to its owner as WM_COMMAND.
 * Exports by ordinal: WEP 1, TOOLBARWNDPROC 2, LIBMAIN 3, CREATETOOLBAR 7, GETTBRIGHT 8,
 * TBMAKESTAT 9. */
#pragma once

#include <w16/modules.h>
#include <w16/types.h>

#include <cstdint>

/* One item of a bar. Crosses the library boundary in arrays: 6 bytes, no padding. */
#pragma pack(push, 1)
typedef struct tagTBBUTTON {
    std::int16_t iBitmap;   /* button: glyph index; separator: width in pixels */
    std::int16_t idCommand; /* command id sent when the button is clicked */
    BYTE fsState;           /* TBSTATE_ bits */
    BYTE fsStyle;           /* TBSTYLE_ bits */
} TBBUTTON;
#pragma pack(pop)
static_assert(sizeof(TBBUTTON) == 6, "TBBUTTON is six bytes");

typedef TBBUTTON NEAR* PTBBUTTON;
typedef TBBUTTON FAR* LPTBBUTTON;
typedef const TBBUTTON FAR* LPCTBBUTTON;

/* fsState */
#define TBSTATE_CHECKED 0x01
#define TBSTATE_PRESSED 0x02
#define TBSTATE_ENABLED 0x04
#define TBSTATE_HIDDEN 0x08
#define TBSTATE_INDETERMINATE 0x10

/* fsStyle */
#define TBSTYLE_BUTTON 0x00
#define TBSTYLE_SEP 0x01
#define TBSTYLE_CHECK 0x02
#define TBSTYLE_GROUP 0x04

/* Notification codes in HIWORD(lParam) of WM_COMMAND (wParam: the bar's child id). */
#define TBN_BUTTONDOWN 0x0201
#define TBN_BUTTONUP 0x0203

/* Messages. */
#define TB_ENABLEBUTTON 0x0401
#define TB_CHECKBUTTON 0x0402
#define TB_PRESSBUTTON 0x0403
#define TB_HIDEBUTTON 0x0404
#define TB_INDETERMINATE 0x0405
#define TB_ISBUTTONENABLED 0x0409
#define TB_ISBUTTONCHECKED 0x040A
#define TB_ISBUTTONPRESSED 0x040B
#define TB_ISBUTTONHIDDEN 0x040C
#define TB_ISBUTTONINDETERMINATE 0x040D
#define TB_SETSTATE 0x0411
#define TB_GETSTATE 0x0412
#define TB_ADDBITMAP 0x0413
#define TB_ADDBUTTONS 0x0414
#define TB_INSERTBUTTON 0x0415
#define TB_DELETEBUTTON 0x0416
#define TB_GETBUTTON 0x0417
#define TB_BUTTONCOUNT 0x0418
#define TB_COMMANDTOINDEX 0x0419

/* One glyph bitmap of a bar. */
typedef struct tagTBBMINFO {
    int nButtons;    /* 16-pixel glyphs in the bitmap */
    HINSTANCE hInst; /* module holding the bitmap resource; 0: wID is a bitmap handle */
    WORD wID;        /* resource id, or the caller's bitmap handle */
    HBITMAP hbm;     /* the bitmap drawn from; 0 until first needed */
} TBBMINFO;
typedef TBBMINFO NEAR* PTBBMINFO;

/* The exports. */
extern "C" {
int WEP(int nExitFlag);
LRESULT TOOLBARWNDPROC(HWND hWnd, UINT wMsg, WPARAM wParam, LPARAM lParam);
int LIBMAIN(HINSTANCE hInstance, WORD wDataSeg, WORD wHeapSize, LPSTR lpszCmdLine);
HWND CREATETOOLBAR(HWND hwnd, DWORD ws, WORD wID, int nBitmaps, HINSTANCE hBMInst, WORD wBMID,
                   LPCTBBUTTON lpButtons, int iNumButtons);
WORD GETTBRIGHT(LPTBBUTTON tbButton, int iNumButtons);
HWND TBMAKESTAT(HWND hWndTB, HINSTANCE hInstance, WORD STATUSWIN, WORD x, int wid);
}
