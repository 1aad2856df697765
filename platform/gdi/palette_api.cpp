// Logical palettes. The screen is true colour, so realising a palette changes nothing;
// palettes still hold their entries for PALETTEINDEX colours and GetPaletteEntries.
#include "gdi/dc.h"
#include "gdi/gdi_state.h"

#include <algorithm>

using namespace w16;

// The palette is built from a header that must carry version 0x300 and between 1 and 1024 entries;
// null or any other header gives 0. The entries are copied into the new object, so the caller's
// structure is not referred to after the call.
HPALETTE CreatePalette(const LOGPALETTE* palette) {
    if (!palette || palette->palVersion != 0x300 || palette->palNumEntries == 0 ||
        palette->palNumEntries > 1024)
        return 0;
    auto object = std::make_unique<PaletteObject>();
    object->entries.assign(palette->palPalEntry, palette->palPalEntry + palette->palNumEntries);
    return addGdiObject(HandleKind::Palette, std::move(object));
}

// Both handles are looked up before the DC is changed, so a failure returns 0 and leaves the old
// palette selected. The last argument has no effect.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL) {
    DcObject* dc = findDC(hdc);
    if (!dc || !findPalette(palette)) return 0;
    HPALETTE old = dc->state.palette;
    dc->state.palette = palette;
    return old;
}

// Zero here is success, meaning that no entry was remapped; GDI_ERROR reports an unknown DC.
UINT RealizePalette(HDC hdc) {
    return findDC(hdc) ? 0 : GDI_ERROR;
}

UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries) {
    PaletteObject* p = findPalette(palette);
    if (!p) return 0;
    // A null buffer asks for the number of entries, whatever start and count say.
    if (!entries) return static_cast<UINT>(p->entries.size());
    if (start >= p->entries.size()) return 0;
    // The check of start above keeps this subtraction from wrapping. With 16 entries, start 10 and
    // count 20, n is 6.
    UINT n = std::min<UINT>(count, static_cast<UINT>(p->entries.size() - start));
    std::copy_n(p->entries.begin() + start, n, entries);
    return n;
}

UINT SetPaletteEntries(HPALETTE palette, UINT start, UINT count, const PALETTEENTRY* entries) {
    PaletteObject* p = findPalette(palette);
    // Stock palettes are shared, so they are refused here and keep their entries.
    if (!p || p->stock || !entries || start >= p->entries.size()) return 0;
    UINT n = std::min<UINT>(count, static_cast<UINT>(p->entries.size() - start));
    std::copy_n(entries, n, p->entries.begin() + start);
    return n;
}

UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color) {
    PaletteObject* p = findPalette(palette);
    if (!p || p->entries.empty()) return static_cast<UINT>(CLR_INVALID);
    UINT best = 0;
    // Minus one means no candidate yet, so entry 0 is taken first whatever its distance.
    long bestDistance = -1;
    for (std::size_t i = 0; i < p->entries.size(); ++i) {
        const PALETTEENTRY& e = p->entries[i];
        long dr = e.peRed - GetRValue(color), dg = e.peGreen - GetGValue(color),
             db = e.peBlue - GetBValue(color);
        long d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index when two entries are equally near.
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = static_cast<UINT>(i);
        }
    }
    return best;
}
