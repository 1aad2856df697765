// Device context lifecycle and attributes.
#include "gdi/dc.h"
#include "gdi/display_dc.h"
#include "gdi/gdi_state.h"
#include "gdi/printer_dc.h"
#include "kernel/instance.h"

#include <cstring>
#include <strings.h>

using namespace w16;

namespace {

bool isDisplayName(LPCSTR driver) {
    // The name is compared without regard to case, and a null driver is not the display.
    return driver && strcasecmp(driver, "DISPLAY") == 0;
}

DWORD packPoint(POINT p) {
    // x goes into the low word and y into the high word, each cut to 16 bits: (-1, 2) becomes
    // 0x0002FFFF.
    return MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
}

// Sets a DC attribute and returns the old one; `fail` for a bad handle.
template <class T, class F> T swapAttribute(HDC hdc, T fail, F&& field, T value) {
    DcObject* dc = findDC(hdc);
    if (!dc) return fail;
    // The field function returns a reference into the state, so the assignment below changes the
    // DC itself. Values are not checked here; setters with a limited range do that before they
    // call.
    T& slot = field(dc->state);
    T old = slot;
    slot = value;
    return old;
}

template <class T, class F> T readAttribute(HDC hdc, T fail, F&& field) {
    DcObject* dc = findDC(hdc);
    return dc ? field(dc->state) : fail;
}

// Set once, when the library is loaded and before any program code runs; read only after.
PrinterDcOpener& printerDcOpener() {
    static PrinterDcOpener opener = nullptr;
    return opener;
}

} // namespace

void w16::setPrinterDcOpener(PrinterDcOpener opener) {
    printerDcOpener() = opener;
}

HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void*) {
    // Every name other than DISPLAY, and a null one, is handed to the printer opener. Until an
    // opener is set, such calls return 0.
    if (!isDisplayName(driver)) {
        PrinterDcOpener open = printerDcOpener();
        return open ? open(driver, device, output) : 0;
    }
    return createDisplayDC({0, 0}, std::nullopt);
}

HDC CreateIC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* init) {
    HDC hdc = CreateDC(driver, device, output, init);
    // From here on surface() returns null, so effectiveClip is empty and nothing can be drawn. If
    // CreateDC failed, findDC finds nothing and the 0 is returned.
    if (DcObject* dc = findDC(hdc)) dc->infoOnly = true;
    return hdc;
}

HDC CreateCompatibleDC(HDC hdc) {
    // The given DC is just checked; 0 stands for the screen. The new DC does not take its format,
    // but starts with the default bitmap.
    if (hdc && !findDC(hdc)) return 0;
    GdiState& g = Gdi();
    BitmapObject* bm = findBitmap(g.defaultBitmap);
    auto dc = std::make_unique<DcObject>(std::make_shared<MemoryDevice>(bm->surface));
    dc->state = defaultDcState();
    // Set directly and not through selectBitmap, so the default bitmap, which many DCs may share,
    // gets no owner.
    dc->state.bitmap = g.defaultBitmap;
    return addGdiObject(HandleKind::DC, std::move(dc));
}

BOOL DeleteDC(HDC hdc) {
    DcObject* dc = findDC(hdc);
    if (!dc) return FALSE;
    auto release = [hdc](HBITMAP h) {
        // A bitmap is freed for other DCs if this DC is its recorded owner; one that meanwhile
        // belongs to another DC keeps its mark.
        if (BitmapObject* bm = findBitmap(h); bm && bm->selectedInto == hdc) bm->selectedInto = 0;
    };
    // Must happen before the removal below, which takes away the DC and the states that name the
    // bitmaps.
    release(dc->state.bitmap);
    for (const DcState& s : dc->saved)
        release(s.bitmap);
    return Instance::ensure().handles().remove(hdc, HandleKind::DC) ? TRUE : FALSE;
}

int SaveDC(HDC hdc) {
    DcObject* dc = findDC(hdc);
    constexpr std::size_t kMaxSaved = 1024; // a runaway loop must not eat memory
    if (!dc || dc->saved.size() >= kMaxSaved) return 0;
    dc->saved.push_back(dc->state);
    // The new depth serves as the number of the saved state, counted from 1, which leaves 0 free
    // to mean failure.
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
    DcObject* dc = findDC(hdc);
    if (!dc) return FALSE;
    int depth = static_cast<int>(dc->saved.size());
    // A negative number counts back from the newest state: at depth 3, -1 means state 3 and -3
    // means state 1. A positive number names the state itself. 0 falls below the range and is
    // refused.
    int target = saved < 0 ? depth + saved + 1 : saved;
    if (target < 1 || target > depth) return FALSE;
    // Copied out first, because the resize drops this state along with all newer ones: restoring
    // state 2 of 3 leaves one.
    DcState state = dc->saved[static_cast<std::size_t>(target - 1)];
    dc->saved.resize(static_cast<std::size_t>(target - 1));
    HBITMAP bitmap = state.bitmap;
    // The memory device still holds the current bitmap, so the restored state must name that one
    // until selectBitmap swaps them. This lets selectBitmap release the right bitmap, and if it
    // refuses, state and device still agree.
    state.bitmap = dc->state.bitmap;
    dc->state = std::move(state);
    if (bitmap != dc->state.bitmap && !selectBitmap(*dc, hdc, bitmap)) {
        // The saved bitmap went away; keep the current one.
    }
    // The restored state may have another clip region, and selectBitmap, which also resets the
    // cache, runs only when the bitmap differs.
    dc->clipChanged();
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
    DcObject* dc = findDC(hdc);
    if (!dc) return 0;
    // Asked of the device and not through dc->surface(), which is null for an information context;
    // such a context exists to answer these questions.
    Surface* s = dc->device->surface();
    const int dpi = dc->device->dpi();
    const int w = s ? s->width() : 0, h = s ? s->height() : 0;
    const bool mono = s && s->isMono();
    switch (index) {
    case DRIVERVERSION:
        return 0x030A;
    case TECHNOLOGY:
        return dc->device->kind() == DeviceKind::Printer ? DT_RASPRINTER : DT_RASDISPLAY;
    case HORZSIZE:
        // Millimetres in whole numbers, 25.4 per inch written as 254 / 10: 640 pixels at 96 dpi
        // give 162560 / 960 = 169. The fraction is dropped.
        return w * 254 / (dpi * 10);
    case VERTSIZE:
        return h * 254 / (dpi * 10);
    case HORZRES:
        return w;
    case VERTRES:
        return h;
    // 24, not 32: programs compute 1 << (planes * bits) in 32-bit arithmetic.
    case BITSPIXEL:
        return mono ? 1 : 24;
    case PLANES:
        return 1;
    case NUMBRUSHES:
        return -1;
    case NUMPENS:
        return -1;
    case NUMFONTS:
        return 0;
    case NUMCOLORS:
        return mono ? 2 : -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return dpi;
    case SIZEPALETTE:
        return 0;
    case NUMRESERVED:
        return 20;
    case COLORRES:
        return 24;
    case PHYSICALWIDTH:
    case PHYSICALHEIGHT:
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY:
        // A device that has no sheet answers 0 to all four questions.
        if (auto sheet = dc->device->sheet())
            return index == PHYSICALWIDTH     ? sheet->width
                   : index == PHYSICALHEIGHT  ? sheet->height
                   : index == PHYSICALOFFSETX ? sheet->offset.x
                                              : sheet->offset.y;
        return 0;
    default:
        return 0;
    }
}

DWORD GetDCOrg(HDC hdc) {
    DcObject* dc = findDC(hdc);
    return dc ? packPoint(dc->device->origin()) : 0;
}

COLORREF SetTextColor(HDC hdc, COLORREF c) {
    // The colour is stored as given, without a check. A palette index is resolved by
    // DcObject::xrgb on use, so it follows the palette selected at that time.
    return swapAttribute<COLORREF>(
        hdc, CLR_INVALID, [](DcState& s) -> COLORREF& { return s.textColor; }, c);
}
COLORREF GetTextColor(HDC hdc) {
    return readAttribute<COLORREF>(hdc, CLR_INVALID, [](DcState& s) { return s.textColor; });
}
COLORREF SetBkColor(HDC hdc, COLORREF c) {
    return swapAttribute<COLORREF>(
        hdc, CLR_INVALID, [](DcState& s) -> COLORREF& { return s.bkColor; }, c);
}
COLORREF GetBkColor(HDC hdc) {
    return readAttribute<COLORREF>(hdc, CLR_INVALID, [](DcState& s) { return s.bkColor; });
}
int SetBkMode(HDC hdc, int mode) {
    // Both valid modes are non-zero, so 0 as a return value clearly means failure, be it a bad
    // mode or a bad handle. The other mode setters follow the same pattern.
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    return swapAttribute<int>(
        hdc, 0, [](DcState& s) -> int& { return s.bkMode; }, mode);
}
int GetBkMode(HDC hdc) {
    return readAttribute<int>(hdc, 0, [](DcState& s) { return s.bkMode; });
}
int SetROP2(HDC hdc, int rop2) {
    // The ROP2 codes run without gaps from R2_BLACK to R2_WHITE, so two comparisons are enough.
    if (rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
    return swapAttribute<int>(
        hdc, 0, [](DcState& s) -> int& { return s.rop2; }, rop2);
}
int GetROP2(HDC hdc) {
    return readAttribute<int>(hdc, 0, [](DcState& s) { return s.rop2; });
}
UINT SetTextAlign(HDC hdc, UINT align) {
    return swapAttribute<UINT>(
        hdc, 0, [](DcState& s) -> UINT& { return s.textAlign; }, align);
}
UINT GetTextAlign(HDC hdc) {
    return readAttribute<UINT>(hdc, 0, [](DcState& s) { return s.textAlign; });
}
int SetStretchBltMode(HDC hdc, int mode) {
    if (mode < BLACKONWHITE || mode > COLORONCOLOR) return 0;
    return swapAttribute<int>(
        hdc, 0, [](DcState& s) -> int& { return s.stretchMode; }, mode);
}
int GetStretchBltMode(HDC hdc) {
    return readAttribute<int>(hdc, 0, [](DcState& s) { return s.stretchMode; });
}
int SetPolyFillMode(HDC hdc, int mode) {
    if (mode != ALTERNATE && mode != WINDING) return 0;
    return swapAttribute<int>(
        hdc, 0, [](DcState& s) -> int& { return s.polyFillMode; }, mode);
}
int GetPolyFillMode(HDC hdc) {
    return readAttribute<int>(hdc, 0, [](DcState& s) { return s.polyFillMode; });
}
int SetMapMode(HDC hdc, int mode) {
    if (mode < 1 || mode > 8) return 0;
    return swapAttribute<int>(
        hdc, 0, [](DcState& s) -> int& { return s.mapMode; }, mode);
}
int GetMapMode(HDC hdc) {
    return readAttribute<int>(hdc, 0, [](DcState& s) { return s.mapMode; });
}
int SetTextCharacterExtra(HDC hdc, int extra) {
    // 0 is an ordinary spacing, so failure is reported as 0x8000 here and in the matching getter.
    return swapAttribute<int>(
        hdc, 0x8000, [](DcState& s) -> int& { return s.charExtra; }, extra);
}
int GetTextCharacterExtra(HDC hdc) {
    return readAttribute<int>(hdc, 0x8000, [](DcState& s) { return s.charExtra; });
}

namespace {

// Shared by the origin setters; the member pointer chooses which origin changes. With (10, 20)
// stored, a relative call with (5, -5) stores (15, 15) and returns 0x0014000A, the old point. The
// cached clip stays valid, because the clip region is kept in device coordinates, which these
// origins do not move.
DWORD setOrigin(HDC hdc, POINT DcState::*field, int x, int y, bool relative) {
    DcObject* dc = findDC(hdc);
    // 0 is also what an old origin of (0, 0) packs to, so callers cannot tell failure from that
    // case.
    if (!dc) return 0;
    POINT& p = dc->state.*field;
    POINT old = p;
    p = relative ? POINT{p.x + x, p.y + y} : POINT{x, y};
    return packPoint(old);
}

DWORD getOrigin(HDC hdc, POINT DcState::*field) {
    DcObject* dc = findDC(hdc);
    // The packed form holds 16 bits per coordinate, while the state keeps full integers; larger
    // values come back cut.
    return dc ? packPoint(dc->state.*field) : 0;
}

} // namespace

DWORD SetWindowOrg(HDC hdc, int x, int y) {
    return setOrigin(hdc, &DcState::windowOrg, x, y, false);
}
DWORD GetWindowOrg(HDC hdc) {
    return getOrigin(hdc, &DcState::windowOrg);
}
DWORD OffsetWindowOrg(HDC hdc, int dx, int dy) {
    return setOrigin(hdc, &DcState::windowOrg, dx, dy, true);
}
DWORD SetViewportOrg(HDC hdc, int x, int y) {
    return setOrigin(hdc, &DcState::viewportOrg, x, y, false);
}
DWORD GetViewportOrg(HDC hdc) {
    return getOrigin(hdc, &DcState::viewportOrg);
}
DWORD OffsetViewportOrg(HDC hdc, int dx, int dy) {
    return setOrigin(hdc, &DcState::viewportOrg, dx, dy, true);
}
DWORD SetBrushOrg(HDC hdc, int x, int y) {
    // The brush origin is part of PatternCacheKey, so a pattern cached for another origin does not
    // match after this.
    return setOrigin(hdc, &DcState::brushOrg, x, y, false);
}
DWORD GetBrushOrg(HDC hdc) {
    return getOrigin(hdc, &DcState::brushOrg);
}
DWORD GetCurrentPosition(HDC hdc) {
    return getOrigin(hdc, &DcState::position);
}

BOOL DPtoLP(HDC hdc, POINT* points, int count) {
    DcObject* dc = findDC(hdc);
    // A count of zero or less succeeds without touching the array, which may then be null.
    if (!dc || (count > 0 && !points)) return FALSE;
    for (int i = 0; i < count; ++i) {
        // The inverse of DcObject::toDevice: with window origin 10 and viewport origin 100, device
        // x 150 becomes 60, and LPtoDP turns 60 back into 150.
        points[i].x += dc->state.windowOrg.x - dc->state.viewportOrg.x;
        points[i].y += dc->state.windowOrg.y - dc->state.viewportOrg.y;
    }
    return TRUE;
}

BOOL LPtoDP(HDC hdc, POINT* points, int count) {
    DcObject* dc = findDC(hdc);
    if (!dc || (count > 0 && !points)) return FALSE;
    for (int i = 0; i < count; ++i)
        points[i] = dc->toDevice(points[i].x, points[i].y);
    return TRUE;
}

COLORREF GetNearestColor(HDC hdc, COLORREF color) {
    DcObject* dc = findDC(hdc);
    if (!dc) return CLR_INVALID;
    // Resolving comes first, so a palette index is answered with the plain colour it stands for.
    std::uint32_t v = dc->xrgb(color);
    Surface* s = dc->device->surface();
    // On a monochrome surface a colour can come out as white or black and nothing else;
    // monoFromColour decides which.
    if (s && s->isMono()) v = monoFromColour(v) ? 0xFFFFFF : 0;
    // XRGB has red on top, so the bytes are taken apart and put in COLORREF order: 0xFF0000
    // becomes RGB(255, 0, 0).
    return RGB(static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v));
}
