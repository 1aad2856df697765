// The drawing objects behind GDI handles: pens, brushes, bitmaps, palettes, regions and
// icons. (Fonts are in font.h.) A device context copies what it needs from an object when
// it is selected, so deleting a selected pen or brush never leaves the context dangling.
#pragma once

#include "gdi/region.h"
#include "gdi/surface.h"
#include "kernel/handle_table.h"

#include <w16/gdi.h>

#include <vector>

namespace w16 {

// Common base: stock objects are permanent and DeleteObject leaves them alone.
class GdiObject : public HandleObject {
  public:
    bool stock = false;
};

struct PenData {
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = RGB(0, 0, 0);
    bool isNull() const { return style == PS_NULL; }
    // The dash pattern of the style, in pixels on, off, on, off ...; empty for a solid line.
    const std::vector<int>& dashes() const;
};

struct BrushData {
    UINT style = BS_SOLID;
    COLORREF color = RGB(255, 255, 255);
    int hatch = 0;
    SurfacePtr pattern; // BS_PATTERN / BS_DIBPATTERN / BS_HATCHED: an 8 by 8 surface
    int sysColor = -1;  // a system-colour brush follows SetSysColors
    bool isNull() const { return style == BS_NULL; }
};

class PenObject final : public GdiObject {
  public:
    explicit PenObject(PenData d) : data(d) {}
    PenData data;
};

class BrushObject final : public GdiObject {
  public:
    explicit BrushObject(BrushData d) : data(std::move(d)) {}
    BrushData data;
};

class BitmapObject final : public GdiObject {
  public:
    explicit BitmapObject(SurfacePtr s) : surface(std::move(s)) {}
    SurfacePtr surface; // null once discarded
    bool discardable = false;
    HDC selectedInto = 0;
};

class PaletteObject final : public GdiObject {
  public:
    std::vector<PALETTEENTRY> entries;
};

class RegionObject final : public GdiObject {
  public:
    Region region;
};

// An icon or cursor: the AND mask (monochrome) and the XOR image (colour), same size.
class IconObject final : public HandleObject {
  public:
    IconObject(SurfacePtr andMask, SurfacePtr xorImage, POINT hot)
        : mask(std::move(andMask)), image(std::move(xorImage)), hotspot(hot) {}
    SurfacePtr mask;
    SurfacePtr image;
    POINT hotspot;
};

// Handle helpers: the object behind a live handle of that kind, or nullptr.
PenObject* findPen(HPEN h);
BrushObject* findBrush(HBRUSH h);
BitmapObject* findBitmap(HBITMAP h);
PaletteObject* findPalette(HPALETTE h);
RegionObject* findRegion(HRGN h);
IconObject* findIcon(HICON h); // icons and cursors

// Registers an object; returns its handle or 0 when the table is full.
HANDLE addGdiObject(HandleKind kind, std::unique_ptr<HandleObject> object);

} // namespace w16
