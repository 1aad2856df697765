// One drawing call on a device context: the canvas it draws on and the DC's brush, pen
// and colours in the destination's terms. Reports what it touched to the device when it
// ends.
#pragma once

#include "gdi/dc.h"
#include "gdi/page_recorder.h"
#include "gdi/raster.h"

namespace w16 {

class Drawing {
  public:
    explicit Drawing(DcObject& dc);
    ~Drawing();
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

    DcObject& dc;
    Canvas canvas;

    // The recorder of a device that keeps calls as well as pixels; a call that hands its
    // drawing to it sets `recorded`, so that its pixels are not reported as a picture.
    PageRecorder* recorder() const { return dc.infoOnly ? nullptr : dc.device->recorder(); }
    bool recorded = false;

    bool canDraw() const { return canvas.surface != nullptr && !canvas.clip->isEmpty(); }
    bool mono() const { return canvas.surface && canvas.surface->isMono(); }
    // A colour of the DC in destination values (0/0xFFFFFF on monochrome surfaces).
    std::uint32_t value(COLORREF c) const;
    Pattern brushPattern(const BrushData& brush) const;
    Pattern brushPattern() const { return brushPattern(dc.state.brushData); }
    Pattern solid(COLORREF c) const { return Pattern::Solid(value(c)); }
    Pattern convertPattern(const BrushData& brush) const;
    // Logical rectangle to surface rectangle (normalised).
    Rect toSurface(const Rect& logical) const { return dc.toSurface(logical.normalized()); }
};

} // namespace w16
