#include "user/cursor.h"

#include "kernel/instance.h"
#include "user/input.h"

namespace w16 {

CursorState& cursorState() { return Instance::the<CursorState>(); }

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
    if (!c || showCount < 0) return o;
    POINT p = inputState().cursorPos;
    o.visible = true;
    o.x = p.x - c->image.xHotSpot;
    o.y = p.y - c->image.yHotSpot;
    o.andMask = c->image.andMask;
    o.xorMask = c->image.xorMask;
    return o;
}

} // namespace w16

using namespace w16;

HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name) {
    if (!instance && IS_INTRESOURCE(name))
        return cursorState().standard(static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name)));
    return 0;
}

HCURSOR SetCursor(HCURSOR cursor) {
    CursorState& cs = cursorState();
    HCURSOR old = cs.current;
    if (cursor && !Instance::ensure().handles().find(cursor, HandleKind::Cursor)) return old;
    if (cursor != cs.current) cs.overlayChanged = true;
    cs.current = cursor;
    return old;
}

HCURSOR GetCursor() { return cursorState().current; }

void GetCursorPos(LPPOINT p) {
    if (p) *p = inputState().cursorPos;
}

void SetCursorPos(int x, int y) { inputState().movePointer(x, y); }

int ShowCursor(BOOL show) {
    CursorState& cs = cursorState();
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
    for (WORD id : {32512, 32513, 32514, 32515, 32516, 32640, 32641, 32642, 32643, 32644, 32645})
        if (cs.standard(id) == h) return FALSE; // shared cursors stay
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
    if (!image || image->cx != 32 || image->cy != 32 || image->xHotSpot < 0 || image->xHotSpot >= 32 ||
        image->yHotSpot < 0 || image->yHotSpot >= 32)
        return 0;
    auto c = std::make_unique<CursorObject>();
    c->image = *image;
    return Instance::ensure().handles().add(HandleKind::Cursor, std::move(c));
}
