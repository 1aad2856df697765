// Regions and clipping.
#include "gdi/drawing.h"
#include "gdi/page_record.h"
#include "gdi/region_handle.h"
#include "gdi/shapes.h"
#include "kernel/instance.h"

#include <algorithm>
#include <vector>

using namespace w16;

namespace w16 {

// The pointer leads into the object behind the handle, so SetRectRgn, CombineRgn and OffsetRgn
// change the region in place by writing through it.
Region* regionFromHandle(HRGN region) {
    RegionObject* r = findRegion(region);
    return r ? &r->region : nullptr;
}

HRGN createRegionHandle(const Region& region) {
    auto object = std::make_unique<RegionObject>();
    object->region = region;
    return addGdiObject(HandleKind::Region, std::move(object));
}

} // namespace w16

namespace {

// The clip region of a DC, made explicit (no clip region means the whole device).
Region& explicitClip(DcObject& dc) {
    // Everything a device coordinate can reach; the visible region limits it further.
    if (!dc.state.clip) dc.state.clip = Region(Rect{-32768, -32768, 32767, 32767});
    // The reference is to the DC's own state, so intersecting or subtracting edits the clip
    // directly. Callers follow up with clipChanged() before they read effectiveClip().
    return *dc.state.clip;
}

// Both corners are mapped first and put in order afterwards, because the caller may give them the
// wrong way round. Mapped corners (50, 10) and (20, 40) become the rectangle 20, 10, 50, 40.
Rect deviceRect(const DcObject& dc, int l, int t, int r, int b) {
    POINT a = dc.toDevice(l, t), c = dc.toDevice(r, b);
    return Rect{a.x, a.y, c.x, c.y}.normalized();
}

} // namespace

// A zero handle removes the clip region, while a bad handle fails and leaves the old clip in
// place. The region is copied, so later changes through its handle do not reach the DC. Its
// coordinates are taken as they are, unlike those of IntersectClipRect, which go through
// toDevice().
int SelectClipRgn(HDC hdc, HRGN region) {
    DcObject* dc = findDC(hdc);
    if (!dc) return ERROR;
    if (!region) {
        dc->state.clip.reset();
    } else {
        Region* r = regionFromHandle(region);
        if (!r) return ERROR;
        dc->state.clip = *r;
    }
    dc->clipChanged();
    // The result describes the effective clip, which can be simpler or more complex than the
    // region just selected.
    return dc->effectiveClip().complexity();
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DcObject* dc = findDC(hdc);
    if (!dc) return ERROR;
    // On a DC without a clip region the intersection starts from the full coordinate range, so the
    // result is the given rectangle itself, cut to that range.
    explicitClip(*dc).intersect(deviceRect(*dc, left, top, right, bottom));
    dc->clipChanged();
    return dc->effectiveClip().complexity();
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DcObject* dc = findDC(hdc);
    if (!dc) return ERROR;
    // Subtraction needs something to subtract from, which is why a missing clip region is made
    // explicit first. A rectangle taken out of the middle leaves a clip of several rectangles.
    explicitClip(*dc).subtract(deviceRect(*dc, left, top, right, bottom));
    dc->clipChanged();
    return dc->effectiveClip().complexity();
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
    DcObject* dc = findDC(hdc);
    if (!dc) return ERROR;
    // Without a clip region there is nothing to move, and the call still reports the effective
    // clip. The distances are applied without any mapping.
    if (dc->state.clip) dc->state.clip->offset(dx, dy);
    dc->clipChanged();
    return dc->effectiveClip().complexity();
}

int GetClipBox(HDC hdc, RECT* rect) {
    DcObject* dc = findDC(hdc);
    if (!dc || !rect) return ERROR;
    const Region& clip = dc->effectiveClip();
    Rect box = clip.box();
    // An empty clip must report 0, 0, 0, 0, so only a box with pixels in it is shifted.
    if (!box.isEmpty()) {
        // Surface to logical.
        POINT o = dc->toSurface(0, 0);
        // The surface position of logical (0, 0) is subtracted from the box. With that origin at
        // (10, 20), a box of 10, 20, 50, 60 becomes 0, 0, 40, 40.
        box = box.translated(-o.x, -o.y);
    }
    *rect = box.toRECT();
    return clip.complexity();
}

BOOL PtVisible(HDC hdc, int x, int y) {
    DcObject* dc = findDC(hdc);
    if (!dc) return FALSE;
    // The effective clip is kept in surface coordinates, so the point has to be mapped before the
    // test.
    POINT p = dc->toSurface(x, y);
    return dc->effectiveClip().contains(p.x, p.y) ? TRUE : FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* rect) {
    DcObject* dc = findDC(hdc);
    if (!dc || !rect) return FALSE;
    // Region tests treat a reversed rectangle as empty and would find no overlap, hence the
    // normalising.
    return dc->effectiveClip().intersects(dc->toSurface(Rect(*rect).normalized())) ? TRUE : FALSE;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    // A reversed rectangle would be dropped as empty by the Region constructor, so the edges are
    // ordered first. One of zero width or height still gives a handle, to an empty region.
    return createRegionHandle(Region(Rect{left, top, right, bottom}.normalized()));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) return 0;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

void SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    if (Region* r = regionFromHandle(region)) r->set(Rect{left, top, right, bottom}.normalized());
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    Region* d = regionFromHandle(dest);
    Region* a = regionFromHandle(src1);
    // The range test relies on RGN_AND and RGN_COPY being the lowest and highest modes.
    if (!d || !a || mode < RGN_AND || mode > RGN_COPY) return ERROR;
    Region* b = regionFromHandle(src2);
    // The second source is required only by the modes that read it; RGN_COPY accepts any value
    // there.
    if (mode != RGN_COPY && !b) return ERROR;
    // The work is done on a copy and stored at the end, so dest may be the same handle as either
    // source.
    Region result = *a;
    switch (mode) {
    case RGN_AND:
        result.intersect(*b);
        break;
    case RGN_OR:
        result.unite(*b);
        break;
    case RGN_XOR:
        result.exclusiveOr(*b);
        break;
    case RGN_DIFF:
        result.subtract(*b);
        break;
    // Only RGN_COPY gets here, and result already holds the first source.
    default:
        break;
    }
    *d = std::move(result);
    return d->complexity();
}

// A bad handle compares unequal to everything, even to itself.
BOOL EqualRgn(HRGN a, HRGN b) {
    Region* ra = regionFromHandle(a);
    Region* rb = regionFromHandle(b);
    return ra && rb && ra->equals(*rb) ? TRUE : FALSE;
}

int OffsetRgn(HRGN region, int dx, int dy) {
    Region* r = regionFromHandle(region);
    if (!r) return ERROR;
    r->offset(dx, dy);
    return r->complexity();
}

int GetRgnBox(HRGN region, RECT* rect) {
    Region* r = regionFromHandle(region);
    if (!r || !rect) return ERROR;
    *rect = r->box().toRECT();
    // For an empty region the rectangle is all zeros, and NULLREGION tells the caller so.
    return r->complexity();
}

BOOL PtInRegion(HRGN region, int x, int y) {
    Region* r = regionFromHandle(region);
    return r && r->contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
    Region* r = regionFromHandle(region);
    return r && rect && r->intersects(Rect(*rect).normalized()) ? TRUE : FALSE;
}

namespace {

// Shared by the fill, paint and invert calls. A null brush means that the rop needs no pattern,
// and a plain solid one is passed in its place.
BOOL paintRegion(HDC hdc, HRGN region, const BrushData* brush, std::uint8_t rop) {
    DcObject* dc = findDC(hdc);
    Region* r = regionFromHandle(region);
    if (!dc || !r) return FALSE;
    Drawing d(*dc);
    // Having nothing to draw on, or a null brush, counts as success; only bad handles fail.
    if (!d.canDraw() || (brush && brush->isNull())) return TRUE;
    Pattern p = brush ? d.brushPattern(*brush) : Pattern::Solid(0);
    // The rectangles of a region never overlap, so each pixel gets the rop once. With a rop that
    // depends on the old pixel, a second pass would spoil the result.
    for (const Rect& rect : r->rects())
        ropFill(d.canvas, dc->toSurface(rect), p, rop);
    // The recorder gets the same rectangles in surface coordinates, but only for brush fills;
    // painting without a brush is not recorded.
    if (brush && d.recorder()) {
        std::vector<Rect> rects;
        for (const Rect& rect : r->rects())
            rects.push_back(dc->toSurface(rect));
        recordFill(d, rects, *brush, rop);
    }
    return TRUE;
}

} // namespace

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush) {
    BrushObject* b = findBrush(brush);
    return b ? paintRegion(hdc, region, &b->data, 0xF0) : FALSE;
}

BOOL PaintRgn(HDC hdc, HRGN region) {
    DcObject* dc = findDC(hdc);
    return dc ? paintRegion(hdc, region, &dc->state.brushData, 0xF0) : FALSE;
}

BOOL InvertRgn(HDC hdc, HRGN region) {
    return paintRegion(hdc, region, nullptr, 0x55);
}

BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height) {
    Region* r = regionFromHandle(region);
    BrushObject* b = findBrush(brush);
    if (!r || !b || width < 1 || height < 1) return FALSE;
    // The frame is the region minus itself shrunk by width and height on every side.
    Region inner = *r, shifted;
    // A pixel stays in inner only if the pixels at distance width to its left and right are also
    // in the region. For columns 0 to 10 and width 2, the shifted copies cover -2 to 8 and 2 to
    // 12, which leaves 2 to 8.
    for (int dx : {-width, width}) {
        shifted = *r;
        shifted.offset(dx, 0);
        inner.intersect(shifted);
    }
    for (int dy : {-height, height}) {
        shifted = *r;
        shifted.offset(0, dy);
        inner.intersect(shifted);
    }
    Region frame = *r;
    // Where the region is too narrow for an inner part, inner is empty and the frame is the whole
    // region.
    frame.subtract(inner);
    HRGN temp = createRegionHandle(frame);
    BOOL ok = FillRgn(hdc, temp, brush);
    // The temporary handle exists only to reuse FillRgn and is removed whether or not the fill
    // worked, so calls do not use up the table.
    Instance::ensure().handles().remove(temp, HandleKind::Region);
    return ok;
}

namespace {

// A region from row spans of a shape, row by row (rows far outside any surface are
// dropped so the work stays bounded).
template <class SpanOf> HRGN regionFromRows(int top, int bottom, SpanOf spanOf) {
    top = std::max(top, -kCoordinateLimit);
    bottom = std::min(bottom, kCoordinateLimit);
    std::vector<Rect> rows;
    for (int y = top; y < bottom; ++y) {
        auto [l, r] = spanOf(y);
        if (l < r) rows.push_back({l, y, r, y + 1});
    }
    // Equal neighbouring rows merge into bands before the region sees them.
    Region region;
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i + 1;
        // Empty rows were skipped above, so equal columns are not enough: the rows must also
        // touch. Rows 3, 4 and 5 with the same columns become one rectangle from 3 to 6.
        while (j < rows.size() && rows[j].left == rows[i].left && rows[j].right == rows[i].right &&
               rows[j].top == rows[j - 1].bottom)
            ++j;
        region.unite(Rect{rows[i].left, rows[i].top, rows[i].right, rows[j - 1].bottom});
        i = j;
    }
    return createRegionHandle(region);
}

// A negative corner size stands for the full side of the box, which turns the shape into an
// ellipse. Clamping comes first, so the width and height cannot overflow.
HRGN convexRegion(int left, int top, int right, int bottom, int cw, int ch) {
    Rect box = Rect{clampCoordinate(left), clampCoordinate(top), clampCoordinate(right),
                    clampCoordinate(bottom)}
                   .normalized();
    ConvexShape shape(box, cw < 0 ? box.width() : cw, ch < 0 ? box.height() : ch);
    return regionFromRows(box.top, box.bottom, [&](int y) { return shape.span(y); });
}

} // namespace

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
    return convexRegion(left, top, right, bottom, -1, -1);
}

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
    return rect ? CreateEllipticRgn(rect->left, rect->top, rect->right, rect->bottom) : 0;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth,
                        int ellipseHeight) {
    // Negative sizes are raised to 0 here, since convexRegion would otherwise take them as a
    // request for an ellipse.
    return convexRegion(left, top, right, bottom, std::max(0, ellipseWidth),
                        std::max(0, ellipseHeight));
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
    if (!points || count < 3 || (fillMode != ALTERNATE && fillMode != WINDING)) return 0;
    // The points are clamped in a copy because the caller's array is read-only.
    std::vector<POINT> pts(points, points + count);
    for (POINT& p : pts)
        p = {clampCoordinate(p.x), clampCoordinate(p.y)};
    Region region;
    // Each span arrives as a rectangle one row high. A polygon that covers no pixel centre still
    // yields a handle, to an empty region.
    polygonSpans(pts.data(), count, fillMode == WINDING, -kCoordinateLimit, kCoordinateLimit,
                 [&](int y, int x0, int x1) {
                     region.unite(Rect{x0, y, x1, y + 1});
                 });
    return createRegionHandle(region);
}
