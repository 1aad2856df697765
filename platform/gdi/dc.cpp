/*
 * Resolves GDI handles to objects and keeps what a device context derives from its state and
 * device. The typed find functions share one lookup in the current instance's handle table, and
 * addGdiObject puts new objects there. A DcObject works out its clip region, colours and font when
 * asked. The clip is cached, so code that changes the clip region of the state must call
 * clipChanged, while a device reports its own changes through its generation. New contexts start
 * from defaultDcState and own a share of their device.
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
    addScreenDamage(r);
}

void DisplayDevice::setOrigin(POINT origin) {
    m_origin = origin;
    // Clip regions cached by effectiveClip contain the old origin, so the device has to announce
    // the change; the same holds for the visible region below.
    changed();
}

void DisplayDevice::setVisibleRegion(std::optional<Region> visible) {
    m_visible = std::move(visible);
    changed();
}

// --- handles -----------------------------------------------------------------------------

template <class T> T* findGdi(HANDLE h, HandleKind kind) {
    // A lookup does not create an instance: without one, or with a null handle, it finds nothing.
    // addGdiObject, by contrast, calls ensure.
    Instance* in = Instance::current();
    if (!in || !h) return nullptr;
    return in->handles().get<T>(h, kind);
}

PenObject* findPen(HPEN h) {
    return findGdi<PenObject>(h, HandleKind::Pen);
}
BrushObject* findBrush(HBRUSH h) {
    return findGdi<BrushObject>(h, HandleKind::Brush);
}
BitmapObject* findBitmap(HBITMAP h) {
    return findGdi<BitmapObject>(h, HandleKind::Bitmap);
}
PaletteObject* findPalette(HPALETTE h) {
    return findGdi<PaletteObject>(h, HandleKind::Palette);
}
RegionObject* findRegion(HRGN h) {
    return findGdi<RegionObject>(h, HandleKind::Region);
}
FontObject* findFont(HFONT h) {
    return findGdi<FontObject>(h, HandleKind::Font);
}
DcObject* findDC(HDC h) {
    return findGdi<DcObject>(h, HandleKind::DC);
}
IconObject* findIcon(HICON h) {
    // Icons and cursors use the same object type under two handle kinds, so either handle is
    // accepted.
    if (auto* i = findGdi<IconObject>(h, HandleKind::Icon)) return i;
    return findGdi<IconObject>(h, HandleKind::Cursor);
}

HANDLE addGdiObject(HandleKind kind, std::unique_ptr<HandleObject> object) {
    Gdi(); // stock objects first, so they keep the low handles
    return Instance::ensure().handles().add(kind, std::move(object));
}

// --- DC state ----------------------------------------------------------------------------

DcState defaultDcState() {
    GdiState& g = Gdi();
    DcState s;
    s.pen = g.stock[BLACK_PEN];
    s.penData = findPen(s.pen)->data;
    s.brush = g.stock[WHITE_BRUSH];
    s.brushData = findBrush(s.brush)->data;
    s.font = g.stock[SYSTEM_FONT];
    s.palette = g.stock[DEFAULT_PALETTE];
    return s;
}

const Region& DcObject::effectiveClip() {
    Surface* s = surface();
    // The cache holds as long as clipChanged was not called, the device generation is the same and
    // the surface is the same object.
    if (m_clipValid && m_clipGeneration == device->generation() && m_clipSurface == s)
        return m_clip;
    m_clipValid = true;
    m_clipGeneration = device->generation();
    m_clipSurface = s;
    m_clip.clear();
    // An information context or a device without a surface gets an empty region, and that answer
    // is cached too.
    if (!s) return m_clip;
    m_clip.set(s->bounds());
    if (const Region* vis = device->visibleRegion()) m_clip.intersect(*vis);
    if (state.clip) {
        // The state keeps its clip region in device coordinates. A copy is shifted to surface
        // coordinates, so that the origin is not added to the stored region again on each rebuild.
        Region c = *state.clip;
        POINT o = device->origin();
        c.offset(o.x, o.y);
        m_clip.intersect(c);
    }
    return m_clip;
}

std::uint32_t DcObject::xrgb(COLORREF c) const {
    // A high byte of 1 marks a palette index: 0x01000003 means entry 3. A missing palette or an
    // index past its end gives black.
    if ((c >> 24) == 1) {
        if (auto* pal = findPalette(state.palette)) {
            std::size_t i = c & 0xFFFF;
            if (i < pal->entries.size()) {
                const PALETTEENTRY& e = pal->entries[i];
                return (static_cast<std::uint32_t>(e.peRed) << 16) | (e.peGreen << 8) | e.peBlue;
            }
        }
        return 0;
    }
    // COLORREF has red in the low byte and XRGB has it in the third, so the outer bytes change
    // places: 0x0000FF becomes 0xFF0000.
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

std::shared_ptr<RealFont> DcObject::font() {
    // A live handle wins, and its realised font is remembered. If the font has been deleted, the
    // remembered one goes on serving; if it was never used, the DC falls back to the system font
    // for good.
    if (auto* f = findFont(state.font)) return state.realFont = f->realized();
    if (state.realFont) return state.realFont;
    state.font = Gdi().stock[SYSTEM_FONT];
    return findFont(state.font)->realized();
}

HBITMAP selectBitmap(DcObject& dc, HDC hdc, HBITMAP bitmap) {
    auto* memory = dynamic_cast<MemoryDevice*>(dc.device.get());
    BitmapObject* bm = findBitmap(bitmap);
    if (!memory || !bm || !bm->surface) return 0;
    // A bitmap can be selected into one DC at a time. Stock bitmaps are exempt, and selecting it
    // again into the same DC is allowed.
    if (bm->selectedInto && bm->selectedInto != hdc && !bm->stock) return 0;
    HBITMAP previous = dc.state.bitmap;
    // The old bitmap is released before the new one is marked. In the opposite order, selecting
    // the current bitmap again would leave it without an owner.
    if (BitmapObject* old = findBitmap(previous); old && old->selectedInto == hdc)
        old->selectedInto = 0;
    if (!bm->stock) bm->selectedInto = hdc;
    dc.state.bitmap = bitmap;
    memory->select(bm->surface);
    // The clip depends on the bounds of the surface, which has just been replaced.
    dc.clipChanged();
    return previous;
}

// --- DCs for other subsystems --------------------------------------------------------------

HDC createDeviceDC(std::shared_ptr<Device> device) {
    if (!device) return 0;
    auto dc = std::make_unique<DcObject>(std::move(device));
    dc->state = defaultDcState();
    return addGdiObject(HandleKind::DC, std::move(dc));
}

HDC createDisplayDC(POINT origin, std::optional<Region> visible) {
    return createDeviceDC(std::make_shared<DisplayDevice>(origin, std::move(visible)));
}

bool setDisplayDCOrigin(HDC hdc, POINT origin) {
    DcObject* dc = findDC(hdc);
    auto* display = dc ? dynamic_cast<DisplayDevice*>(dc->device.get()) : nullptr;
    if (!display) return false;
    display->setOrigin(origin);
    return true;
}

bool setDisplayDCVisibleRegion(HDC hdc, std::optional<Region> visible) {
    DcObject* dc = findDC(hdc);
    auto* display = dc ? dynamic_cast<DisplayDevice*>(dc->device.get()) : nullptr;
    if (!display) return false;
    display->setVisibleRegion(std::move(visible));
    return true;
}

Device* deviceOf(HDC hdc) {
    DcObject* dc = findDC(hdc);
    return dc ? dc->device.get() : nullptr;
}

bool resetDCState(HDC hdc) {
    DcObject* dc = findDC(hdc);
    if (!dc) return false;
    // The device still draws on the selected bitmap, so the handle must outlive the reset; the
    // default state would set it to 0. Device origin and visible region are not touched.
    HBITMAP bitmap = dc->state.bitmap;
    dc->state = defaultDcState();
    dc->state.bitmap = bitmap;
    dc->saved.clear();
    dc->clipChanged();
    return true;
}

int discardBitmaps() {
    HandleTable& table = Instance::ensure().handles();
    int count = 0;
    for (HANDLE h : table.handles(HandleKind::Bitmap)) {
        auto* bm = table.get<BitmapObject>(h, HandleKind::Bitmap);
        // Bitmaps that are selected or already discarded are passed over, so the count covers
        // those freed by this call.
        if (bm && bm->discardable && !bm->selectedInto && bm->surface) {
            // The pixels go but the handle stays valid. From then on selectBitmap and the
            // bit-copying calls refuse the bitmap.
            bm->surface.reset();
            ++count;
        }
    }
    return count;
}

} // namespace w16
