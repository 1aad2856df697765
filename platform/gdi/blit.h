// Shared steps of the bitmap copies (BitBlt, StretchBlt, the DIB calls, icons).
#pragma once

#include "gdi/drawing.h"

namespace w16 {

// How a source surface reads into this destination (colour conversions by the DCs' text
// and background colours).
Source sourceFor(const Drawing& dest, DcObject& src, const Surface& srcSurface);
// Copies srcRect of src (surface coordinates) onto the logical destination rectangle with
// the operation, scaling when the sizes differ and mirroring as asked.
void blitScaled(Drawing& d, const Rect& destLogical, const Surface& src, const Rect& srcRect,
                Source source, std::uint8_t rop, bool mirrorX = false, bool mirrorY = false);

// A rectangle given by a corner and extents that may be negative: a negative extent
// covers the pixels from the corner backwards (x, x - 1, ... x + width + 1) and means
// mirroring. Returns the normalised rectangle; flips `mirror` flags for negative extents.
Rect signedExtent(int x, int y, int width, int height, bool& mirrorX, bool& mirrorY);

} // namespace w16
