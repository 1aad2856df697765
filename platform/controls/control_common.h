// What every control shares: its state record per window, notifications to the parent,
// the colours the parent hands out through WM_CTLCOLOR, the font, and the 3.1 drawing
// pieces (raised faces, focus rectangles, filled and framed rectangles).
#pragma once

#include "gdi/rect.h"
#include "kernel/instance.h"

#include <w16/controls.h>
#include <w16/gdi.h>
#include <w16/user.h>

#include <memory>
#include <unordered_map>

namespace w16 {

// One state record of type T per live control window, dropped at WM_NCDESTROY. A
// control's procedure holds its record for the length of a message, so a parent that
// destroys the control from inside a notification leaves no dangling state behind.
template <class T> class ControlStates {
  public:
    T* find(HWND hwnd) {
        auto it = m_states.find(hwnd);
        return it == m_states.end() ? nullptr : it->second.get();
    }
    std::shared_ptr<T> hold(HWND hwnd) {
        auto it = m_states.find(hwnd);
        return it == m_states.end() ? nullptr : it->second;
    }
    T& make(HWND hwnd) {
        auto& slot = m_states[hwnd];
        slot = std::make_shared<T>();
        return *slot;
    }
    void drop(HWND hwnd) { m_states.erase(hwnd); }

  private:
    std::unordered_map<HWND, std::shared_ptr<T>> m_states;
};

template <class T> ControlStates<T>& controlStates() {
    return Instance::the<ControlStates<T>>();
}

// Sends WM_COMMAND(id, MAKELPARAM(control, code)) to the parent.
void notifyParent(HWND control, WORD code);
// Asks the parent for the control's colours; sets them on dc and returns the brush to
// paint the background with (the system default when the parent gives none).
HBRUSH controlColors(HWND control, HDC dc, WORD kind);
// The font a control draws with: the one WM_SETFONT gave, else the system font.
HFONT controlFont(HFONT set);
// Average character width and line height of a font.
struct FontMetrics {
    int height = 16;
    int aveWidth = 8;
    int ascent = 13;
};
FontMetrics fontMetrics(HFONT font);

void fillRect(HDC dc, const Rect& r, COLORREF c);
void frameRect(HDC dc, const Rect& r, COLORREF c);
// The dotted focus rectangle, drawn by inverting every other pixel (drawing it twice
// takes it away again).
void drawFocusRect(HDC dc, const Rect& r);

// How a button face is drawn: raised, or pushed in while the mouse holds it.
enum class Face { Raised, Pushed };
// A default push button carries a second, inner outline.
enum class PushKind { Normal, Default };
// A disabled arrow button shows its glyph in the shadow colour.
enum class Enablement { Enabled, Disabled };
enum class Arrow { Up, Down, Left, Right };

// A push-button face: black outline with cut corners, highlight and shadow bevels.
void drawPushFace(HDC dc, const Rect& r, Face face, PushKind kind);
// The arrow-button face of scroll bars and combo boxes.
void drawArrowButton(HDC dc, const Rect& r, Arrow arrow, Face face, Enablement enablement);
// A small solid triangle pointing the arrow's way.
void drawArrowGlyph(HDC dc, const Rect& box, Arrow arrow, COLORREF c);

} // namespace w16
