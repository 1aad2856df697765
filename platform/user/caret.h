// The caret: one per program, owned by a window, drawn by inverting its rectangle in the
// owner's client area and blinking at the blink time while shown.
#pragma once

#include <w16/user.h>

#include <optional>

namespace w16 {

class CaretState {
  public:
    bool create(HWND hwnd, HBITMAP bitmap, int width, int height);
    bool destroy();
    bool show(HWND hwnd);
    bool hide(HWND hwnd);
    bool setPos(int x, int y);
    bool getPos(POINT& p) const;
    void ownerGone(HWND hwnd);
    // Painting must not meet an inverted caret: it goes before and comes back after.
    void hideForPaint(HWND hwnd);
    void showAfterPaint(HWND hwnd);
    // Blinks when due (called as the queue is read).
    void tick();
    std::optional<DWORD> nextBlink() const;

    UINT blinkTime = 530;
    HWND owner() const { return m_owner; }

  private:
    void invert();
    HWND m_owner = 0;
    HBITMAP m_bitmap = 0;
    int m_width = 0;
    int m_height = 0;
    POINT m_pos{};
    int m_hideCount = 1; // a new caret is hidden
    int m_paintHide = 0;
    bool m_on = false; // currently drawn
    DWORD m_lastBlink = 0;
};

CaretState& caretState();

} // namespace w16
