/*
 * Turns cursor images, built in or from resources, into 32x32 AND and XOR masks held as objects in
 * the handle table. LoadCursor tries the standard ids first when no instance is given, then the
 * resources. SetCursor and ShowCursor change the shared CursorState and flag the overlay as
 * changed, and overlay combines that state with the pointer position from the input state.
 */
#include "user/cursor.h"

#include "kernel/instance.h"

#include "kernel/resource_images.h"
#include "user/input.h"
#include <algorithm>
#include <cstring>

namespace w16 {

namespace {

// Returns the pixel as 0x00RRGGBB. Row counts in stored order, so the caller does the bottom-up
// flip.
std::uint32_t dibPixel(const DibView& d, int x, int row) {
    const BYTE* line = d.bits.data() + static_cast<std::size_t>(row) * d.stride();
    int index = 0;
    switch (d.bitCount) {
    case 1:
        // The leftmost pixel is the highest bit: x == 10 reads byte 1, shifted right by 5.
        index = (line[x / 8] >> (7 - x % 8)) & 1;
        break;
    case 4:
        // Two pixels to a byte, the even x in the high half.
        index = (line[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F;
        break;
    case 8:
        index = line[x];
        break;
    case 24:
        return static_cast<std::uint32_t>(line[x * 3] | (line[x * 3 + 1] << 8) |
                                          (line[x * 3 + 2] << 16));
    }
    // Palette entries take four bytes, in the order blue, green, red and one unused. An index
    // beyond the palette gives black.
    std::size_t at = static_cast<std::size_t>(index) * 4;
    if (at + 3 > d.colours.size()) return 0;
    return static_cast<std::uint32_t>(d.colours[at] | (d.colours[at + 1] << 8) |
                                      (d.colours[at + 2] << 16));
}

// A cursor resource as the 32x32 masks the overlay uses: bright colours set the XOR bit.
bool imageFromResource(const IconImageView& v, CURSORIMAGE& out) {
    if (v.width <= 0 || v.height <= 0 || v.width > 32 || v.height > 32) return false;
    // Cut-off pixel or mask data is refused before the loops read any of it.
    if (v.image.bits.size() < static_cast<std::size_t>(v.image.stride()) * v.height) return false;
    if (v.mask.size() < static_cast<std::size_t>(v.maskStride()) * v.height) return false;
    out = CURSORIMAGE{};
    out.cx = out.cy = 32;
    out.xHotSpot = std::clamp<int>(v.hotSpot.x, 0, 31);
    out.yHotSpot = std::clamp<int>(v.hotSpot.y, 0, 31);
    // AND bits of 1 with XOR bits of 0 leave the screen as it is, so the part of the 32x32 area
    // that a smaller image does not cover stays transparent.
    std::memset(out.andMask, 0xFF, sizeof out.andMask);
    for (int y = 0; y < v.height; ++y) {
        int row = v.height - 1 - y; // stored bottom-up
        const BYTE* mask = v.mask.data() + static_cast<std::size_t>(row) * v.maskStride();
        for (int x = 0; x < v.width; ++x) {
            BYTE bit = static_cast<BYTE>(0x80 >> (x % 8));
            bool andBit = (mask[x / 8] >> (7 - x % 8)) & 1;
            std::uint32_t c = dibPixel(v.image, x, row);
            unsigned r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            // Brightness weighted in hundredths, against a threshold of 128. Pure green gives 255
            // * 59 = 15045, above 12800, and counts as bright; pure red gives 7650 and does not.
            bool bright = r * 30 + g * 59 + b * 11 >= 128 * 100;
            if (!andBit) out.andMask[y * 4 + x / 8] &= static_cast<BYTE>(~bit);
            // The XOR bit is set without looking at the AND bit, so a bright pixel that the mask
            // leaves transparent inverts the screen.
            if (bright) out.xorMask[y * 4 + x / 8] |= bit;
        }
    }
    return true;
}

} // namespace

CursorState& cursorState() {
    return Instance::the<CursorState>();
}

// Each standard cursor is made on first use and its handle kept, so later calls share it. The kept
// handle is looked up again each time, and a new object is made if it is no longer in the table.
HCURSOR CursorState::standard(WORD id) {
    static constexpr WORD kIds[12] = {32512, 32513, 32514, 32515, 32516, 32640,
                                      32641, 32642, 32643, 32644, 32645, 0};
    for (int i = 0; i < 11; ++i) {
        if (kIds[i] != id) continue;
        if (m_standard[i] && Instance::ensure().handles().find(m_standard[i], HandleKind::Cursor))
            return m_standard[i];
        auto c = std::make_unique<CursorObject>();
        if (!standardCursorImage(id, c->image)) return 0;
        m_standard[i] = Instance::ensure().handles().add(HandleKind::Cursor, std::move(c));
        return m_standard[i];
    }
    return 0;
}

CursorOverlay CursorState::overlay() const {
    CursorOverlay o;
    auto* c = Instance::ensure().handles().get<CursorObject>(current, HandleKind::Cursor);
    // Without a valid current cursor, or with a negative show count, the default overlay is
    // returned and visible is not set.
    if (!c || showCount < 0) return o;
    POINT p = inputState().cursorPos;
    o.visible = true;
    // The hot spot, not the corner, sits on the pointer: at (100, 50) a hot spot of (4, 8) puts
    // the image at (96, 42).
    o.x = p.x - c->image.xHotSpot;
    o.y = p.y - c->image.yHotSpot;
    o.andMask = c->image.andMask;
    o.xorMask = c->image.xorMask;
    o.hotX = c->image.xHotSpot;
    o.hotY = c->image.yHotSpot;
    return o;
}

} // namespace w16

using namespace w16;

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    if (!name) return 0;
    if (!instance && IS_INTRESOURCE(name))
        if (HCURSOR h =
                cursorState().standard(static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name))))
            return h;
    std::optional<IconImageView> view = findIconImage(instance, name, ImageKind::Cursor);
    if (!view) return 0;
    CURSORIMAGE image;
    if (!imageFromResource(*view, image)) return 0;
    return CreateCursorFromImage(&image);
}

HCURSOR SetCursor(HCURSOR cursor) {
    CursorState& cs = cursorState();
    HCURSOR old = cs.current;
    // A handle that is not a cursor changes nothing, while 0 is accepted and leaves no cursor to
    // show.
    if (cursor && !Instance::ensure().handles().find(cursor, HandleKind::Cursor)) return old;
    if (cursor != cs.current) cs.overlayChanged = true;
    cs.current = cursor;
    return old;
}

HCURSOR GetCursor() {
    return cursorState().current;
}

void GetCursorPos(LPPOINT p) {
    if (p) *p = inputState().cursorPos;
}

void SetCursorPos(int x, int y) {
    inputState().movePointer(x, y);
}

int ShowCursor(BOOL show) {
    CursorState& cs = cursorState();
    // The calls add up: after two hides the count is -2, and it takes two shows to reach 0, where
    // the cursor is visible again.
    cs.showCount += show ? 1 : -1;
    cs.overlayChanged = true;
    return cs.showCount;
}

void ClipCursor(LPCRECT r) {
    InputState& in = inputState();
    in.hasClip = r != nullptr;
    if (r) in.clip = *r;
}

BOOL DestroyCursor(HCURSOR h) {
    CursorState& cs = cursorState();
    // The comparison goes through standard, which also creates any standard cursor not used so
    // far.
    for (WORD id : {32512, 32513, 32514, 32515, 32516, 32640, 32641, 32642, 32643, 32644, 32645})
        if (cs.standard(id) == h) return FALSE; // shared cursors stay
    // Cleared before the removal, so that current does not go on naming a handle that has left the
    // table.
    if (cs.current == h) cs.current = 0;
    return Instance::ensure().handles().remove(h, HandleKind::Cursor) ? TRUE : FALSE;
}

BOOL GetCursorImage(HCURSOR h, CURSORIMAGE* out) {
    auto* c = Instance::ensure().handles().get<CursorObject>(h, HandleKind::Cursor);
    if (!c || !out) return FALSE;
    *out = c->image;
    return TRUE;
}

HCURSOR CreateCursorFromImage(const CURSORIMAGE* image) {
    // The masks are addressed as 32 rows of four bytes, so no other size is accepted, and the hot
    // spot must lie inside the image.
    if (!image || image->cx != 32 || image->cy != 32 || image->xHotSpot < 0 ||
        image->xHotSpot >= 32 || image->yHotSpot < 0 || image->yHotSpot >= 32)
        return 0;
    auto c = std::make_unique<CursorObject>();
    c->image = *image;
    return Instance::ensure().handles().add(HandleKind::Cursor, std::move(c));
}
