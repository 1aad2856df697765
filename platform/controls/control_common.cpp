/*
 * Drawing and messaging helpers that the controls share. Colours and notifications go through the
 * parent window by SendMessage, so the parent's own code runs inside these calls before they
 * return. Shapes are built from fillRect: outlines, bevels and arrow glyphs are rows and columns
 * of filled rectangles, with later fills painting over earlier ones, so their order decides how
 * the corners look. Nothing is kept between calls; DCs, brushes and font selections made here are
 * undone before the function returns.
 */
#include "controls/control_common.h"

#include <algorithm>

namespace w16 {

// The parent handles the message before this returns and may destroy the control meanwhile, so a
// caller must look its state up again before relying on the window.
void notifyParent(HWND control, WORD code) {
    HWND parent = GetParent(control);
    if (!parent) return;
    SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)),
                MAKELPARAM(control, code));
}

HBRUSH controlColors(HWND control, HDC dc, WORD kind) {
    HWND parent = GetParent(control);
    LRESULT r = 0;
    if (parent)
        r = SendMessage(parent, WM_CTLCOLOR, dc, MAKELPARAM(control, kind));
    else
        r = DefWindowProc(control, WM_CTLCOLOR, dc, MAKELPARAM(control, kind));
    // A zero reply means the parent chose no brush, so the text and background colours are set
    // here as well. The caller does not own the returned brush and must not delete it.
    if (r) return static_cast<HBRUSH>(r);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    return static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
}

HFONT controlFont(HFONT set) {
    return set ? set : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

// Measures on the screen DC, so no window is needed. If the DC or the metrics can't be had, the
// defaults of the struct are returned (16 high, 8 wide, ascent 13).
FontMetrics fontMetrics(HFONT font) {
    FontMetrics m;
    HDC dc = GetDC(0);
    if (!dc) return m;
    HGDIOBJ old = SelectObject(dc, controlFont(font));
    TEXTMETRIC tm{};
    if (GetTextMetrics(dc, &tm)) {
        // At least 1, because callers divide by the height and the average width.
        m.height = std::max<int>(1, tm.tmHeight);
        m.aveWidth = std::max<int>(1, tm.tmAveCharWidth);
        m.ascent = tm.tmAscent;
    }
    if (old) SelectObject(dc, old);
    ReleaseDC(0, dc);
    return m;
}

void fillRect(HDC dc, const Rect& r, COLORREF c) {
    if (r.isEmpty()) return;
    HBRUSH b = CreateSolidBrush(c);
    RECT rr = r.toRECT();
    FillRect(dc, &rr, b);
    DeleteObject(b);
}

void frameRect(HDC dc, const Rect& r, COLORREF c) {
    if (r.isEmpty()) return;
    fillRect(dc, {r.left, r.top, r.right, r.top + 1}, c);
    fillRect(dc, {r.left, r.bottom - 1, r.right, r.bottom}, c);
    // The sides leave out the top and bottom rows, already drawn. For {0,0,10,5} the rows are y 0
    // and 4 and the sides run over y 1 to 3.
    fillRect(dc, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, c);
    fillRect(dc, {r.right - 1, r.top + 1, r.right, r.bottom - 1}, c);
}

void drawFocusRect(HDC dc, const Rect& r) {
    if (r.isEmpty()) return;
    auto dot = [&](int x, int y) {
        RECT p{x, y, x + 1, y + 1};
        InvertRect(dc, &p);
    };
    for (int x = r.left; x < r.right; x += 2) {
        dot(x, r.top);
        // A rectangle one row high skips this: the same pixels inverted twice would vanish.
        if (r.bottom - 1 > r.top) dot(x + ((r.bottom - 1 - r.top) & 1), r.bottom - 1);
    }
    for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
        dot(r.left, y);
        if (r.right - 1 > r.left) dot(r.right - 1 - ((r.right - 1 - r.left) & 1), y);
    }
}

void drawPushFace(HDC dc, const Rect& r, Face face, PushKind kind) {
    if (r.width() < 4 || r.height() < 4) return;
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    COLORREF faceColor = GetSysColor(COLOR_BTNFACE);
    COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), sh = GetSysColor(COLOR_BTNSHADOW);
    // The outline leaves the four corner pixels out: the rounded 3.1 look.
    fillRect(dc, {r.left + 1, r.top, r.right - 1, r.top + 1}, frame);
    fillRect(dc, {r.left + 1, r.bottom - 1, r.right - 1, r.bottom}, frame);
    fillRect(dc, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, frame);
    fillRect(dc, {r.right - 1, r.top + 1, r.right, r.bottom - 1}, frame);
    Rect in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (kind == PushKind::Default) {
        frameRect(dc, in, frame);
        in = {in.left + 1, in.top + 1, in.right - 1, in.bottom - 1};
    }
    fillRect(dc, in, faceColor);
    if (face == Face::Pushed) {
        fillRect(dc, {in.left, in.top, in.right, in.top + 1}, sh);
        fillRect(dc, {in.left, in.top, in.left + 1, in.bottom}, sh);
        return;
    }
    // Two-pixel highlight on top and left, two-pixel shadow on bottom and right.
    fillRect(dc, {in.left, in.top, in.right - 1, in.top + 2}, hi);
    fillRect(dc, {in.left, in.top, in.left + 2, in.bottom - 1}, hi);
    // The shadow overlaps the highlight by a pixel to give mitred corners. With in = {1,1,9,9},
    // (1,7) stays highlight while (2,7) turns to shadow; the last two fills colour the end pixels
    // (1,8) and (8,1), which would otherwise keep the face colour.
    fillRect(dc, {in.left + 1, in.bottom - 2, in.right, in.bottom}, sh);
    fillRect(dc, {in.right - 2, in.top + 1, in.right, in.bottom}, sh);
    fillRect(dc, {in.left, in.bottom - 1, in.left + 1, in.bottom}, sh);
    fillRect(dc, {in.right - 1, in.top, in.right, in.top + 1}, sh);
}

// Four lines of 1, 3, 5 and 7 pixels around the centre of the box. Up starts at the tip (i = 0 is
// one pixel), Down at the base (i = 0 spans cx - 3 to cx + 3). The glyph is not clipped to the
// box.
void drawArrowGlyph(HDC dc, const Rect& box, Arrow arrow, COLORREF c) {
    int cx = box.left + box.width() / 2, cy = box.top + box.height() / 2;
    const int rows = 4;
    for (int i = 0; i < rows; ++i) {
        switch (arrow) {
        case Arrow::Up:
            fillRect(dc, {cx - i, cy - 2 + i, cx + i + 1, cy - 1 + i}, c);
            break;
        case Arrow::Down:
            fillRect(dc, {cx - (rows - 1 - i), cy - 2 + i, cx + (rows - 1 - i) + 1, cy - 1 + i}, c);
            break;
        case Arrow::Left:
            fillRect(dc, {cx - 2 + i, cy - i, cx - 1 + i, cy + i + 1}, c);
            break;
        case Arrow::Right:
            fillRect(dc, {cx - 2 + i, cy - (rows - 1 - i), cx - 1 + i, cy + (rows - 1 - i) + 1}, c);
            break;
        }
    }
}

void drawArrowButton(HDC dc, const Rect& r, Arrow arrow, Face face, Enablement enablement) {
    frameRect(dc, r, GetSysColor(COLOR_WINDOWFRAME));
    Rect in{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    fillRect(dc, in, GetSysColor(COLOR_BTNFACE));
    COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), sh = GetSysColor(COLOR_BTNSHADOW);
    Rect glyph = in;
    if (face == Face::Pushed) {
        fillRect(dc, {in.left, in.top, in.right, in.top + 1}, sh);
        fillRect(dc, {in.left, in.top, in.left + 1, in.bottom}, sh);
        glyph = glyph.translated(1, 1);
    } else {
        fillRect(dc, {in.left, in.top, in.right - 1, in.top + 1}, hi);
        fillRect(dc, {in.left, in.top, in.left + 1, in.bottom - 1}, hi);
        fillRect(dc, {in.left, in.bottom - 2, in.right, in.bottom}, sh);
        fillRect(dc, {in.right - 2, in.top, in.right, in.bottom}, sh);
        // The raised shadow is two pixels thick and the highlight one, so the box loses a pixel at
        // right and bottom before the glyph is centred in it.
        glyph = {glyph.left, glyph.top, glyph.right - 1, glyph.bottom - 1};
    }
    COLORREF ink = enablement == Enablement::Enabled ? GetSysColor(COLOR_BTNTEXT) : sh;
    drawArrowGlyph(dc, glyph, arrow, ink);
}

} // namespace w16
