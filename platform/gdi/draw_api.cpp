// Pixels, lines and filled shapes.
#include "gdi/drawing.h"
#include "gdi/page_record.h"
#include "gdi/shapes.h"

#include <algorithm>
#include <vector>

using namespace w16;

// Patterns of one-pixel styled pens; the printer draws the same ones as vector dashes.
const std::vector<int>& w16::PenData::dashes() const {
    // Lengths alternate between drawn and skipped, starting with drawn, so a list needs an even
    // count to wrap correctly. The lists are static because PenStroke keeps a reference to the one
    // returned; an empty list means an unbroken line.
    static const std::vector<int> kNone, kDash{18, 6}, kDot{3, 3}, kDashDot{9, 6, 3, 6},
        kDashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH:
        return kDash;
    case PS_DOT:
        return kDot;
    case PS_DASHDOT:
        return kDashDot;
    case PS_DASHDOTDOT:
        return kDashDotDot;
    default:
        return kNone;
    }
}

namespace {

// Draws the pen along lines; the dash phase runs on across the segments of one call.
class PenStroke {
  public:
    explicit PenStroke(Drawing& d)
        : m_d(d), m_pen(d.dc.state.penData), m_value(d.value(m_pen.color)),
          m_bk(d.value(d.dc.state.bkColor)), m_rop(ropIndexFromRop2(d.dc.state.rop2)),
          m_dashes(m_pen.dashes()) {}

    void line(POINT a, POINT b) {
        if (m_pen.isNull() || !m_d.canDraw()) return;
        POINT sa = clamped(m_d.dc.toSurface(a.x, a.y)), sb = clamped(m_d.dc.toSurface(b.x, b.y));
        linePixels(sa, sb, [this](int x, int y) { plot(x, y); });
    }

  private:
    static POINT clamped(POINT p) { return {clampCoordinate(p.x), clampCoordinate(p.y)}; }

    void plot(int x, int y) {
        std::uint32_t v = m_value;
        if (!m_dashes.empty()) {
            // Read before the counter moves, so the last pixel of a run still belongs to it: with
            // 18, 6 the first 18 pixels are drawn, the next 6 are the gap, and the index wraps to
            // 0.
            bool on = (m_dashIndex % 2) == 0;
            if (++m_dashCount >= m_dashes[m_dashIndex]) {
                m_dashCount = 0;
                m_dashIndex = (m_dashIndex + 1) % m_dashes.size();
            }
            if (!on) {
                // The counter has already advanced, so a gap left untouched still uses up its
                // length.
                if (m_d.dc.state.bkMode != OPAQUE) return;
                v = m_bk;
            }
        }
        if (m_pen.width <= 1) {
            ropPixel(m_d.canvas, x, y, v, m_rop);
            return;
        }
        // The square is centred as far as whole pixels allow: width 3 covers x - 1 to x + 1, width
        // 4 covers x - 2 to x + 1.
        const int h = m_pen.width / 2;
        ropFill(m_d.canvas, Rect::fromSize(x - h, y - h, m_pen.width, m_pen.width),
                Pattern::Solid(v), m_rop);
    }

    Drawing& m_d;
    // Members are initialised in declaration order, and m_value and m_dashes are computed from
    // m_pen, so it has to stay above them.
    PenData m_pen;
    std::uint32_t m_value, m_bk;
    std::uint8_t m_rop;
    const std::vector<int>& m_dashes;
    std::size_t m_dashIndex = 0;
    int m_dashCount = 0;
};

// Logical points on the surface, clamped as the raster clamps them.
std::vector<POINT> surfacePoints(const DcObject& dc, std::vector<POINT> points) {
    for (POINT& p : points) {
        p = dc.toSurface(p.x, p.y);
        p = {clampCoordinate(p.x), clampCoordinate(p.y)};
    }
    return points;
}

// Outline with the pen, inside with the brush, both through the DC's binary operation.
BOOL drawShape(HDC hdc, int left, int top, int right, int bottom, int cw, int ch) {
    // cw and ch choose the corners: 0 for square, positive for rounded, negative for the full box
    // size, which makes an ellipse. Only a bad handle returns FALSE; having nothing to draw counts
    // as success.
    DcObject* dc = findDC(hdc);
    if (!dc) return FALSE;
    Drawing d(*dc);
    if (!d.canDraw()) return TRUE;
    Rect box = d.toSurface(Rect{left, top, right, bottom});
    box = {clampCoordinate(box.left), clampCoordinate(box.top), clampCoordinate(box.right),
           clampCoordinate(box.bottom)};
    const PenData& pen = dc->state.penData;
    const bool hasPen = !pen.isNull();
    if (!hasPen) {
        // Nothing outlines the shape, so it covers one pixel less to the right and bottom.
        box.right -= 1;
        box.bottom -= 1;
    }
    // Without a pen, a box one pixel wide or high has just become empty.
    if (box.isEmpty()) return TRUE;
    // Recorded before negative cw and ch are replaced, so recordShape receives them as the caller
    // passed them.
    if (d.recorder()) recordShape(d, box, cw, ch);
    if (cw < 0) cw = box.width();
    if (ch < 0) ch = box.height();
    ConvexShape shape(box, cw, ch);
    const std::uint8_t rop = ropIndexFromRop2(dc->state.rop2);
    const bool hasBrush = !dc->state.brushData.isNull();
    const Pattern brush = d.brushPattern();
    const Pattern penColour = d.solid(pen.color);
    // A pen of width 0 still outlines one pixel.
    const int inset = hasPen ? std::max(1, pen.width) : 0;
    const Rect visible = d.canvas.clip->box();
    // Rows outside the clip box are never visited, which bounds the work for a huge shape.
    for (int y = std::max(box.top, visible.top); y < std::min(box.bottom, visible.bottom); ++y) {
        auto [l, r] = shape.span(y);
        if (l >= r) continue;
        auto [il, ir] = inset ? shape.interior(y, inset) : std::pair{l, r};
        // This row has no inside, so the empty pair sends the whole span to the pen below.
        if (il >= ir) {
            il = ir = l;
        }
        if (hasBrush && il < ir) ropFill(d.canvas, {il, y, ir, y + 1}, brush, rop);
        if (!hasPen) continue;
        if (il == ir) {
            ropFill(d.canvas, {l, y, r, y + 1}, penColour, rop);
        } else {
            // The pen takes what the brush left on each side: for span 0 to 10 with interior 1 to
            // 9, columns 0 and 9. Brush and pen share no pixel, which matters when the operation
            // combines with what is already there, such as XOR.
            ropFill(d.canvas, {l, y, il, y + 1}, penColour, rop);
            ropFill(d.canvas, {ir, y, r, y + 1}, penColour, rop);
        }
    }
    return TRUE;
}

} // namespace

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DcObject* dc = findDC(hdc);
    if (!dc) return CLR_INVALID;
    Drawing d(*dc);
    POINT p = dc->toSurface(x, y);
    if (!d.canDraw() || !d.canvas.clip->contains(p.x, p.y)) return CLR_INVALID;
    std::uint32_t v = d.value(color);
    ropPixel(d.canvas, p.x, p.y, v, 0xF0);
    // A single pixel is recorded as a 1 x 1 fill with a brush of the requested colour.
    if (d.recorder()) {
        BrushData dot;
        dot.color = color;
        recordFill(d, Rect::fromSize(p.x, p.y, 1, 1), dot, 0xF0);
    }
    // v has red in its high colour byte while a COLORREF has it in the low one: 0xFF8000 is
    // returned as 0x0080FF.
    return RGB(static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v));
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DcObject* dc = findDC(hdc);
    if (!dc || !dc->surface()) return CLR_INVALID;
    POINT p = dc->toSurface(x, y);
    // Reading obeys the clip as well: a point outside it gives CLR_INVALID, not the colour stored
    // there.
    if (!dc->effectiveClip().contains(p.x, p.y)) return CLR_INVALID;
    std::uint32_t v = dc->surface()->pixel(p.x, p.y);
    return RGB(static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v));
}

DWORD MoveTo(HDC hdc, int x, int y) {
    DcObject* dc = findDC(hdc);
    if (!dc) return 0;
    POINT old = dc->state.position;
    dc->state.position = {x, y};
    // Each coordinate keeps just its low 16 bits, so 70000 comes back as 4464; MoveToEx returns
    // them whole. A bad handle gives 0, the same as an old position of (0, 0).
    return MAKELONG(static_cast<WORD>(old.x), static_cast<WORD>(old.y));
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
    DcObject* dc = findDC(hdc);
    if (!dc) return FALSE;
    if (previous) *previous = dc->state.position;
    dc->state.position = {x, y};
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DcObject* dc = findDC(hdc);
    if (!dc) return FALSE;
    {
        Drawing d(*dc);
        PenStroke(d).line(dc->state.position, {x, y});
        if (d.recorder())
            recordLines(d, surfacePoints(*dc, std::vector<POINT>{dc->state.position, {x, y}}),
                        false);
    }
    // Set last, since the stroke and the record both start from the old position. It moves even
    // when nothing could be drawn.
    dc->state.position = {x, y};
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    DcObject* dc = findDC(hdc);
    if (!dc || !points || count < 2) return FALSE;
    Drawing d(*dc);
    // A new stroke for each segment would restart the dashes at each corner. The current position
    // is neither used nor moved.
    PenStroke stroke(d);
    for (int i = 0; i + 1 < count; ++i)
        stroke.line(points[i], points[i + 1]);
    if (d.recorder())
        recordLines(d, surfacePoints(*dc, std::vector<POINT>(points, points + count)), false);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    DcObject* dc = findDC(hdc);
    if (!dc || !points || count < 2) return FALSE;
    Drawing d(*dc);
    if (!d.canDraw()) return TRUE;
    // The inside is filled first so that the outline lies over its edge.
    if (!dc->state.brushData.isNull()) {
        std::vector<POINT> surf(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            POINT p = dc->toSurface(points[i].x, points[i].y);
            surf[i] = {clampCoordinate(p.x), clampCoordinate(p.y)};
        }
        const Rect visible = d.canvas.clip->box();
        const Pattern brush = d.brushPattern();
        const std::uint8_t rop = ropIndexFromRop2(dc->state.rop2);
        polygonSpans(surf.data(), count, dc->state.polyFillMode == WINDING, visible.top,
                     visible.bottom, [&](int y, int x0, int x1) {
                         ropFill(d.canvas, {x0, y, x1, y + 1}, brush, rop);
                     });
    }
    PenStroke stroke(d);
    // The modulo closes the figure: with 3 points, the last line runs from point 2 back to point
    // 0.
    for (int i = 0; i < count; ++i)
        stroke.line(points[i], points[(i + 1) % count]);
    if (d.recorder()) {
        const std::vector<POINT> surf =
            surfacePoints(*dc, std::vector<POINT>(points, points + count));
        // A null brush leaves no fill to record and counts as success. If recording the fill
        // fails, the outline is not tried, so recorded is true only when both parts succeed.
        d.recorded = (dc->state.brushData.isNull() || recordPolygonFill(d, surf)) &&
                     recordLines(d, surf, true);
    }
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    return drawShape(hdc, left, top, right, bottom, 0, 0);
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int ew, int eh) {
    // Negative corner sizes are raised to 0, because drawShape would take them for an ellipse.
    return drawShape(hdc, left, top, right, bottom, std::max(ew, 0), std::max(eh, 0));
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    return drawShape(hdc, left, top, right, bottom, -1, -1);
}
