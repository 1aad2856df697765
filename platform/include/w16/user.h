// USER: windows, classes, messages, input, painting, timers, cursor, caret, clipboard.
//
// Index
//   1. Types and records            5. Input: mouse, keyboard, focus, activation
//   2. Messages and their codes     6. Painting
//   3. Classes                      7. Timers, cursor, caret, clipboard, metrics, beep
//   4. Windows                      8. Platform extensions
//
// Every call acts on the platform instance in use. Handles that are zero, stale or of the
// wrong kind make the call fail with the documented result; no call crashes on them.
#pragma once

#include <w16/menus.h>
#include <w16/styles.h>
#include <w16/types.h>
#include <w16/vkeys.h>

#include <cstdint>

// ============================================================================ 1. Types
#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef WINAPI
#define WINAPI
#endif

using LONG_PTR = std::int64_t; // window and class longs: wide enough for a procedure
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT, DWORD);
using FARPROC = void (*)();

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};
using LPWNDCLASS = WNDCLASS*;

struct CREATESTRUCT {
    void* lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
using LPCREATESTRUCT = CREATESTRUCT*;

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
using LPMSG = MSG*;

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};
using LPWINDOWPOS = WINDOWPOS*;

struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

struct NCCALCSIZE_PARAMS {
    RECT rgrc[3];
    WINDOWPOS* lppos;
};

// ============================================================================ 2. Messages
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUERYENDSESSION = 0x0011;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_QUERYOPEN = 0x0013;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
constexpr UINT WM_ENDSESSION = 0x0016;
// lParam of WM_QUERYENDSESSION and WM_ENDSESSION: the session ends whatever the answer,
// and nobody can see a question now (the display went away); save without asking.
constexpr LPARAM ENDSESSION_CRITICAL = 0x40000000;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_CTLCOLOR = 0x0019;
constexpr UINT WM_WININICHANGE = 0x001A;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_FONTCHANGE = 0x001D;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEACTIVATE = 0x0021;
constexpr UINT WM_CHILDACTIVATE = 0x0022;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_PAINTICON = 0x0026;
constexpr UINT WM_ICONERASEBKGND = 0x0027;
constexpr UINT WM_NEXTDLGCTL = 0x0028;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;
constexpr UINT WM_DELETEITEM = 0x002D;
constexpr UINT WM_VKEYTOITEM = 0x002E;
constexpr UINT WM_CHARTOITEM = 0x002F;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_QUERYDRAGICON = 0x0037;
constexpr UINT WM_COMPAREITEM = 0x0039;
constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_NCCALCSIZE = 0x0083;
constexpr UINT WM_NCHITTEST = 0x0084;
constexpr UINT WM_NCPAINT = 0x0085;
constexpr UINT WM_NCACTIVATE = 0x0086;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
constexpr UINT WM_NCLBUTTONUP = 0x00A2;
constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
constexpr UINT WM_NCRBUTTONUP = 0x00A5;
constexpr UINT WM_NCRBUTTONDBLCLK = 0x00A6;
constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
constexpr UINT WM_NCMBUTTONUP = 0x00A8;
constexpr UINT WM_NCMBUTTONDBLCLK = 0x00A9;
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_DEADCHAR = 0x0103;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_SYSDEADCHAR = 0x0107;
constexpr UINT WM_KEYLAST = 0x0108;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_SYSTIMER = 0x0118;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_MENUCHAR = 0x0120;
constexpr UINT WM_ENTERIDLE = 0x0121;
constexpr UINT WM_MOUSEFIRST = 0x0200;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSELAST = 0x0209;
constexpr UINT WM_PARENTNOTIFY = 0x0210;
constexpr UINT WM_ENTERMENULOOP = 0x0211;
constexpr UINT WM_EXITMENULOOP = 0x0212;
constexpr UINT WM_MDICREATE = 0x0220;
constexpr UINT WM_CUT = 0x0300;
constexpr UINT WM_COPY = 0x0301;
constexpr UINT WM_PASTE = 0x0302;
constexpr UINT WM_CLEAR = 0x0303;
constexpr UINT WM_UNDO = 0x0304;
constexpr UINT WM_RENDERFORMAT = 0x0305;
constexpr UINT WM_RENDERALLFORMATS = 0x0306;
constexpr UINT WM_DESTROYCLIPBOARD = 0x0307;
constexpr UINT WM_DRAWCLIPBOARD = 0x0308;
constexpr UINT WM_QUERYNEWPALETTE = 0x030F;
constexpr UINT WM_PALETTECHANGED = 0x0311;
constexpr UINT WM_USER = 0x0400;

// WM_ACTIVATE wParam
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM WA_CLICKACTIVE = 2;

// WM_SIZE wParam
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;
constexpr WPARAM SIZE_MAXSHOW = 3;
constexpr WPARAM SIZE_MAXHIDE = 4;

// WM_SHOWWINDOW lParam
constexpr LPARAM SW_PARENTCLOSING = 1;
constexpr LPARAM SW_OTHERZOOM = 2;
constexpr LPARAM SW_PARENTOPENING = 3;
constexpr LPARAM SW_OTHERUNZOOM = 4;

// WM_MOUSEACTIVATE results
constexpr LRESULT MA_ACTIVATE = 1;
constexpr LRESULT MA_ACTIVATEANDEAT = 2;
constexpr LRESULT MA_NOACTIVATE = 3;
constexpr LRESULT MA_NOACTIVATEANDEAT = 4;

// Mouse key flags (wParam of client mouse messages)
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// WM_NCHITTEST results
constexpr LRESULT HTERROR = -2;
constexpr LRESULT HTTRANSPARENT = -1;
constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;
constexpr LRESULT HTCAPTION = 2;
constexpr LRESULT HTSYSMENU = 3;
constexpr LRESULT HTGROWBOX = 4;
constexpr LRESULT HTSIZE = HTGROWBOX;
constexpr LRESULT HTMENU = 5;
constexpr LRESULT HTHSCROLL = 6;
constexpr LRESULT HTVSCROLL = 7;
constexpr LRESULT HTMINBUTTON = 8;
constexpr LRESULT HTREDUCE = HTMINBUTTON;
constexpr LRESULT HTMAXBUTTON = 9;
constexpr LRESULT HTZOOM = HTMAXBUTTON;
constexpr LRESULT HTLEFT = 10;
constexpr LRESULT HTRIGHT = 11;
constexpr LRESULT HTTOP = 12;
constexpr LRESULT HTTOPLEFT = 13;
constexpr LRESULT HTTOPRIGHT = 14;
constexpr LRESULT HTBOTTOM = 15;
constexpr LRESULT HTBOTTOMLEFT = 16;
constexpr LRESULT HTBOTTOMRIGHT = 17;
constexpr LRESULT HTBORDER = 18;

// WM_SYSCOMMAND codes (the low four bits are the platform's own)
constexpr WPARAM SC_SIZE = 0xF000;
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_ICON = SC_MINIMIZE;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_ZOOM = SC_MAXIMIZE;
constexpr WPARAM SC_NEXTWINDOW = 0xF040;
constexpr WPARAM SC_PREVWINDOW = 0xF050;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_VSCROLL = 0xF070;
constexpr WPARAM SC_HSCROLL = 0xF080;
constexpr WPARAM SC_MOUSEMENU = 0xF090;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_ARRANGE = 0xF110;
constexpr WPARAM SC_RESTORE = 0xF120;
constexpr WPARAM SC_TASKLIST = 0xF130;

// PeekMessage flags
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// ============================================================================ 3. Classes
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_KEYCVTWINDOW = 0x0004;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_CLASSDC = 0x0040;
constexpr UINT CS_PARENTDC = 0x0080;
constexpr UINT CS_NOKEYCVT = 0x0100;
constexpr UINT CS_NOCLOSE = 0x0200;
constexpr UINT CS_SAVEBITS = 0x0800;
constexpr UINT CS_BYTEALIGNCLIENT = 0x1000;
constexpr UINT CS_BYTEALIGNWINDOW = 0x2000;
constexpr UINT CS_GLOBALCLASS = 0x4000;

constexpr int GCL_MENUNAME = -8;
constexpr int GCW_HBRBACKGROUND = -10;
constexpr int GCW_HCURSOR = -12;
constexpr int GCW_HICON = -14;
constexpr int GCW_HMODULE = -16;
constexpr int GCW_CBWNDEXTRA = -18;
constexpr int GCW_CBCLSEXTRA = -20;
constexpr int GCL_WNDPROC = -24;
constexpr int GCW_STYLE = -26;
constexpr int GCW_ATOM = -32;

// Registers a class; 0 when the name is taken (for this instance or globally) or bad.
ATOM RegisterClass(const WNDCLASS* lpWndClass);
// Removes a class of that instance; FALSE when unknown or windows of it still exist.
BOOL UnregisterClass(LPCSTR lpClassName, HINSTANCE hInstance);
// Fills *lpWndClass for a class visible to hInstance; FALSE when there is none.
BOOL GetClassInfo(HINSTANCE hInstance, LPCSTR lpClassName, WNDCLASS* lpWndClass);
// Copies the window's class name, cut to nMaxCount - 1; returns its length, 0 on failure.
int GetClassName(HWND hWnd, LPSTR lpClassName, int nMaxCount);
// Class extra words/longs (offset >= 0) or GCW_/GCL_ fields; 0 on a bad window or offset.
WORD GetClassWord(HWND hWnd, int nIndex);
WORD SetClassWord(HWND hWnd, int nIndex, WORD wNewWord);
LONG_PTR GetClassLong(HWND hWnd, int nIndex);
LONG_PTR SetClassLong(HWND hWnd, int nIndex, LONG_PTR dwNewLong);

// ============================================================================ 4. Windows
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);
constexpr int CW_USEDEFAULT16 = static_cast<std::int16_t>(0x8000);

constexpr int GWL_WNDPROC = -4;
constexpr int GWW_HINSTANCE = -6;
constexpr int GWW_HWNDPARENT = -8;
constexpr int GWW_ID = -12;
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_MAXIMIZE = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_DRAWFRAME = SWP_FRAMECHANGED;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr UINT SWP_NOCOPYBITS = 0x0100;
constexpr UINT SWP_NOOWNERZORDER = 0x0200;
constexpr UINT SWP_NOREPOSITION = SWP_NOOWNERZORDER;

constexpr HWND HWND_TOP = 0;
constexpr HWND HWND_BOTTOM = 1;
constexpr HWND HWND_DESKTOP = 0;

constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;

// Creates a window; 0 when the class is unknown, the parent is bad or WM_NCCREATE/WM_CREATE
// refuse (FALSE / -1). hMenu is the child id for WS_CHILD windows.
HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x, int y, int nWidth,
                  int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance, void* lpParam);
HWND CreateWindowEx(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int x,
                    int y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                    HINSTANCE hInstance, void* lpParam);
// Destroys the window, its owned pop-ups and its children; FALSE for a bad handle.
BOOL DestroyWindow(HWND hWnd);
// Applies an SW_ command; returns whether the window was visible before, FALSE when bad.
BOOL ShowWindow(HWND hWnd, int nCmdShow);
// Moves and sizes; FALSE for a bad handle.
BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint);
// Changes position, size, Z order and visibility as the SWP_ flags allow; FALSE when bad.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags);
// Puts the window at the top of its siblings (and activates a top-level one); FALSE when bad.
BOOL BringWindowToTop(HWND hWnd);

// Rectangles in screen coordinates (window) and client coordinates (client); no-op when bad.
void GetWindowRect(HWND hWnd, LPRECT lpRect);
void GetClientRect(HWND hWnd, LPRECT lpRect);
void ClientToScreen(HWND hWnd, LPPOINT lpPoint);
void ScreenToClient(HWND hWnd, LPPOINT lpPoint);
// Converts cPoints points from one client area to another (0 = the screen).
void MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);
// Fills rect with the window rectangle that gives the client rectangle *lpRect.
void AdjustWindowRect(LPRECT lpRect, DWORD dwStyle, BOOL bMenu);
void AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);

// The parent of a child, the owner of a pop-up, else 0.
HWND GetParent(HWND hWnd);
// Makes hWndNewParent (0: the desktop) the parent; returns the old parent, 0 on failure.
HWND SetParent(HWND hWndChild, HWND hWndNewParent);
// Relations by GW_ code; 0 when there is none.
HWND GetWindow(HWND hWnd, UINT uCmd);
HWND GetTopWindow(HWND hWnd);
HWND GetNextWindow(HWND hWnd, UINT uFlag);
BOOL IsChild(HWND hWndParent, HWND hWnd);
BOOL IsWindow(HWND hWnd);
BOOL IsWindowVisible(HWND hWnd);
BOOL IsWindowEnabled(HWND hWnd);
// Enables or disables input; returns TRUE when the window was disabled before.
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);
// Text: copies at most nMaxCount - 1 characters and a NUL; returns the count copied.
int GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount);
void SetWindowText(HWND hWnd, LPCSTR lpString);
int GetWindowTextLength(HWND hWnd);
// The child id, 0 for a bad or top-level window.
int GetDlgCtrlID(HWND hWnd);
// The child of hDlg with that id, 0 when none.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
HWND GetDesktopWindow();
// The deepest visible, non-transparent window at a screen point; 0 over nothing.
HWND WindowFromPoint(POINT pt);
// The child of hWndParent that contains the client point (hidden and disabled included);
// hWndParent itself when none, 0 when the point is outside.
HWND ChildWindowFromPoint(HWND hWndParent, POINT pt);
// Window extra bytes (offset >= 0) and GWW_/GWL_ fields; 0 on a bad window or offset.
WORD GetWindowWord(HWND hWnd, int nIndex);
WORD SetWindowWord(HWND hWnd, int nIndex, WORD wNewWord);
LONG_PTR GetWindowLong(HWND hWnd, int nIndex);
LONG_PTR SetWindowLong(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
// Calls every top-level window (children of hWndParent) until the callback returns FALSE.
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
BOOL EnumWindows(WNDENUMPROC lpEnumFunc, LPARAM lParam);
BOOL EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam);
// Finds a top-level window by class and/or caption (either may be null); 0 when none.
HWND FindWindow(LPCSTR lpClassName, LPCSTR lpWindowName);

// ---------------------------------------------------------------------------- messages
// Calls the window's procedure at once (reentrant); 0 for a bad window.
LRESULT SendMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// Queues a message (hWnd 0: for the thread); FALSE for a bad window or a full queue.
BOOL PostMessage(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
BOOL PostAppMessage(HINSTANCE hTask, UINT Msg, WPARAM wParam, LPARAM lParam);
// Queues WM_QUIT with the exit code; GetMessage then returns FALSE.
void PostQuitMessage(int nExitCode);
// Waits for a message matching the filters; FALSE on WM_QUIT.
BOOL GetMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax);
// Returns a matching message without waiting; FALSE when there is none.
BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
// Returns when a message is in the queue (waits for input or the next timer).
void WaitMessage();
// Posts WM_CHAR/WM_SYSCHAR for a key-down that makes a character; TRUE when it did.
BOOL TranslateMessage(const MSG* lpMsg);
// Calls the procedure of the message's window (the timer callback for WM_TIMER with one).
LRESULT DispatchMessage(const MSG* lpMsg);
LRESULT CallWindowProc(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// The platform's default handling of every message it owns.
LRESULT DefWindowProc(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
// A message number in 0xC000..0xFFFF, the same for the same name (case-insensitive); 0 when bad.
UINT RegisterWindowMessage(LPCSTR lpString);
// TRUE while the window procedure runs for a message sent by SendMessage.
BOOL InSendMessage();
// Cursor position (screen, packed) and time of the last message retrieved.
DWORD GetMessagePos();
LONG GetMessageTime();
// TRUE when keyboard or mouse input waits in the queue.
BOOL GetInputState();

// ============================================================================ 5. Input
// Key state as of the last message retrieved: bit 15 down, bit 0 toggled.
int GetKeyState(int nVirtKey);
// Physical key state now: bit 15 down, bit 0 pressed since the last call.
int GetAsyncKeyState(int nVirtKey);

HWND SetCapture(HWND hWnd);
void ReleaseCapture();
HWND GetCapture();
// Gives the keyboard focus; returns the previous focus window, 0 on failure.
HWND SetFocus(HWND hWnd);
HWND GetFocus();
// Activates a top-level window; returns the previously active window, 0 on failure.
HWND SetActiveWindow(HWND hWnd);
HWND GetActiveWindow();
// Brings a top-level window to the top and activates it.
BOOL SetForegroundWindow(HWND hWnd);
HWND GetForegroundWindow();
// Gives that window's top-level pop-up the activation when hWnd is disabled.
HWND GetLastActivePopup(HWND hWnd);

// ============================================================================ 6. Painting
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;

constexpr UINT SW_SCROLLCHILDREN = 0x0001;
constexpr UINT SW_INVALIDATE = 0x0002;
constexpr UINT SW_ERASE = 0x0004;

// lpRect null: the whole client area. No-op for a bad window.
void InvalidateRect(HWND hWnd, LPCRECT lpRect, BOOL bErase);
void InvalidateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
void ValidateRect(HWND hWnd, LPCRECT lpRect);
void ValidateRgn(HWND hWnd, HRGN hRgn);
// Sends WM_PAINT now when the window has something to paint.
void UpdateWindow(HWND hWnd);
BOOL RedrawWindow(HWND hWnd, LPCRECT lprcUpdate, HRGN hrgnUpdate, UINT flags);
// The update region's bounds in client coordinates; FALSE when nothing is invalid.
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
// Copies the update region into hRgn; returns the region's type (NULLREGION when empty).
int GetUpdateRgn(HWND hWnd, HRGN hRgn, BOOL bErase);
// A DC clipped to the visible part of the update region; 0 for a bad window.
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
void EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
// A DC of the client area (hWnd 0: the whole screen) or the whole window, clipped to what is
// visible; 0 on failure. Give it back with ReleaseDC.
HDC GetDC(HWND hWnd);
HDC GetWindowDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hDC);
// Scrolls the client contents and invalidates what is uncovered.
void ScrollWindow(HWND hWnd, int XAmount, int YAmount, LPCRECT lpRect, LPCRECT lpClipRect);
// Scrolls pixels of a DC; reports what must be repainted. FALSE for a bad DC.
BOOL ScrollDC(HDC hDC, int dx, int dy, LPCRECT lprcScroll, LPCRECT lprcClip, HRGN hrgnUpdate,
              LPRECT lprcUpdate);

// ============================================================================ 7. Timers ...
// Starts or restarts a timer; returns its id (a new one when hWnd is 0), 0 on failure.
UINT SetTimer(HWND hWnd, UINT nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT uIDEvent);

// Cursors (standard ids for LoadCursor(0, ...))
inline LPCSTR const IDC_ARROW = MAKEINTRESOURCE(32512);
inline LPCSTR const IDC_IBEAM = MAKEINTRESOURCE(32513);
inline LPCSTR const IDC_WAIT = MAKEINTRESOURCE(32514);
inline LPCSTR const IDC_CROSS = MAKEINTRESOURCE(32515);
inline LPCSTR const IDC_UPARROW = MAKEINTRESOURCE(32516);
inline LPCSTR const IDC_SIZE = MAKEINTRESOURCE(32640);
inline LPCSTR const IDC_ICON = MAKEINTRESOURCE(32641);
inline LPCSTR const IDC_SIZENWSE = MAKEINTRESOURCE(32642);
inline LPCSTR const IDC_SIZENESW = MAKEINTRESOURCE(32643);
inline LPCSTR const IDC_SIZEWE = MAKEINTRESOURCE(32644);
inline LPCSTR const IDC_SIZENS = MAKEINTRESOURCE(32645);

// A standard cursor when hInstance is 0; a module's cursor resource otherwise. 0 when none.
HCURSOR LoadCursor(HINSTANCE hInstance, LPCSTR lpCursorName);
// An icon from the module's ICON resources (by name or number; 0 means the program);
// 0 when there is no such icon.
HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName);

// Free system resources in percent (0..100) of the system (the lower of the two heaps),
// the graphics heap or the window manager's heap.
constexpr UINT GFSR_SYSTEMRESOURCES = 0x0000;
constexpr UINT GFSR_GDIRESOURCES = 0x0001;
constexpr UINT GFSR_USERRESOURCES = 0x0002;
UINT GetFreeSystemResources(UINT fuSysResource);
// Makes hCursor the pointer image (0: none); returns the previous cursor.
HCURSOR SetCursor(HCURSOR hCursor);
HCURSOR GetCursor();
void GetCursorPos(LPPOINT lpPoint);
void SetCursorPos(int x, int y);
// Counts show requests; the cursor shows while the count is >= 0. Returns the new count.
int ShowCursor(BOOL bShow);
// Keeps the cursor inside a screen rectangle (null: no limit).
void ClipCursor(LPCRECT lpRect);
BOOL DestroyCursor(HCURSOR hCursor);

// Caret: one per program, owned by a window.
BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hWnd);
BOOL HideCaret(HWND hWnd);
BOOL SetCaretPos(int X, int Y);
BOOL GetCaretPos(LPPOINT lpPoint);
UINT GetCaretBlinkTime();
void SetCaretBlinkTime(UINT uMSeconds);

// Clipboard
constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_METAFILEPICT = 3;
constexpr UINT CF_SYLK = 4;
constexpr UINT CF_DIF = 5;
constexpr UINT CF_TIFF = 6;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_PALETTE = 9;

BOOL OpenClipboard(HWND hWndNewOwner);
BOOL CloseClipboard();
// Frees the data (the previous owner gets WM_DESTROYCLIPBOARD); FALSE unless open.
BOOL EmptyClipboard();
// Hands a global block to the clipboard, which owns it from then on; 0 unless open.
HANDLE SetClipboardData(UINT uFormat, HANDLE hMem);
// The clipboard's block for the format (it stays the clipboard's); 0 when none or not open.
HANDLE GetClipboardData(UINT uFormat);
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetClipboardOwner();
UINT EnumClipboardFormats(UINT format);
int CountClipboardFormats();

// System metrics
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYHSCROLL = 3;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXDLGFRAME = 7;
constexpr int SM_CYDLGFRAME = 8;
constexpr int SM_CYVTHUMB = 9;
constexpr int SM_CXHTHUMB = 10;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CXCURSOR = 13;
constexpr int SM_CYCURSOR = 14;
constexpr int SM_CYMENU = 15;
constexpr int SM_CXFULLSCREEN = 16;
constexpr int SM_CYFULLSCREEN = 17;
constexpr int SM_CYKANJIWINDOW = 18;
constexpr int SM_MOUSEPRESENT = 19;
constexpr int SM_CYVSCROLL = 20;
constexpr int SM_CXHSCROLL = 21;
constexpr int SM_DEBUG = 22;
constexpr int SM_SWAPBUTTON = 23;
constexpr int SM_CXMIN = 28;
constexpr int SM_CYMIN = 29;
constexpr int SM_CXSIZE = 30;
constexpr int SM_CYSIZE = 31;
constexpr int SM_CXFRAME = 32;
constexpr int SM_CYFRAME = 33;
constexpr int SM_CXMINTRACK = 34;
constexpr int SM_CYMINTRACK = 35;
constexpr int SM_CXDOUBLECLK = 36;
constexpr int SM_CYDOUBLECLK = 37;
constexpr int SM_CXICONSPACING = 38;
constexpr int SM_CYICONSPACING = 39;
constexpr int SM_MENUDROPALIGNMENT = 40;
constexpr int SM_PENWINDOWS = 41;
constexpr int SM_DBCSENABLED = 42;
constexpr int SM_CMETRICS = 43;

// The metric's value; 0 for an unknown index.
int GetSystemMetrics(int nIndex);
UINT GetDoubleClickTime();
void SetDoubleClickTime(UINT wCount);

// Sounds the platform's beep through the backend (types are MB_ICON* values or 0/-1).
BOOL MessageBeep(UINT uType);

// ============================================================================ 8. Extensions
// The image of a cursor: 32x32, one bit per pixel, rows top-down, 4 bytes per row. A pixel
// shows as (screen AND andMask) XOR xorMask, so a set AND bit with a clear XOR bit is
// transparent. FALSE for a bad handle.
struct CURSORIMAGE {
    int xHotSpot;
    int yHotSpot;
    int cx;
    int cy;
    BYTE andMask[128];
    BYTE xorMask[128];
};
BOOL GetCursorImage(HCURSOR hCursor, CURSORIMAGE* lpImage);
// Makes a cursor from an image; 0 on bad input.
HCURSOR CreateCursorFromImage(const CURSORIMAGE* lpImage);
