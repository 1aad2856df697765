/*
 * Connects device contexts to what they draw on and to the objects selected into them. Handles are
 * looked up in the current instance's table, and a context combines its device's surface, origin
 * and visible region with its own state when clipping, colours or fonts are asked for. The clip is
 * cached: device changes reach it through the generation counter, while a change to the state's
 * own clip must be announced with clipChanged().
 */
#include "gdi/dc.h"

#include "gdi/display_dc.h"
#include "gdi/gdi_state.h"
#include "gdi/screen.h"
#include "kernel/instance.h"

namespace w16 {

// --- devices -----------------------------------------------------------------------------

DisplayDevice::DisplayDevice(POINT origin, std::optional<Region> visible)
    : m_origin(origin), m_visible(std::move(visible)) {}

Surface* DisplayDevice::surface() {
    return &Screen();
}

void DisplayDevice::damaged(const Rect& r) {
    AddScreenDamage(r);
}

void DisplayDevice::setOrigin(POINT origin) {
    m_origin = origin;
    // The generation moves on so that contexts on this device rebuild their cached clip, which was
    // computed with the old origin.
    changed();
}

void DisplayDevice::setVisibleRegion(std::optional<Region> visible) {
    m_visible = std::move(visible);
    changed();
}

// --- handles -----------------------------------------------------------------------------

template <class T> T* FindGdi(HANDLE h, HandleKind kind) {
    // A lookup does not create an instance; without a current one nothing is found. AddGdiObject,
    // in contrast, calls ensure().
    Instance* in = Instance::current();
    if (!in || !h) return nullptr;
    return in->handles().get<T>(h, kind);
}

PenObject* FindPen(HPEN h) {
    return FindGdi<PenObject>(h, HandleKind::Pen);
}
BrushObject* FindBrush(HBRUSH h) {
    return FindGdi<BrushObject>(h, HandleKind::Brush);
}
BitmapObject* FindBitmap(HBITMAP h) {
    return FindGdi<BitmapObject>(h, HandleKind::Bitmap);
}
PaletteObject* FindPalette(HPALETTE h) {
    return FindGdi<PaletteObject>(h, HandleKind::Palette);
}
RegionObject* FindRegion(HRGN h) {
    return FindGdi<RegionObject>(h, HandleKind::Region);
}
FontObject* FindFont(HFONT h) {
    return FindGdi<FontObject>(h, HandleKind::Font);
}
DcObject* FindDC(HDC h) {
    return FindGdi<DcObject>(h, HandleKind::DC);
}
// Icons and cursors share one object type but are filed under two handle kinds, so both are tried.
IconObject* FindIcon(HICON h) {
    if (auto* i = FindGdi<IconObject>(h, HandleKind::Icon)) return i;
    return FindGdi<IconObject>(h, HandleKind::Cursor);
}

HANDLE AddGdiObject(HandleKind kind, std::unique_ptr<HandleObject> object) {
    Gdi(); // stock objects first, so they keep the low handles
    return Instance::ensure().handles().add(kind, std::move(object));
}

// --- DC state ----------------------------------------------------------------------------

DcState DefaultDcState() {
    // Gdi() has to come first, since the stock handles are dereferenced below without a check. Pen
    // and brush data are copied next to their handles; realFont stays empty until font() is first
    // called.
    GdiState& g = Gdi();
    DcState s;
    s.pen = g.stock[BLACK_PEN];
    s.penData = FindPen(s.pen)->data;
    s.brush = g.stock[WHITE_BRUSH];
    s.brushData = FindBrush(s.brush)->data;
    s.font = g.stock[SYSTEM_FONT];
    s.palette = g.stock[DEFAULT_PALETTE];
    return s;
}

// The reference is to the cached member, so a later call may change what it refers to. The surface
// is compared as well as the generation because infoOnly can turn it to null without the device
// changing. No surface gives an empty clip.
const Region& DcObject::effectiveClip() {
    Surface* s = surface();
    if (m_clipValid && m_clipGeneration == device->generation() && m_clipSurface == s)
        return m_clip;
    m_clipValid = true;
    m_clipGeneration = device->generation();
    m_clipSurface = s;
    m_clip.clear();
    if (!s) return m_clip;
    m_clip.set(s->bounds());
    if (const Region* vis = device->visibleRegion()) m_clip.intersect(*vis);
    if (state.clip) {
        // Works on a copy, since the state keeps its clip in device coordinates. With the origin
        // at (100, 50), a clip starting at (0, 0) starts at (100, 50) on the surface.
        Region c = *state.clip;
        POINT o = device->origin();
        c.offset(o.x, o.y);
        m_clip.intersect(c);
    }
    return m_clip;
}

std::uint32_t DcObject::xrgb(COLORREF c) const {
    // A high byte of 1 marks a palette index in the low word: 0x01000005 is entry 5. An index past
    // the end, or a missing palette, gives black.
    if ((c >> 24) == 1) {
        if (auto* pal = FindPalette(state.palette)) {
            std::size_t i = c & 0xFFFF;
            if (i < pal->entries.size()) {
                const PALETTEENTRY& e = pal->entries[i];
                return (static_cast<std::uint32_t>(e.peRed) << 16) | (e.peGreen << 8) | e.peBlue;
            }
        }
        return 0;
    }
    // COLORREF has red in the low byte and XRGB has it third, so 0x0000FF becomes 0xFF0000.
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

std::shared_ptr<RealFont> DcObject::font() {
    // Remembers the realized font at each use, so that text goes on in the same face after the
    // handle is deleted. If the font was deleted before it was ever used, the system font takes
    // its place in the state.
    if (auto* f = FindFont(state.font)) return state.realFont = f->realized();
    if (state.realFont) return state.realFont;
    state.font = Gdi().stock[SYSTEM_FONT];
    return FindFont(state.font)->realized();
}

HBITMAP SelectBitmap(DcObject& dc, HDC hdc, HBITMAP bitmap) {
    auto* memory = dynamic_cast<MemoryDevice*>(dc.device.get());
    BitmapObject* bm = FindBitmap(bitmap);
    if (!memory || !bm || !bm->surface) return 0;
    // A bitmap that is not stock may be in one context at a time; selecting it again into the same
    // one is allowed.
    if (bm->selectedInto && bm->selectedInto != hdc && !bm->stock) return 0;
    HBITMAP previous = dc.state.bitmap;
    // The old bitmap is released before the new one is claimed. In the other order, reselecting
    // the same bitmap would leave it marked as free.
    if (BitmapObject* old = FindBitmap(previous); old && old->selectedInto == hdc)
        old->selectedInto = 0;
    if (!bm->stock) bm->selectedInto = hdc;
    dc.state.bitmap = bitmap;
    memory->select(bm->surface);
    dc.clipChanged();
    return previous;
}

// --- DCs for other subsystems --------------------------------------------------------------

HDC CreateDeviceDC(std::shared_ptr<Device> device) {
    if (!device) return 0;
    auto dc = std::make_unique<DcObject>(std::move(device));
    dc->state = DefaultDcState();
    return AddGdiObject(HandleKind::DC, std::move(dc));
}

HDC CreateDisplayDC(POINT origin, std::optional<Region> visible) {
    return CreateDeviceDC(std::make_shared<DisplayDevice>(origin, std::move(visible)));
}

bool SetDisplayDCOrigin(HDC hdc, POINT origin) {
    DcObject* dc = FindDC(hdc);
    auto* display = dc ? dynamic_cast<DisplayDevice*>(dc->device.get()) : nullptr;
    if (!display) return false;
    display->setOrigin(origin);
    return true;
}

bool SetDisplayDCVisibleRegion(HDC hdc, std::optional<Region> visible) {
    DcObject* dc = FindDC(hdc);
    auto* display = dc ? dynamic_cast<DisplayDevice*>(dc->device.get()) : nullptr;
    if (!display) return false;
    display->setVisibleRegion(std::move(visible));
    return true;
}

Device* DeviceOf(HDC hdc) {
    DcObject* dc = FindDC(hdc);
    return dc ? dc->device.get() : nullptr;
}

bool ResetDCState(HDC hdc) {
    DcObject* dc = FindDC(hdc);
    if (!dc) return false;
    // The bitmap is carried over because the memory device still draws on its surface. Saved
    // states are dropped, so earlier SaveDC levels no longer exist; the device's origin and
    // visible region are untouched.
    HBITMAP bitmap = dc->state.bitmap;
    dc->state = DefaultDcState();
    dc->state.bitmap = bitmap;
    dc->saved.clear();
    dc->clipChanged();
    return true;
}

int DiscardBitmaps() {
    HandleTable& table = Instance::ensure().handles();
    int count = 0;
    for (HANDLE h : table.handles(HandleKind::Bitmap)) {
        auto* bm = table.get<BitmapObject>(h, HandleKind::Bitmap);
        // Only the pixels go; the object and its handle remain, and SelectBitmap refuses a bitmap
        // without a surface. Bitmaps selected into a context are passed over.
        if (bm && bm->discardable && !bm->selectedInto && bm->surface) {
            bm->surface.reset();
            ++count;
        }
    }
    return count;
}

} // namespace w16
