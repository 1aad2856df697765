/*
 * Puts a DC's colours and brush into the destination surface's values and, as the drawing call
 * ends, reports the touched area. The canvas points at the DC's own clip, so the DC must outlive
 * this object. Brushes without a pattern become solid; others come from the DC's one-entry cache,
 * refilled through convertPattern.
 */
#include "gdi/drawing.h"

namespace w16 {

Drawing::Drawing(DcObject& d) : dc(d) {
    canvas.surface = dc.surface();
    canvas.clip = &dc.effectiveClip();
}

Drawing::~Drawing() {
    if (canvas.touched.isEmpty()) return;
    // Falls back to the device when `recorded` is set but no recorder exists.
    if (PageRecorder* r = recorded ? recorder() : nullptr)
        r->covered(canvas.touched);
    else
        dc.device->damaged(canvas.touched);
}

std::uint32_t Drawing::value(COLORREF c) const {
    std::uint32_t v = dc.xrgb(c);
    if (mono()) return monoFromColour(v) ? 0xFFFFFF : 0;
    return v;
}

Pattern Drawing::brushPattern(const BrushData& brush) const {
    if (!brush.pattern) return solid(brush.color);
    // Converting the 8 by 8 cells costs more than a small copy; the last one is kept.
    PatternCacheKey key{brush.pattern.get(), brush.style,         brush.color,
                        dc.state.textColor,  dc.state.bkColor,    mono(),
                        dc.state.brushOrg,   dc.device->origin(), dc.state.bkMode};
    if (dc.patternCache && dc.patternCache->key == key) return dc.patternCache->pattern;
    Pattern p = convertPattern(brush);
    dc.patternCache = PatternCache{key, p, brush.pattern};
    return p;
}

Pattern Drawing::convertPattern(const BrushData& brush) const {
    Pattern p;
    p.solid = false;
    const Surface& cell = *brush.pattern;
    const std::uint32_t fg = value(dc.state.textColor), bg = value(dc.state.bkColor);
    const std::uint32_t line = value(brush.color);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint32_t v;
            // A set bit means line in a hatch but background in a monochrome pattern, whose clear
            // bits take the text colour.
            if (brush.style == BS_HATCHED)
                v = cell.monoBit(x, y) ? line : bg;
            else if (cell.isMono())
                v = cell.monoBit(x, y) ? bg : fg;
            else
                v = mono() ? (monoFromColour(cell.pixel(x, y)) ? 0xFFFFFF : 0) : cell.pixel(x, y);
            p.cells[y][x] = v;
        }
    POINT o = dc.device->origin();
    // Device origin (10, 20) with brush origin (3, 0) gives (13, 20).
    p.origin = {o.x + dc.state.brushOrg.x, o.y + dc.state.brushOrg.y};
    if (brush.style == BS_HATCHED && dc.state.bkMode == TRANSPARENT) {
        p.gaps = true;
        // Each row's byte marks its line cells, leaving the rest undrawn.
        for (int y = 0; y < 8; ++y)
            p.drawn[y] = cell.row(y)[0];
    }
    return p;
}

} // namespace w16
