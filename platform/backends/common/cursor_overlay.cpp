/*
 * Blends the pointer image into single pixels and works out which screen areas a pointer change
 * makes stale. CursorTracker::update compares each cursor with its stored copy, and WithCursor can
 * then read that copy through overlay().
 */
#include "backends/common/cursor_overlay.h"

#include <cstring>

namespace w16 {
namespace {

bool isEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

} // namespace

std::uint32_t WithCursor(std::uint32_t p, int x, int y, const CursorOverlay& c) {
    int cx = x - c.x, cy = y - c.y;
    if (!c.visible || !c.andMask || !c.xorMask || cx < 0 || cy < 0 || cx >= 32 || cy >= 32)
        return p;
    // Each mask row takes 4 bytes: cx 10, cy 2 gives byte 9 and bit 0x20.
    int bit = 0x80 >> (cx & 7), at = cy * 4 + cx / 8;
    if (!(c.andMask[at] & bit)) p = 0;
    // With both bits set the screen pixel is inverted; with both clear it is black.
    if (c.xorMask[at] & bit) p ^= 0xFFFFFF;
    return p;
}

void CursorTracker::update(const CursorOverlay& cursor, std::vector<RECT>& dirty) {
    RECT now = cursor.visible && cursor.andMask
                   ? RECT{cursor.x, cursor.y, cursor.x + 32, cursor.y + 32}
                   : RECT{};
    bool masksChanged =
        cursor.andMask && cursor.xorMask &&
        (std::memcmp(m_and, cursor.andMask, 128) || std::memcmp(m_xor, cursor.xorMask, 128));
    if (masksChanged || cursor.visible != m_cursor.visible || cursor.x != m_cursor.x ||
        cursor.y != m_cursor.y) {
        if (!isEmpty(m_rect)) dirty.push_back(m_rect);
        if (!isEmpty(now)) dirty.push_back(now);
    }
    m_cursor = cursor;
    // The platform's masks may change under us before the next present: keep a copy.
    if (cursor.andMask && cursor.xorMask) {
        std::memcpy(m_and, cursor.andMask, 128);
        std::memcpy(m_xor, cursor.xorMask, 128);
    }
    // The assignment above copied the caller's pointers; these aim at the kept masks instead.
    m_cursor.andMask = m_and;
    m_cursor.xorMask = m_xor;
    m_rect = now;
}

} // namespace w16
