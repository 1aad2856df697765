/*
 * Keeps the state of the one caret and draws it by inversion, so the same call both shows and
 * erases it. A caret is on screen only while two counters are zero: one moved by show and hide,
 * the other by the pair around painting. tick toggles it when the blink time has passed, and
 * nextBlink tells when that will be. The exported functions at the end pass straight to the shared
 * CaretState.
 */
#include "user/caret.h"

#include "kernel/instance.h"
#include "user/host_services.h"
#include "user/window.h"

#include <w16/gdi.h>

namespace w16 {

CaretState& caretState() {
    return Instance::the<CaretState>();
}

// XOR drawing undoes itself when repeated at the same place and size, so m_on must match the
// screen exactly. Without a DC nothing is drawn and m_on stays as it was.
void CaretState::invert() {
    HDC dc = GetDC(m_owner);
    if (!dc) return;
    if (m_bitmap) {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, m_bitmap);
        BitBlt(dc, m_pos.x, m_pos.y, m_width, m_height, mem, 0, 0, 0x00660046); // SRCINVERT
        SelectObject(mem, old);
        DeleteDC(mem);
    } else {
        PatBlt(dc, m_pos.x, m_pos.y, m_width, m_height, DSTINVERT);
    }
    ReleaseDC(m_owner, dc);
    m_on = !m_on;
}

bool CaretState::create(HWND hwnd, HBITMAP bitmap, int width, int height) {
    if (!windowFromHandle(hwnd)) return false;
    // The old caret is erased while m_pos, m_width and m_bitmap still describe it; later its
    // pixels would stay behind.
    destroy();
    m_owner = hwnd;
    m_bitmap = (bitmap == 1) ? 0 : bitmap; // 1 asks for a grey caret; ours inverts either way
    if (m_bitmap) {
        BITMAP bm{};
        if (GetObject(m_bitmap, sizeof bm, &bm)) {
            width = bm.bmWidth;
            height = bm.bmHeight;
        }
    }
    m_width = width > 0 ? width : GetSystemMetrics(SM_CXBORDER);
    m_height = height > 0 ? height : GetSystemMetrics(SM_CYBORDER);
    m_pos = {0, 0};
    m_hideCount = 1;
    m_paintHide = 0;
    m_on = false;
    m_lastBlink = host::tickCount();
    return true;
}

bool CaretState::destroy() {
    if (!m_owner) return false;
    // Erasing needs m_owner for its DC, so it comes before the owner is cleared.
    if (m_on && windowFromHandle(m_owner)) invert();
    m_owner = 0;
    m_on = false;
    return true;
}

bool CaretState::show(HWND hwnd) {
    if (!m_owner || (hwnd && hwnd != m_owner)) return false;
    // Hides add up: after two calls of hide, the second show brings the caret back. Extra shows do
    // not push the count below zero.
    if (m_hideCount > 0 && --m_hideCount == 0 && m_paintHide == 0) {
        if (!m_on) invert();
        m_lastBlink = host::tickCount();
    }
    return true;
}

bool CaretState::hide(HWND hwnd) {
    if (!m_owner || (hwnd && hwnd != m_owner)) return false;
    if (m_hideCount++ == 0 && m_on) invert();
    return true;
}

bool CaretState::setPos(int x, int y) {
    if (!m_owner) return false;
    bool wasOn = m_on;
    // Erase at the old place, move, draw at the new one. A caret in its dark phase moves without
    // being drawn.
    if (wasOn) invert();
    m_pos = {x, y};
    if (wasOn) invert();
    m_lastBlink = host::tickCount();
    return true;
}

bool CaretState::getPos(POINT& p) const {
    if (!m_owner) return false;
    p = m_pos;
    return true;
}

// Unlike destroy, this draws nothing and only forgets the owner.
void CaretState::ownerGone(HWND hwnd) {
    if (m_owner == hwnd) {
        m_on = false;
        m_owner = 0;
    }
}

void CaretState::hideForPaint(HWND hwnd) {
    if (!m_owner || hwnd != m_owner) return;
    if (m_paintHide++ == 0 && m_on) invert();
}

void CaretState::showAfterPaint(HWND hwnd) {
    if (!m_owner || hwnd != m_owner || m_paintHide == 0) return;
    if (--m_paintHide == 0 && m_hideCount == 0 && !m_on) invert();
}

void CaretState::tick() {
    if (!m_owner || m_hideCount > 0 || m_paintHide > 0 || !windowFromHandle(m_owner)) return;
    DWORD now = host::tickCount();
    // The subtraction is unsigned, so it stays right when the tick count wraps: from 0xFFFFFF00 to
    // 0x200 is 768 ms.
    if (now - m_lastBlink < blinkTime) return;
    m_lastBlink = now;
    invert();
}

std::optional<DWORD> CaretState::nextBlink() const {
    if (!m_owner || m_hideCount > 0) return std::nullopt;
    return m_lastBlink + blinkTime;
}

} // namespace w16

using namespace w16;

BOOL CreateCaret(HWND hwnd, HBITMAP bm, int w, int h) {
    return caretState().create(hwnd, bm, w, h);
}
BOOL DestroyCaret() {
    return caretState().destroy();
}
BOOL ShowCaret(HWND hwnd) {
    return caretState().show(hwnd);
}
BOOL HideCaret(HWND hwnd) {
    return caretState().hide(hwnd);
}
BOOL SetCaretPos(int x, int y) {
    return caretState().setPos(x, y);
}
BOOL GetCaretPos(LPPOINT p) {
    return p && caretState().getPos(*p);
}
UINT GetCaretBlinkTime() {
    return caretState().blinkTime;
}
void SetCaretBlinkTime(UINT ms) {
    // Zero becomes 1, the shortest interval kept.
    caretState().blinkTime = ms ? ms : 1;
}
