// Bitmap helpers shared inside the GDI.
#pragma once

#include "gdi/surface.h"

#include <w16/types.h>

#include <optional>

namespace w16 {

// Registers a bitmap for the surface; 0 when the table is full.
HBITMAP AddBitmap(SurfacePtr surface, bool discardable);
// The format of bitmaps compatible with a DC (0: the screen); nullopt for a bad handle.
std::optional<PixelFormat> compatibleFormat(HDC hdc);

} // namespace w16
