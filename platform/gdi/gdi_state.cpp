/*
 * Builds the per-instance GDI state on first use and keeps the list of screen areas that changed.
 * Gdi() is the entry point: it fetches the instance's record and, once, creates the font engine,
 * the stock objects, the default bitmap and the system-colour brushes. The screen surface comes
 * later, when screenPtr() is first called. Drawing code reports changed areas through
 * addScreenDamage(), and takeScreenDamage() hands over the collected list and leaves an empty one
 * behind.
 */
#include "gdi/gdi_state.h"

#include "gdi/font.h"
#include "gdi/objects.h"
#include "gdi/screen.h"
#include "kernel/instance.h"
#include "kernel/settings.h"

#include <cstring>

namespace w16 {
namespace {

// Sets the stock flag before the table takes ownership. DeleteObject tests that flag and reports
// success without removing the object, so these handles stay valid.
HANDLE addStock(HandleKind kind, std::unique_ptr<GdiObject> object) {
    object->stock = true;
    return Instance::ensure().handles().add(kind, std::move(object));
}

HPEN stockPen(int style, COLORREF color) {
    return addStock(HandleKind::Pen, std::make_unique<PenObject>(PenData{style, 1, color}));
}

HBRUSH stockBrush(UINT style, COLORREF color) {
    BrushData d;
    d.style = style;
    d.color = color;
    return addStock(HandleKind::Brush, std::make_unique<BrushObject>(d));
}

// The zeroed LOGFONT and the copy limit of LF_FACESIZE - 1 together keep the face name terminated,
// since strncpy adds no terminator when it fills its limit.
HFONT stockFont(int height, int weight, BYTE pitchAndFamily, const char* face) {
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return addStock(HandleKind::Font, std::make_unique<FontObject>(lf));
}

void makeStockObjects(GdiState& s) {
    s.stock[WHITE_BRUSH] = stockBrush(BS_SOLID, RGB(255, 255, 255));
    s.stock[LTGRAY_BRUSH] = stockBrush(BS_SOLID, RGB(192, 192, 192));
    s.stock[GRAY_BRUSH] = stockBrush(BS_SOLID, RGB(128, 128, 128));
    s.stock[DKGRAY_BRUSH] = stockBrush(BS_SOLID, RGB(64, 64, 64));
    s.stock[BLACK_BRUSH] = stockBrush(BS_SOLID, RGB(0, 0, 0));
    s.stock[NULL_BRUSH] = stockBrush(BS_NULL, 0);
    s.stock[WHITE_PEN] = stockPen(PS_SOLID, RGB(255, 255, 255));
    s.stock[BLACK_PEN] = stockPen(PS_SOLID, RGB(0, 0, 0));
    s.stock[NULL_PEN] = stockPen(PS_NULL, 0);
    // Positive heights are cell heights, as the platform's own raster fonts were sized.
    s.stock[SYSTEM_FONT] = stockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
    s.stock[DEVICE_DEFAULT_FONT] = stockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
    s.stock[SYSTEM_FIXED_FONT] = stockFont(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys");
    s.stock[OEM_FIXED_FONT] = stockFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal");
    s.stock[ANSI_VAR_FONT] = stockFont(13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    s.stock[ANSI_FIXED_FONT] = stockFont(13, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier");
    auto palette = std::make_unique<PaletteObject>();
    // The twenty reserved colours of a palette device; entries 0..15 are the standard 16.
    static constexpr BYTE kStd[20][3] = {
        {0, 0, 0},       {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128},
        {128, 0, 128},   {0, 128, 128},   {192, 192, 192}, {192, 220, 192}, {166, 202, 240},
        {255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0},
        {255, 255, 0},   {0, 0, 255},     {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};
    for (const auto& c : kStd)
        palette->entries.push_back({c[0], c[1], c[2], 0});
    s.stock[DEFAULT_PALETTE] = addStock(HandleKind::Palette, std::move(palette));
    auto bitmap =
        std::make_unique<BitmapObject>(std::make_shared<Surface>(1, 1, PixelFormat::Mono1));
    s.defaultBitmap = addStock(HandleKind::Bitmap, std::move(bitmap));
    // Each brush starts with the current colour and also keeps its index in sysColor, which ties
    // it to that system colour. Ordinary brushes keep -1 there.
    for (int i = 0; i < kSysColorCount; ++i) {
        BrushData d;
        d.color = s.sysColors[i];
        d.sysColor = i;
        s.sysBrushes[i] = addStock(HandleKind::Brush, std::make_unique<BrushObject>(d));
    }
}

} // namespace

// Constructor and destructor are defined here because the header only forward-declares FontEngine,
// and unique_ptr needs the complete type to destroy it. The colours are filled in now since
// makeStockObjects reads them.
GdiState::GdiState() : sysColors(defaultSysColors()) {}
GdiState::~GdiState() = default;

GdiState& Gdi() {
    GdiState& s = Instance::the<GdiState>();
    if (!s.ready) {
        // Set before the work below, so that a nested call to Gdi() gets this record back instead
        // of starting the setup again.
        s.ready = true;
        s.fonts = std::make_unique<FontEngine>();
        makeStockObjects(s);
    }
    return s;
}

SIZE screenSizeSetting() {
    const Settings& settings = currentSettings();
    // One unusable dimension discards both: a width of 0 with a height of 600 gives 1024 by 768,
    // not a mixture.
    if (!Surface::isValidSize(settings.screenWidth, settings.screenHeight) ||
        settings.screenWidth <= 0 || settings.screenHeight <= 0)
        return {1024, 768};
    return {settings.screenWidth, settings.screenHeight};
}

// Made on first use: a program or test that never touches the screen pays nothing for it.
SurfacePtr screenPtr() {
    GdiState& s = Gdi();
    if (!s.screen) {
        SIZE size = screenSizeSetting();
        s.screen = std::make_shared<Surface>(size.cx, size.cy, PixelFormat::XRGB32);
    }
    return s.screen;
}

Surface& Screen() {
    return *screenPtr();
}

// Clips to the screen first, so the list holds no area outside it and an empty rest is dropped. An
// area inside a listed one adds nothing; one that covers a listed entry takes that entry's place.
void addScreenDamage(const Rect& r) {
    GdiState& s = Gdi();
    Rect c = r.intersected(Screen().bounds());
    if (c.isEmpty()) return;
    for (Rect& d : s.damage) {
        if (d.contains(c)) return;
        if (c.contains(d)) {
            d = c;
            return;
        }
    }
    // A long list costs the backend more than presenting a little extra.
    constexpr std::size_t kMaxDamage = 64;
    // With 64 entries listed, the next separate area folds them all and itself into a single
    // rectangle, and the list grows again from one.
    if (s.damage.size() >= kMaxDamage) {
        Rect all;
        for (const Rect& d : s.damage)
            all = all.united(d);
        s.damage.assign(1, all.united(c));
        return;
    }
    s.damage.push_back(c);
}

std::vector<Rect> takeScreenDamage() {
    std::vector<Rect> out;
    // The swap returns the areas and empties the list in one step, so an area is handed out once.
    out.swap(Gdi().damage);
    return out;
}

} // namespace w16
