// Drawing calls described to a device's page recorder (see page_recorder.h): the DC's
// pen, brush, colours and operation turned into paths, text and images in surface pixels.
//
// Each function returns true when it handed the call to the recorder, and marks the
// drawing as recorded; false when the call has no such description (a raster operation
// that reads the page, a patterned brush), which leaves it to the page's pixels.
#pragma once

#include "gdi/drawing.h"

#include <vector>

namespace w16 {

// A rectangle filled with a brush through a ternary operation (PatBlt, FillRect).
bool recordFill(Drawing& d, const Rect& surfaceRect, const BrushData& brush, std::uint8_t rop);
// Rectangles filled alike as one shape (a region), so that no seam shows between them.
bool recordFill(Drawing& d, const std::vector<Rect>& surfaceRects, const BrushData& brush,
                std::uint8_t rop);
// A rectangle, rounded rectangle (corners cw by ch) or ellipse (cw, ch < 0) with the pen
// and brush; box as the raster fills it (surface coordinates, right and bottom excluded).
bool recordShape(Drawing& d, const Rect& box, int cw, int ch);
// Lines with the pen between surface points; closed joins the last to the first.
bool recordLines(Drawing& d, const std::vector<POINT>& points, bool closed);
// A polygon's inside with the brush (its outline is drawn by recordLines).
bool recordPolygonFill(Drawing& d, const std::vector<POINT>& points);
// srcRect of src copied onto dest (surface coordinates) through the operation.
bool recordBlit(Drawing& d, const Rect& dest, const Surface& src, const Rect& srcRect,
                const Source& source, std::uint8_t rop, bool mirrorX, bool mirrorY);

} // namespace w16

namespace w16 {

// One text call: its opaque rectangle and cell background, the characters, and the lines
// of underline, strike-out and mnemonic (all surface coordinates). The opaque rectangle is
// limited by the DC's clip alone; the rest also by the clipping rectangle when there is one.
struct TextCall {
    Rect opaque;
    std::optional<Rect> cellBackground;
    std::uint32_t background = 0;
    RecordedText text;
    std::vector<Rect> lines;
    const Region* clip = nullptr;
};
bool recordText(Drawing& d, const TextCall& call);

} // namespace w16
