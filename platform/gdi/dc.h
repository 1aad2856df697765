// A device context: a device plus the drawing state (objects, colours, modes, origins,
// clip region) and a stack of saved states.
#pragma once

#include "gdi/device.h"
#include "gdi/font.h"
#include "gdi/objects.h"
#include "gdi/raster.h"
#include "gdi/region.h"

#include <w16/gdi.h>

#include <memory>
#include <optional>
#include <vector>

namespace w16 {

struct DcState {
    HPEN pen = 0;
    PenData penData;
    HBRUSH brush = 0;
    BrushData brushData;
    HFONT font = 0;
    std::shared_ptr<RealFont> realFont; // the selected font once used, kept if it is deleted
    HBITMAP bitmap = 0;                 // memory DCs
    HPALETTE palette = 0;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    int polyFillMode = ALTERNATE;
    int mapMode = MM_TEXT;
    int charExtra = 0;
    UINT textAlign = TA_LEFT | TA_TOP;
    POINT windowOrg{0, 0};
    POINT viewportOrg{0, 0};
    POINT brushOrg{0, 0};
    POINT position{0, 0};
    std::optional<Region> clip; // device coordinates; nullopt: no clip region
};

// The last brush pattern converted for a DC, and what it was converted for.
struct PatternCacheKey {
    const Surface* cells;
    UINT style;
    COLORREF color, text, background;
    bool mono;
    POINT brushOrg, origin;
    int bkMode;
    bool operator==(const PatternCacheKey& o) const {
        return bkMode == o.bkMode && cells == o.cells && style == o.style && color == o.color &&
               text == o.text && background == o.background && mono == o.mono &&
               brushOrg.x == o.brushOrg.x && brushOrg.y == o.brushOrg.y && origin.x == o.origin.x &&
               origin.y == o.origin.y;
    }
};
struct PatternCache {
    PatternCacheKey key;
    Pattern pattern;
    SurfacePtr cells; // held, so that the key's address cannot be reused meanwhile
};

class DcObject final : public HandleObject {
  public:
    explicit DcObject(std::shared_ptr<Device> d) : device(std::move(d)) {}

    std::shared_ptr<Device> device;
    DcState state;
    std::vector<DcState> saved;
    bool infoOnly = false; // an information context draws nothing

    Surface* surface() { return infoOnly ? nullptr : device->surface(); }

    // Logical point to device point and to surface point.
    POINT toDevice(int x, int y) const {
        return {x - state.windowOrg.x + state.viewportOrg.x,
                y - state.windowOrg.y + state.viewportOrg.y};
    }
    POINT toSurface(int x, int y) const {
        POINT d = toDevice(x, y), o = device->origin();
        return {d.x + o.x, d.y + o.y};
    }
    Rect toSurface(const Rect& r) const {
        POINT p = toSurface(0, 0);
        return r.translated(p.x, p.y);
    }

    // What may be drawn, in surface coordinates: surface ∩ visible region ∩ clip region.
    const Region& effectiveClip();
    void clipChanged() { m_clipValid = false; }

    // A colour of this DC's state resolved to XRGB (palette indexes through the selected
    // palette).
    std::uint32_t xrgb(COLORREF c) const;

    std::shared_ptr<RealFont> font();

    std::optional<PatternCache> patternCache;

  private:
    Region m_clip;
    bool m_clipValid = false;
    std::uint32_t m_clipGeneration = 0;
    const Surface* m_clipSurface = nullptr;
};

DcObject* findDC(HDC h);

// Default state of a new context (stock pen, brush, font, palette).
DcState defaultDcState();

// Selects a bitmap into a memory DC (with ownership bookkeeping); the previous bitmap,
// or 0 when it cannot be selected.
HBITMAP selectBitmap(DcObject& dc, HDC hdc, HBITMAP bitmap);

} // namespace w16
