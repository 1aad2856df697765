// Moving and sizing a window with the mouse or the keyboard: an outline is drawn inverted
// on the screen while the mouse is captured, and the window goes there at the end.
#pragma once

#include <w16/user.h>

namespace w16 {

// cmd is SC_MOVE or SC_SIZE; its low four bits name the edge from a mouse press (2 for the
// caption, 1..8 for the edges and corners), 0 for the keyboard.
void trackMoveSize(HWND hwnd, WPARAM cmd);
// Follows a press on a caption button until release; true when released over it.
bool trackCaptionButton(HWND hwnd, LRESULT hit);

} // namespace w16
