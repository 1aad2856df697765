/*
 * Translates GDI drawing calls into paths, images and text for a page recorder. Each record
 * function first asks the Drawing for its recorder and returns false when there is none or when
 * the operation cannot be expressed that way, for instance because the result depends on what is
 * already on the page. A true result means the call is dealt with, even if there was nothing to
 * paint, and finish() has then set the drawing's recorded flag.
 */
#include "gdi/page_record.h"

#include <algorithm>

namespace w16 {

// --- paths --------------------------------------------------------------------------------------

namespace {

// The control point distance of a quarter ellipse drawn with one cubic curve.
constexpr double kQuarter = 0.5522847498;

} // namespace

void VectorPath::rectangle(double l, double t, double r, double b) {
    moveTo(l, t);
    lineTo(r, t);
    lineTo(r, b);
    lineTo(l, b);
    close();
}

// With radii of half the width and height the straight pieces of roundRect shrink to nothing and
// only the four curves remain.
void VectorPath::ellipse(double l, double t, double r, double b) {
    roundRect(l, t, r, b, (r - l) / 2, (b - t) / 2);
}

// Radii are limited to half the box so that opposite corners cannot overlap. If either is zero the
// shape is a plain rectangle.
void VectorPath::roundRect(double l, double t, double r, double b, double rx, double ry) {
    rx = std::clamp(rx, 0.0, (r - l) / 2);
    ry = std::clamp(ry, 0.0, (b - t) / 2);
    if (rx <= 0 || ry <= 0) return rectangle(l, t, r, b);
    // Distances from each curve's end point to its control point. With rx 10, kx is about 5.52, so
    // the top right curve has its first control point about 4.48 left of the right edge.
    const double kx = rx * kQuarter, ky = ry * kQuarter;
    moveTo(l + rx, t);
    lineTo(r - rx, t);
    curveTo({r - rx + kx, t}, {r, t + ry - ky}, {r, t + ry});
    lineTo(r, b - ry);
    curveTo({r, b - ry + ky}, {r - rx + kx, b}, {r - rx, b});
    lineTo(l + rx, b);
    curveTo({l + rx - kx, b}, {l, b - ry + ky}, {l, b - ry});
    lineTo(l, t + ry);
    curveTo({l, t + ry - ky}, {l + rx - kx, t}, {l + rx, t});
    close();
}

namespace {

// The colour a pen or brush leaves through a binary operation that ignores the page, or
// nullopt when the result depends on what is already there. R2_NOP leaves nothing.
enum class Paint : std::uint8_t { Colour, Black, White, Nothing, Page };
// Modes not named here, such as R2_XORPEN, count as Page, and the callers then return false.
Paint paintOfRop2(int rop2) {
    switch (rop2) {
    case R2_COPYPEN:
        return Paint::Colour;
    case R2_BLACK:
        return Paint::Black;
    case R2_WHITE:
        return Paint::White;
    case R2_NOP:
        return Paint::Nothing;
    default:
        return Paint::Page;
    }
}

// Nothing and Page would fall through to the plain colour, so callers must have dealt with both
// beforehand.
std::uint32_t resolve(Paint p, std::uint32_t colour) {
    return p == Paint::Black ? 0 : p == Paint::White ? kXrgbWhite : colour;
}

// Hatched, pattern and null brushes all fail this test, since a path is filled with one colour
// only.
bool solidBrush(const BrushData& b) {
    return !b.isNull() && !b.pattern && b.style == BS_SOLID;
}

PathPaint filled(std::uint32_t colour) {
    PathPaint p;
    p.fill = colour;
    return p;
}

VectorPath rectPath(const Rect& r) {
    VectorPath p;
    p.rectangle(r.left, r.top, r.right, r.bottom);
    return p;
}

// Successful returns go through here so that the flag and the result stay in step.
bool finish(Drawing& d) {
    d.recorded = true;
    return true;
}

} // namespace

bool recordFill(Drawing& d, const Rect& surfaceRect, const BrushData& brush, std::uint8_t rop) {
    return recordFill(d, std::vector<Rect>{surfaceRect}, brush, rop);
}

// Accepts only raster operations whose result does not depend on the page's pixels, plus 0xAA,
// which leaves them alone. The brush matters for 0xF0 only; 0x00 and 0xFF paint black and white
// whatever it is.
bool recordFill(Drawing& d, const std::vector<Rect>& surfaceRects, const BrushData& brush,
                std::uint8_t rop) {
    PageRecorder* rec = d.recorder();
    if (!rec || !d.canDraw()) return false;
    std::uint32_t colour;
    if (rop == 0x00)
        colour = 0;
    else if (rop == 0xFF)
        colour = kXrgbWhite;
    else if (rop == 0xF0 && solidBrush(brush))
        colour = d.value(brush.color);
    else if (rop == 0xAA)
        return finish(d); // the page stays as it is
    else
        return false;
    // All rectangles go into one path and so reach the recorder in one call. Empty ones are
    // skipped, and if none remain the call still counts as recorded.
    VectorPath path;
    for (const Rect& r : surfaceRects)
        if (const Rect n = r.normalized(); !n.isEmpty())
            path.rectangle(n.left, n.top, n.right, n.bottom);
    if (!path.empty()) rec->path(*d.canvas.clip, path, filled(colour));
    return finish(d);
}

// A negative cw asks for an ellipse, positive cw and ch are corner diameters of a rounded
// rectangle, and otherwise the box is a plain rectangle.
bool recordShape(Drawing& d, const Rect& box, int cw, int ch) {
    PageRecorder* rec = d.recorder();
    if (!rec || !d.canDraw()) return false;
    const DcState& st = d.dc.state;
    const Paint paint = paintOfRop2(st.rop2);
    if (paint == Paint::Page) return false;
    if (paint == Paint::Nothing) return finish(d);
    const bool hasBrush = !st.brushData.isNull(), hasPen = !st.penData.isNull();
    if (hasBrush && !solidBrush(st.brushData)) return false;
    const bool ellipse = cw < 0;
    // Builds the shape pulled in by inset on every side. Corner radii shrink along with it: cw 20
    // with an inset of 2 gives a radius of 8.
    auto outline = [&](double inset) {
        VectorPath p;
        const double l = box.left + inset, t = box.top + inset, r = box.right - inset,
                     b = box.bottom - inset;
        if (ellipse)
            p.ellipse(l, t, r, b);
        else if (cw > 0 && ch > 0)
            p.roundRect(l, t, r, b, cw / 2.0 - inset, ch / 2.0 - inset);
        else
            p.rectangle(l, t, r, b);
        return p;
    };
    const std::uint32_t penColour = resolve(paint, d.value(st.penData.color));
    if (!hasPen) {
        if (hasBrush)
            rec->path(*d.canvas.clip, outline(0),
                      filled(resolve(paint, d.value(st.brushData.color))));
        return finish(d);
    }
    const int w = std::max(1, st.penData.width);
    // With a pen of 4, a box 8 wide has no interior left between its two edges, so the outer shape
    // is filled with the pen colour and the brush does not show.
    if (box.width() <= 2 * w || box.height() <= 2 * w) {
        // The pen's width fills the whole shape.
        rec->path(*d.canvas.clip, outline(0), filled(penColour));
        return finish(d);
    }
    PathPaint paintOf;
    if (hasBrush) paintOf.fill = resolve(paint, d.value(st.brushData.color));
    paintOf.stroke = penColour;
    paintOf.width = w;
    // The path runs half a pen width inside the box, so a stroke centred on it stays within: for a
    // pen of 4 the path lies 2 in and the ink covers 0 to 4. The fill reaches the middle of the
    // stroke, leaving no gap between them.
    rec->path(*d.canvas.clip, outline(w / 2.0), paintOf);
    return finish(d);
}

// A null pen or fewer than two points draws nothing and still succeeds. The page-dependent modes
// are rejected first, whatever the pen.
bool recordLines(Drawing& d, const std::vector<POINT>& points, bool closed) {
    PageRecorder* rec = d.recorder();
    if (!rec || !d.canDraw()) return false;
    const DcState& st = d.dc.state;
    const Paint paint = paintOfRop2(st.rop2);
    if (paint == Paint::Page) return false;
    if (paint == Paint::Nothing || st.penData.isNull() || points.size() < 2) return finish(d);
    VectorPath path;
    // A one-pixel line runs through the pixels' centres.
    path.moveTo(points[0].x + 0.5, points[0].y + 0.5);
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i].x + 0.5, points[i].y + 0.5);
    if (closed) path.close();
    PathPaint p;
    p.stroke = resolve(paint, d.value(st.penData.color));
    p.width = std::max(1, st.penData.width);
    p.stamped = p.width > 1; // wide pens are squares stamped along the line
    const std::vector<int>& dashes = st.penData.dashes();
    if (!dashes.empty()) {
        if (st.bkMode == OPAQUE) {
            // In opaque mode the gaps show the background colour. The copy is taken before the
            // dashes are assigned, so it draws an unbroken line, and it must be sent first for the
            // dashes to lie on top.
            PathPaint gaps = p;
            gaps.stroke = d.value(st.bkColor);
            rec->path(*d.canvas.clip, path, gaps);
        }
        p.dashes.assign(dashes.begin(), dashes.end());
    }
    rec->path(*d.canvas.clip, path, p);
    return finish(d);
}

// Fills the interior only. The corners stay on whole coordinates, without the half-pixel shift
// that recordLines uses for its strokes.
bool recordPolygonFill(Drawing& d, const std::vector<POINT>& points) {
    PageRecorder* rec = d.recorder();
    if (!rec || !d.canDraw()) return false;
    const DcState& st = d.dc.state;
    const Paint paint = paintOfRop2(st.rop2);
    if (paint == Paint::Page || !solidBrush(st.brushData)) return false;
    if (paint == Paint::Nothing || points.size() < 3) return finish(d);
    VectorPath path;
    path.moveTo(points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i)
        path.lineTo(points[i].x, points[i].y);
    path.close();
    PathPaint p = filled(resolve(paint, d.value(st.brushData.color)));
    // Any mode other than WINDING uses the even-odd rule, where an area enclosed twice stays
    // unfilled.
    p.evenOdd = st.polyFillMode != WINDING;
    rec->path(*d.canvas.clip, path, p);
    return finish(d);
}

// Renders the source rectangle at its own size into a temporary colour surface and hands that over
// with dest, so any scaling is left to the recorder.
bool recordBlit(Drawing& d, const Rect& dest, const Surface& src, const Rect& srcRect,
                const Source& source, std::uint8_t rop, bool mirrorX, bool mirrorY) {
    PageRecorder* rec = d.recorder();
    if (!rec || !d.canDraw()) return false;
    // Only copies of the source, plain or inverted, become images.
    if ((rop != 0xCC && rop != 0x33) || !src.bounds().contains(srcRect) || srcRect.isEmpty())
        return false;
    Surface pixels(srcRect.width(), srcRect.height(), PixelFormat::XRGB32);
    // A width other than the one requested means the surface could not be made.
    if (pixels.width() != srcRect.width()) return false;
    const Region all(pixels.bounds());
    Canvas canvas{&pixels, &all, {}};
    // Conversion and colours are kept, but the offsets are replaced because the temporary surface
    // starts at 0, 0: with srcRect.left at 12, its column 0 reads source column 12.
    Source s = source;
    s.surface = &src;
    s.dx = srcRect.left;
    s.dy = srcRect.top;
    ropBlit(canvas, pixels.bounds(), s, Pattern::Solid(0), rop);
    if (mirrorX)
        for (int y = 0; y < pixels.height(); ++y)
            std::reverse(pixels.row32(y), pixels.row32(y) + pixels.width());
    // Swapping stops at half the height, or the rows would be swapped back. With 5 rows, 0 trades
    // with 4 and 1 with 3, and row 2 stays.
    if (mirrorY)
        for (int y = 0; y < pixels.height() / 2; ++y)
            std::swap_ranges(pixels.row32(y), pixels.row32(y) + pixels.width(),
                             pixels.row32(pixels.height() - 1 - y));
    rec->image(*d.canvas.clip, dest, pixels);
    return finish(d);
}

// Text needs a font that comes from a file; a call without text may still paint its rectangles and
// lines. Clipping uses the call's own region, not the canvas's.
bool recordText(Drawing& d, const TextCall& call) {
    PageRecorder* rec = d.recorder();
    const bool hasText = !call.text.text.empty();
    if (!rec || !d.canDraw() ||
        (hasText && (!call.text.font || call.text.font->filePath().empty())))
        return false;
    // Later items cover earlier ones, so both backgrounds go before the text and the lines come
    // last.
    if (!call.opaque.isEmpty())
        rec->path(*call.clip, rectPath(call.opaque), filled(call.background));
    if (call.cellBackground && !call.cellBackground->isEmpty())
        rec->path(*call.clip, rectPath(*call.cellBackground), filled(call.background));
    // If the recorder refuses the text, the lines are left out and finish() is not reached.
    if (hasText && !rec->text(*call.clip, call.text)) return false;
    for (const Rect& line : call.lines)
        rec->path(*call.clip, rectPath(line), filled(call.text.colour));
    return finish(d);
}

} // namespace w16
