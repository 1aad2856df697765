// Menus, accelerators and message boxes.
//
// Index
//   1. Menus: building, changing and asking     3. Accelerators
//   2. Menu bars, the system menu, tracking     4. Message boxes
//
// Menu item flags (MF_*) and accelerator flags (FVIRTKEY ...) live in w16/styles.h. Every
// call acts on the platform instance in use; a zero, stale or wrong-kind handle makes the
// call fail with the documented result.
#pragma once

#include <w16/styles.h>
#include <w16/types.h>

struct MSG;

// ============================================================================ 1. Menus
// An empty menu bar or popup; 0 when the handle table is full.
HMENU CreateMenu();
HMENU CreatePopupMenu();
// A menu from a module's MENU resource (hInstance 0: the program); 0 when missing or bad.
HMENU LoadMenu(HINSTANCE hInstance, LPCSTR lpMenuName);
// A menu from template bytes in the resource layout; 0 when they do not form a menu.
// lpMenuTemplate must be followed by nBytes bytes; the unbounded form reads at most 64 KB.
HMENU LoadMenuIndirect(const void* lpMenuTemplate);
HMENU LoadMenuIndirectSized(const void* lpMenuTemplate, DWORD nBytes);
// Frees the menu and every popup it holds; FALSE for a bad handle.
BOOL DestroyMenu(HMENU hMenu);

// Adds an item at the end (MF_POPUP: uIDNewItem is the popup's handle); FALSE on failure.
BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT uIDNewItem, LPCSTR lpNewItem);
// Inserts before the item named by uPosition (MF_BYCOMMAND or MF_BYPOSITION; a position
// of -1 or past the end appends); FALSE when the menu or the command is unknown.
BOOL InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT uIDNewItem, LPCSTR lpNewItem);
// Replaces the item's flags, id and text; FALSE when the item is not found.
BOOL ModifyMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT uIDNewItem, LPCSTR lpNewItem);
// Removes the item and destroys its popup; FALSE when not found.
BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
// Removes the item and keeps its popup alive; FALSE when not found.
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
// Sets MF_CHECKED/MF_UNCHECKED; returns the previous check state, -1 when not found.
int CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
// Sets MF_ENABLED/MF_GRAYED/MF_DISABLED; returns the previous state, -1 when not found.
int EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
// The item's flags; for a popup the item count in the high byte. (UINT)-1 when not found.
UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
// Copies the text (with '&' and "\t") cut to nMaxCount - 1; returns its length, 0 if none.
int GetMenuString(HMENU hMenu, UINT uIDItem, LPSTR lpString, int nMaxCount, UINT uFlag);
// The command id at a position; (UINT)-1 for a popup, a bad position or a bad menu.
UINT GetMenuItemID(HMENU hMenu, int nPos);
// The number of items; -1 for a bad menu.
int GetMenuItemCount(HMENU hMenu);
// The popup at a position; 0 when that item opens none.
HMENU GetSubMenu(HMENU hMenu, int nPos);

// ============================================================================ 2. Bars
// Makes hMenu (0: none) the window's menu bar and redraws the frame; the old menu is not
// destroyed. FALSE for a child window or a bad handle.
BOOL SetMenu(HWND hWnd, HMENU hMenu);
// The window's menu bar; 0 when it has none.
HMENU GetMenu(HWND hWnd);
// Redraws the menu bar after its items changed (the frame is recalculated when the bar
// needs another number of lines).
void DrawMenuBar(HWND hWnd);
// The window's own copy of the system menu (bRevert FALSE, made on first use), or with
// bRevert TRUE the copy is dropped and 0 returned. 0 without WS_SYSMENU.
HMENU GetSystemMenu(HWND hWnd, BOOL bRevert);
// Highlights (MF_HILITE) or unhighlights (MF_UNHILITE) an item of the window's menu bar.
BOOL HiliteMenuItem(HWND hWnd, HMENU hMenu, UINT uIDHiliteItem, UINT uHilite);

constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;

// WM_ENTERIDLE wParam while a menu waits for input (lParam: its open popup window or 0).
constexpr WPARAM MSGF_MENU = 2;

// Shows a popup at a screen point and tracks it until an item is chosen or the user
// leaves it; the choice is posted to hWnd as WM_COMMAND. FALSE for a bad menu or window.
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd,
                    LPCRECT prcRect);

// ============================================================================ 3. Accelerators
// An accelerator table from a module's ACCELERATORS resource; loading the same table twice
// gives the same handle. 0 when missing or bad.
HACCEL LoadAccelerators(HINSTANCE hInstance, LPCSTR lpTableName);
// When the key or character message matches an entry, sends WM_COMMAND (HIWORD(lParam) 1)
// or, for a system menu item, WM_SYSCOMMAND to hWnd and returns TRUE (also when the item
// is disabled, which sends nothing). FALSE when nothing matches or a handle is bad.
int TranslateAccelerator(HWND hWnd, HACCEL hAccTable, MSG* lpMsg);

// ============================================================================ 4. Message boxes
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_TYPEMASK = 0x000F;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x00F0;
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_DEFMASK = 0x0F00;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;
constexpr UINT MB_NOFOCUS = 0x8000;

#ifndef W16_DIALOG_RESULTS_DEFINED
#define W16_DIALOG_RESULTS_DEFINED
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
#endif

// Shows a modal message box owned by hWnd's top-level window (disabled meanwhile) and
// returns the button chosen (IDOK ...); 0 when the box cannot be made.
int MessageBox(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);
