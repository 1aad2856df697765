// Scroll bars: the geometry and drawing of a bar, the state of a window's own bars
// (WS_HSCROLL, WS_VSCROLL) and of scroll bar controls, and the tracking loop that turns
// presses on arrows, shaft and thumb into WM_HSCROLL/WM_VSCROLL.
#pragma once

#include "gdi/rect.h"

#include <w16/controls.h>

namespace w16 {

struct ScrollState {
    int min = 0;
    int max = 100;
    int pos = 0;
    UINT arrowsDisabled = ESB_ENABLE_BOTH;
    bool shown = true;
};

// The parts of a bar in the coordinates of its rectangle.
struct ScrollParts {
    Rect up, down, shaft, thumb; // thumb empty when the range is empty or there is no room
};
ScrollParts scrollParts(const Rect& bar, bool vertical, const ScrollState& s);
void drawScrollBar(HDC dc, const Rect& bar, bool vertical, const ScrollState& s, int pressedPart);

// A window's own bar (SB_HORZ or SB_VERT); null for a bad window.
ScrollState* windowScrollState(HWND hwnd, int bar);
// The bar's rectangle in window coordinates; empty when the window has no such bar.
Rect windowScrollRect(HWND hwnd, int bar);
// Draws a window's own bars over its frame (after the frame is painted).
void paintWindowScrollBars(HWND hwnd);
// WM_NCLBUTTONDOWN on HTVSCROLL / HTHSCROLL: runs the tracking loop. False otherwise.
bool trackWindowScrollBar(HWND hwnd, WPARAM hit, POINT screen);

LRESULT scrollBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace w16
