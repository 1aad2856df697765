// Shared steps of the bitmap copies (BitBlt, StretchBlt, the DIB calls, icons).
#pragma once

#include "gdi/drawing.h"

namespace w16 {

// How a source surface reads into this destination (colour conversions by the DCs' text
// and background colours).
Source SourceFor(const Drawing& dest, DcObject& src, const Surface& srcSurface);
// Copies srcRect of src (surface coordinates, a negative extent mirrors) onto the logical
// destination rectangle with the operation, scaling when the sizes differ.
void BlitScaled(Drawing& d, const Rect& destLogical, const Surface& src, const Rect& srcRect,
                Source source, std::uint8_t rop);

} // namespace w16
