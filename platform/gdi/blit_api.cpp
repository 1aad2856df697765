// Rectangle fills and bitmap copies: PatBlt, BitBlt, StretchBlt, FillRect, FrameRect,
// InvertRect.
#include "gdi/blit.h"
#include "gdi/drawing.h"
#include "gdi/gdi_state.h"
#include "gdi/page_record.h"

#include <cstdlib>

using namespace w16;

namespace w16 {

// Fills in the conversion and leaves dx and dy to blitScaled. The colours come from different DCs:
// monochrome to colour uses the destination's text and background colours, colour to monochrome
// uses the source's background colour. With equal formats no conversion is set.
Source sourceFor(const Drawing& dest, DcObject& src, const Surface& srcSurface) {
    Source s;
    s.surface = &srcSurface;
    const bool destMono = dest.mono();
    if (srcSurface.isMono() && !destMono) {
        s.conversion = SourceConversion::MonoToColour;
        s.foreground = dest.dc.xrgb(dest.dc.state.textColor);
        s.background = dest.dc.xrgb(dest.dc.state.bkColor);
    } else if (!srcSurface.isMono() && destMono) {
        s.conversion = SourceConversion::ColourToMono;
        s.sourceBackground = src.xrgb(src.state.bkColor);
    }
    return s;
}

Rect signedExtent(int x, int y, int width, int height, bool& mirrorX, bool& mirrorY) {
    if (width < 0) {
        // The corner pixel itself belongs to the rectangle, hence the + 1: x = 10 with width -4
        // becomes x = 7 with width 4, covering pixels 7 to 10.
        x += width + 1;
        width = -width;
        // Toggled, not set: StretchBlt passes the same flags for destination and source, so two
        // negative extents cancel out and the picture is not mirrored.
        mirrorX = !mirrorX;
    }
    if (height < 0) {
        y += height + 1;
        height = -height;
        mirrorY = !mirrorY;
    }
    return Rect::fromSize(x, y, width, height);
}

// Equal sizes without mirroring go straight to ropBlit; otherwise the visible part is first
// stretched into a temporary surface, which is then combined with the destination.
void blitScaled(Drawing& d, const Rect& destLogical, const Surface& src, const Rect& srcRect,
                Source source, std::uint8_t rop, bool mirrorX, bool mirrorY) {
    Rect dest = d.dc.toSurface(destLogical);
    Rect visible = dest.intersected(d.canvas.clip->box());
    if (visible.isEmpty() || srcRect.isEmpty()) return;
    // The recorder gets the full destination and the unscaled source, so this has to come before
    // the stretch below. A copy that lies wholly outside the clip box has already returned and is
    // not recorded.
    if (d.recorder()) recordBlit(d, dest, src, srcRect, source, rop, mirrorX, mirrorY);
    Pattern pattern = d.brushPattern();
    if (!mirrorX && !mirrorY && destLogical.width() == srcRect.width() &&
        destLogical.height() == srcRect.height()) {
        source.surface = &src;
        // The offsets lead from a destination pixel to its source pixel: with dest.left 100 and
        // srcRect.left 20, dx is -80, so pixel 100 reads source pixel 20.
        source.dx = srcRect.left - dest.left;
        source.dy = srcRect.top - dest.top;
        ropBlit(d.canvas, dest, source, pattern, rop);
        return;
    }
    StretchCombine combine = d.dc.state.stretchMode == WHITEONBLACK   ? StretchCombine::Or
                             : d.dc.state.stretchMode == COLORONCOLOR ? StretchCombine::Delete
                                                                      : StretchCombine::And;
    // Stretching is limited to the part inside the clip box, given relative to the destination: if
    // dest starts at 100 and the clip box at 150, rel starts at 50. A huge stretch therefore costs
    // no more than its visible pixels.
    Rect rel = visible.translated(-dest.left, -dest.top);
    Surface scaled = stretchSurface(src, srcRect, destLogical.width(), destLogical.height(), rel,
                                    combine, mirrorX, mirrorY);
    // The temporary holds just the visible part, so its pixel 0 belongs at visible.left, and the
    // blit must cover visible, not dest. It lives until the end of this function, and source must
    // not be used after that.
    source.surface = &scaled;
    source.dx = -visible.left;
    source.dy = -visible.top;
    ropBlit(d.canvas, visible, source, pattern, rop);
}

} // namespace w16

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    DcObject* dc = findDC(hdc);
    const std::uint8_t index = ropIndex(rop);
    // An operation that reads a source cannot be done here, since there is no source DC; it fails
    // like a bad handle.
    if (!dc || ropUsesSource(index)) return FALSE;
    Drawing d(*dc);
    if (!d.canDraw()) return TRUE;
    // A null brush paints nothing, which counts as success. Operations that ignore the pattern,
    // such as inverting the destination, go on even with a null brush.
    if (ropUsesPattern(index) && dc->state.brushData.isNull()) return TRUE;
    const Rect r = d.toSurface(Rect::fromSize(x, y, width, height));
    ropFill(d.canvas, r, d.brushPattern(), index);
    if (d.recorder()) recordFill(d, r, dc->state.brushData, index);
    return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
    const std::uint8_t index = ropIndex(rop);
    // Without a source in the operation, src may be 0, but a handle that is given must still be
    // valid.
    if (!ropUsesSource(index))
        return findDC(src) || !src ? PatBlt(dest, x, y, width, height, rop) : FALSE;
    // Both rectangles get the same extents, so a negative width or height mirrors twice, which
    // cancels, and blitScaled takes its unscaled path.
    return StretchBlt(dest, x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int xSrc, int ySrc,
                int srcWidth, int srcHeight, DWORD rop) {
    DcObject* dd = findDC(dest);
    const std::uint8_t index = ropIndex(rop);
    if (!dd) return FALSE;
    if (!ropUsesSource(index)) return PatBlt(dest, x, y, width, height, rop);
    DcObject* sd = findDC(src);
    if (!sd) return FALSE;
    Surface* srcSurface = sd->device->surface();
    if (!srcSurface) return FALSE;
    Drawing d(*dd);
    // Bad handles have been refused by now; an empty copy or a DC that cannot draw is a success
    // that changes nothing.
    if (!d.canDraw() || width == 0 || height == 0 || srcWidth == 0 || srcHeight == 0) return TRUE;
    if (ropUsesPattern(index) && dd->state.brushData.isNull()) return TRUE;
    bool mirrorX = false, mirrorY = false;
    Rect destLogical = signedExtent(x, y, width, height, mirrorX, mirrorY);
    Rect srcLogical = signedExtent(xSrc, ySrc, srcWidth, srcHeight, mirrorX, mirrorY);
    // The source rectangle is converted with the origins of its own DC. The destination stays
    // logical, because blitScaled converts it with the destination DC.
    Rect srcRect = sd->toSurface(srcLogical);
    blitScaled(d, destLogical, *srcSurface, srcRect, sourceFor(d, *sd, *srcSurface), index, mirrorX,
               mirrorY);
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DcObject* dc = findDC(hdc);
    BrushObject* b = findBrush(brush);
    if (!dc || !rect || !b) return 0;
    Drawing d(*dc);
    // A null brush or a DC that cannot draw still returns 1; 0 is kept for bad handles and a null
    // rectangle.
    if (!b->data.isNull() && d.canDraw()) {
        const Rect r = dc->toSurface(Rect(*rect));
        // 0xF0 is the operation index of PATCOPY: the result is the brush pattern, whatever was
        // there before.
        ropFill(d.canvas, r, d.brushPattern(b->data), 0xF0);
        if (d.recorder()) recordFill(d, r, b->data, 0xF0);
    }
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DcObject* dc = findDC(hdc);
    BrushObject* b = findBrush(brush);
    if (!dc || !rect || !b) return 0;
    Drawing d(*dc);
    Rect r = dc->toSurface(Rect(*rect));
    if (b->data.isNull() || !d.canDraw() || r.isEmpty()) return 1;
    Pattern p = d.brushPattern(b->data);
    // The frame is one pixel thick and lies inside the rectangle. The side strips leave out the
    // top and bottom rows, so corners are not painted twice: for 0, 0, 10, 5 the rows are 0 and 4,
    // and the sides cover rows 1 to 3.
    ropFill(d.canvas, {r.left, r.top, r.right, r.top + 1}, p, 0xF0);
    ropFill(d.canvas, {r.left, r.bottom - 1, r.right, r.bottom}, p, 0xF0);
    ropFill(d.canvas, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, p, 0xF0);
    ropFill(d.canvas, {r.right - 1, r.top + 1, r.right, r.bottom - 1}, p, 0xF0);
    // Recorded as one fill of four rectangles, which must stay the same as the four drawn above.
    if (d.recorder())
        recordFill(d,
                   std::vector<Rect>{{r.left, r.top, r.right, r.top + 1},
                                     {r.left, r.bottom - 1, r.right, r.bottom},
                                     {r.left, r.top + 1, r.left + 1, r.bottom - 1},
                                     {r.right - 1, r.top + 1, r.right, r.bottom - 1}},
                   b->data, 0xF0);
    return 1;
}

void InvertRect(HDC hdc, const RECT* rect) {
    DcObject* dc = findDC(hdc);
    if (!dc || !rect) return;
    Drawing d(*dc);
    // Operation 0x55 inverts the destination and ignores the pattern, so the solid 0 is a mere
    // filler. A second call with the same rectangle restores the pixels.
    if (d.canDraw()) ropFill(d.canvas, dc->toSurface(Rect(*rect)), Pattern::Solid(0), 0x55);
}
