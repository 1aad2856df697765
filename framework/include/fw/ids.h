// The framework's private messages, standard command and string ids, and bar styles.
#pragma once

#include <w16/types.h>

// wParam a string id, or 0 with lParam a text: the frame shows it in its status line.
constexpr UINT WM_SETMESSAGESTRING = 0x0362;
// wParam TRUE: disable commands that have no handler. Sent on idle to frames and bars.
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;
// Sent by a frame to its children while it lays out its bars; lParam a fw::SizeParentLayout.
constexpr UINT WM_SIZEPARENT = 0x0361;

// Standard commands.
constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT ID_APP_EXIT = 57665;
constexpr UINT ID_HELP_INDEX = 57666;
constexpr UINT ID_HELP_USING = 57667;
constexpr UINT ID_SEPARATOR = 0;

// Standard strings.
constexpr UINT AFX_IDS_IDLEMESSAGE = 0xE001; // "Ready"

// Standard child ids of a frame's bars.
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;
constexpr UINT AFX_IDW_DIALOGBAR = 0xE805;

// Frame styles (kept out of the window's own style bits).
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

// Control bar styles: the side it docks at and the borders it draws.
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_BORDER_ANY = 0x0F00;
constexpr DWORD CBRS_NOALIGN = 0x0000;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;

// Tool bar button styles and states.
constexpr UINT TBBS_BUTTON = 0x0000;
constexpr UINT TBBS_SEPARATOR = 0x0001;
constexpr UINT TBBS_CHECKBOX = 0x0002;
constexpr UINT TBBS_GROUP = 0x0004;
constexpr UINT TBBS_CHECKGROUP = TBBS_GROUP | TBBS_CHECKBOX;
constexpr UINT TBBS_PRESSED = 0x0100;
constexpr UINT TBBS_CHECKED = 0x0800;
constexpr UINT TBBS_INDETERMINATE = 0x1000;
constexpr UINT TBBS_DISABLED = 0x0400;

// Status bar pane styles.
constexpr UINT SBPS_NORMAL = 0x0000;
constexpr UINT SBPS_NOBORDERS = 0x0100;
constexpr UINT SBPS_POPOUT = 0x0200;
constexpr UINT SBPS_DISABLED = 0x0400;
constexpr UINT SBPS_STRETCH = 0x0800;

// Dialog initialisation data: records {WORD control, WORD message, DWORD length, bytes}
// ending with a zero control id, stored under the dialog's id.
#define RT_DLGINIT MAKEINTRESOURCE(240)
