// What is left to paint, and the visible regions that every window DC is clipped to.
#pragma once

#include "gdi/region.h"

#include <w16/user.h>

namespace w16 {

// The part of the window (client only, or the whole window) that shows on the screen, in
// screen coordinates: inside every ancestor's client area, without the windows above it
// (top-level windows always, siblings with WS_CLIPSIBLINGS) and, with WS_CLIPCHILDREN,
// without its children.
enum class WindowArea { Client, Whole };
Region visibleRegion(HWND hwnd, WindowArea area);

// Whether the next BeginPaint erases the background of what was invalidated.
enum class Background { Keep, Erase };
// Adds to the update region (client coordinates); children without WS_CLIPCHILDREN follow.
void invalidateClient(HWND hwnd, const Region& area, Background background);
void invalidateFrame(HWND hwnd);
// The whole window, its frame and all its descendants.
void invalidateWindowTree(HWND hwnd);
// An area of the screen that something stopped covering: each window below gets its share.
void invalidateScreenArea(const Region& screenArea);
// A window that needs WM_PAINT (parents before children); frames are painted on the way.
bool findPaintMessage(MSG& out, HWND filter);
// Sends WM_NCPAINT and WM_PAINT now if the window needs them.
void paintNow(HWND hwnd);

} // namespace w16
