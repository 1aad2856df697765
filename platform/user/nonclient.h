// The non-client area with the 3.1 look: frame metrics, the default WM_NCCALCSIZE and
// WM_NCHITTEST, the frame painting and the icon of a minimised window.
#pragma once

#include "gdi/rect.h"

#include <w16/user.h>

namespace w16 {

// Width of the frame a style gives (thick frame, dialog frame, border or none).
int frameWidth(DWORD style, DWORD exStyle);
bool hasCaption(DWORD style);
// Height of the caption including the line under it; 0 without a caption.
int captionHeight(DWORD style);
// True when the window shows a menu bar (a top-level window with a live menu handle).
bool hasMenuBar(HWND hwnd);

// The client rectangle, in the same coordinates, that the window rectangle gives.
Rect defaultClientRect(HWND hwnd, const Rect& window);
// Sends WM_NCCALCSIZE and stores the client rectangle.
void recalcClient(HWND hwnd);
// The hit code of a screen point, as DefWindowProc answers WM_NCHITTEST.
LRESULT defaultHitTest(HWND hwnd, POINT screen);
// Draws the frame, caption, buttons and scroll bar areas (or the icon and its title).
void paintNonClient(HWND hwnd);
// Draws a minimise or maximise button up or pressed (while the mouse holds it).
void paintCaptionButton(HWND hwnd, LRESULT hit, bool pressed);
MINMAXINFO defaultMinMaxInfo(HWND hwnd);
// The window rectangle of an icon whose image has its top left corner at p.
Rect iconRect(POINT p);

// Parts of the caption, in window coordinates (empty when the window has none).
struct CaptionParts {
    Rect bar;
    Rect sysMenu;
    Rect minButton;
    Rect maxButton;
    Rect text;
};
CaptionParts captionParts(HWND hwnd);

// The menu code draws the menu bar through this hook; without one the bar is left blank.
using MenuBarPainter = void (*)(HWND hwnd, HDC windowDC, const RECT& bar);
void setMenuBarPainter(MenuBarPainter painter);

} // namespace w16
