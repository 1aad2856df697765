// Creating, selecting, describing and deleting drawing objects.
#include "gdi/dc.h"
#include "gdi/dib.h"
#include "gdi/gdi_state.h"
#include "kernel/instance.h"

#include <w16/kernel.h>

#include <algorithm>
#include <cstring>

using namespace w16;

namespace {

// Bit 1 marks the hatch line in these 8 by 8 patterns (rows top to bottom).
constexpr BYTE kHatches[6][8] = {
    {0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00}, // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08}, // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}, // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08}, // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}, // HS_DIAGCROSS
};

HBRUSH addBrush(BrushData d) {
    return addGdiObject(HandleKind::Brush, std::make_unique<BrushObject>(std::move(d)));
}

// Follows the GetObject convention: a null buffer asks for the size needed, otherwise at most size
// bytes are copied and the count returned. For a two-byte WORD, a size of 10 copies 2 bytes and a
// size of 1 copies only the first.
template <class T> int copyOut(const T& value, int size, void* buffer) {
    if (!buffer) return static_cast<int>(sizeof(T));
    if (size <= 0) return 0;
    int n = std::min(size, static_cast<int>(sizeof(T)));
    std::memcpy(buffer, &value, static_cast<std::size_t>(n));
    return n;
}

} // namespace

// An index within range that makeStockObjects does not fill also yields 0, because the array
// starts zeroed.
HGDIOBJ GetStockObject(int index) {
    if (index < 0 || index > SYSTEM_FIXED_FONT) return 0;
    return Gdi().stock[static_cast<std::size_t>(index)];
}

// Dispatches on the kind of the handle and returns the handle selected before, which callers keep
// to restore the DC later. Palettes, icons and dead handles end in the default case and give 0.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    DcObject* dc = findDC(hdc);
    if (!dc || !object) return 0;
    switch (Instance::ensure().handles().kindOf(object)) {
    case HandleKind::Pen: {
        HPEN old = dc->state.pen;
        dc->state.pen = object;
        // The DC gets its own copy of the data, so drawing goes on after the pen is deleted. For
        // brushes the copy shares ownership of the pattern surface, which keeps that alive too.
        dc->state.penData = findPen(object)->data;
        return old;
    }
    case HandleKind::Brush: {
        HBRUSH old = dc->state.brush;
        dc->state.brush = object;
        dc->state.brushData = findBrush(object)->data;
        return old;
    }
    case HandleKind::Font: {
        HFONT old = dc->state.font;
        dc->state.font = object;
        // The realised font belongs to the previous selection and is dropped, so that it cannot be
        // used with the new handle.
        dc->state.realFont.reset();
        return old;
    }
    case HandleKind::Bitmap:
        return selectBitmap(*dc, hdc, object);
    case HandleKind::Region:
        // For a region the result is the clip call's status code in handle form, not a previous
        // object.
        return static_cast<HGDIOBJ>(SelectClipRgn(hdc, object));
    default:
        return 0;
    }
}

// Only the kinds listed here derive from GdiObject, so the switch must come before the cast. Icons
// and cursors are refused and go through DestroyIcon instead.
BOOL DeleteObject(HGDIOBJ object) {
    HandleTable& table = Instance::ensure().handles();
    HandleKind kind = table.kindOf(object);
    switch (kind) {
    case HandleKind::Pen:
    case HandleKind::Brush:
    case HandleKind::Font:
    case HandleKind::Bitmap:
    case HandleKind::Palette:
    case HandleKind::Region:
        break;
    default:
        return FALSE;
    }
    auto* o = static_cast<GdiObject*>(table.find(object, kind));
    // Deleting a stock object counts as success but leaves it in the table, since the whole
    // instance shares it.
    if (o->stock) return TRUE;
    // A bitmap is drawn on through its DC rather than copied at selection, so it cannot be deleted
    // while selected.
    if (kind == HandleKind::Bitmap && static_cast<BitmapObject*>(o)->selectedInto) return FALSE;
    return table.remove(object, kind) ? TRUE : FALSE;
}

// Builds the public structure for the object's kind from the internal data and lets copyOut apply
// the size rules. An unknown handle gives 0.
int GetObject(HGDIOBJ object, int size, void* buffer) {
    HandleTable& table = Instance::ensure().handles();
    switch (table.kindOf(object)) {
    case HandleKind::Pen: {
        const PenData& p = findPen(object)->data;
        LOGPEN lp{static_cast<UINT>(p.style), {p.width, 0}, p.color};
        return copyOut(lp, size, buffer);
    }
    case HandleKind::Brush: {
        const BrushData& b = findBrush(object)->data;
        LOGBRUSH lb{b.style, b.color, b.hatch};
        return copyOut(lb, size, buffer);
    }
    case HandleKind::Font:
        return copyOut(findFont(object)->logfont, size, buffer);
    case HandleKind::Bitmap: {
        BitmapObject* bm = findBitmap(object);
        BITMAP info{};
        // A discarded bitmap has no surface and is described by a structure of zeros.
        if (bm->surface) {
            const Surface& s = *bm->surface;
            info.bmWidth = s.width();
            info.bmHeight = s.height();
            info.bmWidthBytes = s.stride();
            info.bmPlanes = 1;
            info.bmBitsPixel = s.isMono() ? 1 : 32;
        }
        return copyOut(info, size, buffer);
    }
    case HandleKind::Palette: {
        // Only the number of entries is reported for a palette: 20 for the default one.
        WORD count = static_cast<WORD>(findPalette(object)->entries.size());
        return copyOut(count, size, buffer);
    }
    default:
        return 0;
    }
}

BOOL UnrealizeObject(HGDIOBJ object) {
    HandleKind kind = Instance::ensure().handles().kindOf(object);
    return kind == HandleKind::Brush || kind == HandleKind::Palette ? TRUE : FALSE;
}

HPEN CreatePen(int style, int width, COLORREF color) {
    if (style < PS_SOLID || style > PS_INSIDEFRAME) return 0;
    // Width 0 becomes 1 and 250 becomes 100. A PS_DASH pen of width 3 is then stored as PS_SOLID,
    // while PS_NULL and PS_INSIDEFRAME keep their style at any width.
    PenData d{style, std::clamp(width, 1, 100), color};
    // Styled lines exist only one pixel wide; wider ones are solid.
    if (d.width > 1 && style >= PS_DASH && style <= PS_DASHDOTDOT) d.style = PS_SOLID;
    return addGdiObject(HandleKind::Pen, std::make_unique<PenObject>(d));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (!pen) return 0;
    // Only the x part of the width is used. Style and range checks are left to CreatePen.
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    BrushData d;
    d.color = color;
    return addBrush(d);
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return 0;
    BrushData d;
    d.style = BS_HATCHED;
    d.color = color;
    d.hatch = hatch;
    // The hatch becomes a monochrome 8 by 8 surface, one byte per row, so kHatches can be copied
    // in directly. The range check above keeps the table index between 0 and 5.
    d.pattern = std::make_shared<Surface>(8, 8, PixelFormat::Mono1);
    for (int y = 0; y < 8; ++y)
        d.pattern->row(y)[0] = kHatches[hatch][y];
    return addBrush(d);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    if (!brush) return 0;
    switch (brush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(brush->lbColor);
    case BS_NULL:
        // Returns the shared stock brush instead of a new one. A caller may still pass it to
        // DeleteObject, which leaves it in place.
        return GetStockObject(NULL_BRUSH);
    case BS_HATCHED:
        return CreateHatchBrush(brush->lbHatch, brush->lbColor);
    case BS_PATTERN:
        // For this style lbHatch carries a bitmap handle, not a hatch index.
        return CreatePatternBrush(static_cast<HBITMAP>(brush->lbHatch));
    default:
        return 0;
    }
}

// The pixels are copied, so deleting or redrawing the bitmap later does not change the brush. The
// size check also protects the modulo below from a zero divisor.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    BitmapObject* bm = findBitmap(bitmap);
    if (!bm || !bm->surface) return 0;
    const Surface& src = *bm->surface;
    if (src.width() == 0 || src.height() == 0) return 0;
    // The bitmap's format is kept, so a monochrome bitmap gives a monochrome pattern. A width of 3
    // fills the columns 0, 1, 2, 0, 1, 2, 0, 1; of a larger bitmap only the top left 8 by 8 pixels
    // are used.
    auto pattern = std::make_shared<Surface>(8, 8, src.format());
    // Smaller bitmaps repeat to fill the 8 by 8 cell.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pattern->setPixel(x, y, src.pixel(x % src.width(), y % src.height()));
    BrushData d;
    d.style = BS_PATTERN;
    d.pattern = std::move(pattern);
    return addBrush(d);
}

HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage) {
    if (!packedDib || usage != DIB_RGB_COLORS) return 0;
    // No length comes with the pointer, so the caller must supply a complete packed DIB: header,
    // colour table and bits.
    auto dib = DibReader::fromPackedUnchecked(packedDib);
    if (!dib) return 0;
    std::optional<Surface> decoded = dib->decode(PixelFormat::XRGB32);
    if (!decoded || decoded->width() == 0) return 0;
    auto pattern = std::make_shared<Surface>(8, 8, PixelFormat::XRGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pattern->setPixel(x, y, decoded->pixel(x % decoded->width(), y % decoded->height()));
    BrushData d;
    d.style = BS_DIBPATTERN;
    d.pattern = std::move(pattern);
    return addBrush(d);
}

// The block needs to stay locked only during the call, because the brush keeps decoded pixels of
// its own and not a pointer into the block.
HBRUSH CreateDIBPatternBrush(HGLOBAL packedDib, UINT usage) {
    const void* p = GlobalLock(packedDib);
    if (!p) return 0;
    HBRUSH brush = CreateDIBPatternBrushPt(p, usage);
    GlobalUnlock(packedDib);
    return brush;
}
