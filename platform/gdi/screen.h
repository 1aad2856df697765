// The virtual screen of the current platform instance, and what changed on it.
//
// The screen is a colour surface of the size the settings give (W16_SCREEN, default
// 1024 by 768). Every drawing call through a display device context reports the
// rectangles it touched; a backend takes them with takeScreenDamage() and presents them.
#pragma once

#include "gdi/rect.h"
#include "gdi/surface.h"

#include <vector>

namespace w16 {

// The screen surface (made on first use).
Surface& Screen();
SurfacePtr screenPtr();

// Adds a rectangle (screen coordinates) to the damage list; clipped to the screen.
void addScreenDamage(const Rect& r);
// The changed rectangles since the last call, in screen coordinates; clears the list.
std::vector<Rect> takeScreenDamage();

} // namespace w16
