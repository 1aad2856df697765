// Regions and clipping.
#include "gdi/drawing.h"
#include "gdi/region_handle.h"
#include "kernel/instance.h"

using namespace w16;

namespace w16 {

Region* RegionFromHandle(HRGN region) {
    RegionObject* r = FindRegion(region);
    return r ? &r->region : nullptr;
}

HRGN CreateRegionHandle(const Region& region) {
    auto object = std::make_unique<RegionObject>();
    object->region = region;
    return AddGdiObject(HandleKind::Region, std::move(object));
}

} // namespace w16

namespace {

// The clip region of a DC, made explicit (no clip region means the whole device).
Region& explicitClip(DcObject& dc) {
    // Everything a device coordinate can reach; the visible region limits it further.
    if (!dc.state.clip) dc.state.clip = Region(Rect{-32768, -32768, 32767, 32767});
    return *dc.state.clip;
}

Rect deviceRect(const DcObject& dc, int l, int t, int r, int b) {
    POINT a = dc.toDevice(l, t), c = dc.toDevice(r, b);
    return Rect{a.x, a.y, c.x, c.y}.normalized();
}

} // namespace

int SelectClipRgn(HDC hdc, HRGN region) {
    DcObject* dc = FindDC(hdc);
    if (!dc) return ERROR;
    if (!region) {
        dc->state.clip.reset();
    } else {
        Region* r = RegionFromHandle(region);
        if (!r) return ERROR;
        dc->state.clip = *r;
    }
    dc->clipChanged();
    return dc->effectiveClip().complexity();
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DcObject* dc = FindDC(hdc);
    if (!dc) return ERROR;
    explicitClip(*dc).intersect(deviceRect(*dc, left, top, right, bottom));
    dc->clipChanged();
    return dc->effectiveClip().complexity();
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DcObject* dc = FindDC(hdc);
    if (!dc) return ERROR;
    explicitClip(*dc).subtract(deviceRect(*dc, left, top, right, bottom));
    dc->clipChanged();
    return dc->effectiveClip().complexity();
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
    DcObject* dc = FindDC(hdc);
    if (!dc) return ERROR;
    if (dc->state.clip) dc->state.clip->offset(dx, dy);
    dc->clipChanged();
    return dc->effectiveClip().complexity();
}

int GetClipBox(HDC hdc, RECT* rect) {
    DcObject* dc = FindDC(hdc);
    if (!dc || !rect) return ERROR;
    const Region& clip = dc->effectiveClip();
    Rect box = clip.box();
    if (!box.isEmpty()) {
        // Surface to logical.
        POINT o = dc->toSurface(0, 0);
        box = box.translated(-o.x, -o.y);
    }
    *rect = box.toRECT();
    return clip.complexity();
}

BOOL PtVisible(HDC hdc, int x, int y) {
    DcObject* dc = FindDC(hdc);
    if (!dc) return FALSE;
    POINT p = dc->toSurface(x, y);
    return dc->effectiveClip().contains(p.x, p.y) ? TRUE : FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* rect) {
    DcObject* dc = FindDC(hdc);
    if (!dc || !rect) return FALSE;
    return dc->effectiveClip().intersects(dc->toSurface(Rect(*rect).normalized())) ? TRUE : FALSE;
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    return CreateRegionHandle(Region(Rect{left, top, right, bottom}.normalized()));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) return 0;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

void SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    if (Region* r = RegionFromHandle(region)) r->set(Rect{left, top, right, bottom}.normalized());
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    Region* d = RegionFromHandle(dest);
    Region* a = RegionFromHandle(src1);
    if (!d || !a || mode < RGN_AND || mode > RGN_COPY) return ERROR;
    Region* b = RegionFromHandle(src2);
    if (mode != RGN_COPY && !b) return ERROR;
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
    default:
        break;
    }
    *d = std::move(result);
    return d->complexity();
}

BOOL EqualRgn(HRGN a, HRGN b) {
    Region* ra = RegionFromHandle(a);
    Region* rb = RegionFromHandle(b);
    return ra && rb && ra->equals(*rb) ? TRUE : FALSE;
}

int OffsetRgn(HRGN region, int dx, int dy) {
    Region* r = RegionFromHandle(region);
    if (!r) return ERROR;
    r->offset(dx, dy);
    return r->complexity();
}

int GetRgnBox(HRGN region, RECT* rect) {
    Region* r = RegionFromHandle(region);
    if (!r || !rect) return ERROR;
    *rect = r->box().toRECT();
    return r->complexity();
}

BOOL PtInRegion(HRGN region, int x, int y) {
    Region* r = RegionFromHandle(region);
    return r && r->contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
    Region* r = RegionFromHandle(region);
    return r && rect && r->intersects(Rect(*rect).normalized()) ? TRUE : FALSE;
}

namespace {

BOOL paintRegion(HDC hdc, HRGN region, const BrushData* brush, std::uint8_t rop) {
    DcObject* dc = FindDC(hdc);
    Region* r = RegionFromHandle(region);
    if (!dc || !r) return FALSE;
    Drawing d(*dc);
    if (!d.canDraw() || (brush && brush->isNull())) return TRUE;
    Pattern p = brush ? d.brushPattern(*brush) : Pattern::Solid(0);
    for (const Rect& rect : r->rects())
        RopFill(d.canvas, dc->toSurface(rect), p, rop);
    return TRUE;
}

} // namespace

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush) {
    BrushObject* b = FindBrush(brush);
    return b ? paintRegion(hdc, region, &b->data, 0xF0) : FALSE;
}

BOOL PaintRgn(HDC hdc, HRGN region) {
    DcObject* dc = FindDC(hdc);
    return dc ? paintRegion(hdc, region, &dc->state.brushData, 0xF0) : FALSE;
}

BOOL InvertRgn(HDC hdc, HRGN region) {
    return paintRegion(hdc, region, nullptr, 0x55);
}

BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height) {
    Region* r = RegionFromHandle(region);
    BrushObject* b = FindBrush(brush);
    if (!r || !b || width < 1 || height < 1) return FALSE;
    // The frame is the region minus itself shrunk by width and height on every side.
    Region inner = *r, shifted;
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
    frame.subtract(inner);
    HRGN temp = CreateRegionHandle(frame);
    BOOL ok = FillRgn(hdc, temp, brush);
    Instance::ensure().handles().remove(temp, HandleKind::Region);
    return ok;
}
