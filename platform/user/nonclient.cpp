// The 3.1 frame: outer line, frame band (thick frames and dialog frames), inner line,
// caption bar with the system menu box on the left and the minimise and maximise
// buttons on the right, a line under the caption, then menu bar and client area.
#include "user/nonclient.h"

#include "kernel/instance.h"
#include "user/assembly.h"
#include "user/host_services.h"
#include "user/menu_bar.h"
#include "user/user_state.h"
#include "user/window.h"

#include <w16/gdi.h>

#include <algorithm>

namespace w16 {

namespace {

// Held per program instance. While the painter is null, paintNonClient draws just the background
// of the menu bar and the line under it.
struct MenuHook {
    MenuBarPainter painter = nullptr;
};

// Empty rectangles are dropped here, so callers can pass parts that have shrunk to nothing without
// checking them. The right and bottom edges are not painted, as with FillRect.
void fill(HDC dc, const Rect& r, COLORREF c) {
    if (r.isEmpty()) return;
    HBRUSH b = CreateSolidBrush(c);
    RECT rr = r.toRECT();
    FillRect(dc, &rr, b);
    DeleteObject(b);
}

// The line lies wholly inside r. The side strips start below the top one and end above the bottom
// one, so no pixel is painted twice.
void frameLine(HDC dc, const Rect& r, int width, COLORREF c) {
    fill(dc, {r.left, r.top, r.right, r.top + width}, c);
    fill(dc, {r.left, r.bottom - width, r.right, r.bottom}, c);
    fill(dc, {r.left, r.top + width, r.left + width, r.bottom - width}, c);
    fill(dc, {r.right - width, r.top + width, r.right, r.bottom - width}, c);
}

bool isActiveLook(HWND hwnd) {
    Window* w = windowFromHandle(hwnd);
    return w && w->ncActive;
}

// A raised 3-D button face, as the caption buttons have.
void drawRaised(HDC dc, const Rect& r, bool pressed) {
    fill(dc, r, GetSysColor(COLOR_BTNFACE));
    COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), sh = GetSysColor(COLOR_BTNSHADOW);
    if (pressed) {
        fill(dc, {r.left, r.top, r.right, r.top + 1}, sh);
        fill(dc, {r.left, r.top, r.left + 1, r.bottom}, sh);
        return;
    }
    fill(dc, {r.left, r.top, r.right - 1, r.top + 1}, hi);
    fill(dc, {r.left, r.top, r.left + 1, r.bottom - 1}, hi);
    // The shadow is two pixels wide and is painted after the highlight, so it covers the
    // highlight's far ends.
    fill(dc, {r.left, r.bottom - 2, r.right, r.bottom}, sh);
    fill(dc, {r.right - 2, r.top, r.right, r.bottom}, sh);
}

// A filled triangle of rows, pointing up or down, centred on (cx, y0).
void triangle(HDC dc, int cx, int y0, int rows, bool up, COLORREF c) {
    for (int i = 0; i < rows; ++i) {
        // Each row is 2 * half + 1 pixels wide: four rows pointing up are 1, 3, 5 and 7 wide, and
        // pointing down the same widths run in reverse.
        int half = up ? i : rows - 1 - i;
        fill(dc, {cx - half, y0 + i, cx + half + 1, y0 + i + 1}, c);
    }
}

void drawSysMenuBox(HDC dc, const Rect& r) {
    fill(dc, r, GetSysColor(COLOR_BTNFACE));
    // The "space bar" glyph: a white bar with a black outline and a grey shadow.
    int cy = r.top + r.height() / 2;
    Rect bar{r.left + 3, cy - 2, r.right - 4, cy + 1};
    // The order matters: the shadow lies one pixel down and right, the dark bar covers most of it,
    // and the white inside goes on last, leaving a one-pixel outline.
    fill(dc, bar.translated(1, 1), GetSysColor(COLOR_BTNSHADOW));
    fill(dc, bar, GetSysColor(COLOR_WINDOWFRAME));
    fill(dc, {bar.left + 1, bar.top + 1, bar.right - 1, bar.bottom - 1}, RGB(255, 255, 255));
}

// Draws the shaft and the two arrow buttons at its ends, but no thumb. The thumb comes from the
// scroll bar painter that paintNonClient calls at its end.
void drawScrollBar(HDC dc, const Rect& r, bool vertical) {
    fill(dc, r, GetSysColor(COLOR_SCROLLBAR));
    frameLine(dc, r, 1, GetSysColor(COLOR_WINDOWFRAME));
    // The buttons are square, with the thickness of the bar as their side.
    int s = vertical ? r.width() : r.height();
    Rect a = vertical ? Rect{r.left, r.top, r.right, r.top + s}
                      : Rect{r.left, r.top, r.left + s, r.bottom};
    Rect b = vertical ? Rect{r.left, r.bottom - s, r.right, r.bottom}
                      : Rect{r.right - s, r.top, r.right, r.bottom};
    COLORREF text = GetSysColor(COLOR_BTNTEXT);
    for (int i = 0; i < 2; ++i) {
        Rect k = i ? b : a;
        frameLine(dc, k, 1, GetSysColor(COLOR_WINDOWFRAME));
        Rect in{k.left + 1, k.top + 1, k.right - 1, k.bottom - 1};
        drawRaised(dc, in, false);
        int cx = in.left + in.width() / 2 - (vertical ? 1 : 0), cy = in.top + in.height() / 2;
        if (vertical) {
            triangle(dc, cx, cy - 2, 4, i == 0, text);
        } else {
            for (int j = 0; j < 4; ++j) {
                int half = j;
                // Sideways arrows are built from columns 1, 3, 5 and 7 high. The left arrow starts
                // with its tip at cx - 2 and grows rightwards; the right arrow starts at cx + 1
                // and grows leftwards.
                int x = i == 0 ? cx - 2 + j : cx + 1 - j;
                fill(dc, {x, cy - half, x + 1, cy + half + 1}, text);
            }
        }
    }
}

// Draws a minimised window in its own coordinates: the picture centred at the top and the title
// below it. In a window 72 wide, the 32-pixel picture starts at x 20, which matches the offset
// iconRect allows for.
void drawIcon(HWND hwnd, HDC dc, const Window& w) {
    Rect r{0, 0, w.rect.width(), w.rect.height()};
    fill(dc, r, GetSysColor(COLOR_BACKGROUND));
    int icon = GetSystemMetrics(SM_CXICON);
    int x = (r.width() - icon) / 2;
    if (w.cls->icon) {
        DrawIcon(dc, x, 0, w.cls->icon);
    } else {
        // No class icon: a small window picture in the frame colours.
        Rect img{x + 2, 2, x + icon - 2, icon - 2};
        fill(dc, img, GetSysColor(COLOR_WINDOW));
        frameLine(dc, img, 1, GetSysColor(COLOR_WINDOWFRAME));
        fill(dc, {img.left + 1, img.top + 1, img.right - 1, img.top + 7},
             GetSysColor(COLOR_ACTIVECAPTION));
        fill(dc, {img.left + 1, img.top + 7, img.right - 1, img.top + 8},
             GetSysColor(COLOR_WINDOWFRAME));
    }
    HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif");
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : 0;
    RECT tr{0, icon + 2, r.width(), r.height()};
    RECT measure = tr;
    // DT_CALCRECT measures the text without drawing it, so that the label background can be
    // fitted. A title 40 wide gives a label of 44, from 14 to 58 in a window 72 wide; a long title
    // is cut to the window's width.
    DrawText(dc, w.text.c_str(), -1, &measure,
             DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    int tw = std::min<int>(measure.right - measure.left + 4, r.width());
    Rect label{(r.width() - tw) / 2, icon + 2, (r.width() + tw) / 2, r.height()};
    bool active = isActiveLook(hwnd);
    if (active) fill(dc, label, GetSysColor(COLOR_ACTIVECAPTION));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, active ? GetSysColor(COLOR_CAPTIONTEXT) : GetSysColor(COLOR_WINDOWTEXT));
    DrawText(dc, w.text.c_str(), -1, &tr, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The old font goes back first, because a font must not be deleted while it is selected into a
    // DC.
    if (oldFont) SelectObject(dc, oldFont);
    if (font) DeleteObject(font);
}

void drawCaptionButton(HDC dc, const Window& w, const Rect& b, bool maximize, bool pressed) {
    COLORREF line = GetSysColor(COLOR_WINDOWFRAME), glyph = GetSysColor(COLOR_BTNTEXT);
    // The left column of the button is its dividing line, so the raised face starts one pixel
    // further right.
    fill(dc, {b.left, b.top, b.left + 1, b.bottom}, line);
    Rect face{b.left + 1, b.top, b.right, b.bottom};
    drawRaised(dc, face, pressed);
    // A pressed button's glyph moves down and right by one pixel.
    int shift = pressed ? 1 : 0;
    int cx = face.left + face.width() / 2 - 1 + shift, top = face.top + shift;
    if (!maximize) {
        triangle(dc, cx, top + 6, 4, false, glyph);
    } else if (w.show == ShowState::Maximized) {
        // A maximised window shows both arrows, since the same button then restores it.
        triangle(dc, cx, top + 3, 4, true, glyph);
        triangle(dc, cx, top + 9, 4, false, glyph);
    } else {
        triangle(dc, cx, top + 5, 4, true, glyph);
    }
}

} // namespace

void paintCaptionButton(HWND hwnd, LRESULT hit, bool pressed) {
    Window* w = windowFromHandle(hwnd);
    if (!w || !reallyVisible(hwnd)) return;
    CaptionParts parts = captionParts(hwnd);
    // Hit codes other than the two buttons, and buttons the window's style lacks, end up as an
    // empty rectangle and paint nothing.
    Rect b = hit == HTMINBUTTON ? parts.minButton : hit == HTMAXBUTTON ? parts.maxButton : Rect{};
    if (b.isEmpty()) return;
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    drawCaptionButton(dc, *w, b, hit == HTMAXBUTTON, pressed);
    ReleaseDC(hwnd, dc);
}

// The order of the tests decides when styles are combined: a thick frame wins over a dialog frame,
// and that over a plain border. WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the masked
// comparison is true only for WS_DLGFRAME without WS_BORDER. An ordinary captioned window without
// a thick frame therefore gets a width of 1.
int frameWidth(DWORD style, DWORD exStyle) {
    if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
    if ((exStyle & WS_EX_DLGMODALFRAME) || (style & WS_CAPTION) == WS_DLGFRAME)
        return GetSystemMetrics(SM_CXDLGFRAME);
    if (style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

bool hasCaption(DWORD style) {
    // Both bits have to be set; testing for either one would take a plain border for a caption.
    return (style & WS_CAPTION) == WS_CAPTION;
}

int captionHeight(DWORD style) {
    // The result is 20 - 1 = 19: the bar of 18 that captionParts lays out and the line below it.
    return hasCaption(style) ? GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYBORDER) : 0;
}

bool hasMenuBar(HWND hwnd) {
    Window* w = windowFromHandle(hwnd);
    if (!w || !isTopLevel(*w) || !w->id || (w->style & WS_CHILD)) return false;
    // For a child the id is no menu, which is why children are turned away above. The handle table
    // is asked as well, so that a number that is not a menu handle is not taken for one.
    return Instance::ensure().handles().kindOf(w->id) == HandleKind::Menu;
}

// Takes the parts off from the outside inwards, in the order paintNonClient draws them. A
// thick-framed, captioned window of 200 by 100 at the origin, without menu or scroll bars, gets
// the client area 4, 23, 196, 96.
Rect defaultClientRect(HWND hwnd, const Rect& r) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return r;
    // A minimised window has an empty client area at its top left corner, so all of it belongs to
    // the icon painting.
    if (w->show == ShowState::Minimized) return {r.left, r.top, r.left, r.top};
    int f = frameWidth(w->style, w->exStyle);
    Rect c{r.left + f, r.top + f, r.right - f, r.bottom - f};
    c.top += captionHeight(w->style);
    if (hasMenuBar(hwnd)) c.top += menuBarHeight(hwnd, r.width() - 2 * f);
    // In a window with a frame the bar takes 16 pixels, not 17. This matches the one-pixel overlap
    // in paintNonClient, and the two have to change together.
    if (w->style & WS_VSCROLL) c.right -= GetSystemMetrics(SM_CXVSCROLL) - (f ? 1 : 0);
    if (w->style & WS_HSCROLL) c.bottom -= GetSystemMetrics(SM_CYHSCROLL) - (f ? 1 : 0);
    // A window too small for its parts gets an empty client area, not one with its sides crossed.
    c.right = std::max(c.right, c.left);
    c.bottom = std::max(c.bottom, c.top);
    return c;
}

void recalcClient(HWND hwnd) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return;
    NCCALCSIZE_PARAMS p{};
    p.rgrc[0] = w->rect.toRECT();
    // The window procedure decides the client area and may replace the rectangle passed in. It may
    // also destroy the window, so the pointer is fetched again before the result is stored.
    SendMessage(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&p));
    w = windowFromHandle(hwnd);
    if (!w) return;
    w->client = Rect(p.rgrc[0]).normalized();
}

// The parts are relative to the window's corner, and those the style lacks stay empty. With a
// thick frame, a width of 200 and all three boxes, the system menu spans 4 to 22, the text 22 to
// 160, the minimise button 160 to 178 and the maximise button 178 to 196.
CaptionParts captionParts(HWND hwnd) {
    CaptionParts parts;
    Window* w = windowFromHandle(hwnd);
    if (!w || !hasCaption(w->style) || w->show == ShowState::Minimized) return parts;
    int f = frameWidth(w->style, w->exStyle);
    int width = w->rect.width();
    int bar = captionHeight(w->style) - 1;
    parts.bar = {f, f, width - f, f + bar};
    int size = GetSystemMetrics(SM_CXSIZE);
    int left = parts.bar.left, right = parts.bar.right;
    if (w->style & WS_SYSMENU) {
        parts.sysMenu = {left, parts.bar.top, left + size, parts.bar.bottom};
        left += size;
    }
    if (w->style & WS_MAXIMIZEBOX) {
        parts.maxButton = {right - size, parts.bar.top, right, parts.bar.bottom};
        right -= size;
    }
    if (w->style & WS_MINIMIZEBOX) {
        parts.minButton = {right - size, parts.bar.top, right, parts.bar.bottom};
        right -= size;
    }
    parts.text = {left, parts.bar.top, right, parts.bar.bottom};
    return parts;
}

LRESULT defaultHitTest(HWND hwnd, POINT pt) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return HTNOWHERE;
    Rect r = windowRectOnScreen(hwnd);
    if (!r.contains(pt.x, pt.y)) return HTNOWHERE;
    // The whole icon counts as caption, so a press anywhere on it can start a move.
    if (w->show == ShowState::Minimized) return HTCAPTION;
    Rect c = clientRectOnScreen(hwnd);
    // The client area is tested first, so every test below deals with the frame and its parts
    // alone.
    if (c.contains(pt.x, pt.y)) return HTCLIENT;
    int x = pt.x - r.left, y = pt.y - r.top, cx = r.width(), cy = r.height();
    int f = frameWidth(w->style, w->exStyle);
    if (x < f || y < f || x >= cx - f || y >= cy - f) {
        if (!(w->style & WS_THICKFRAME) || w->show == ShowState::Maximized) return HTBORDER;
        // Corners reach 24 pixels along each edge with a frame of 4, the same distance at which
        // paintNonClient puts its notches. At y 2 in a window 200 wide, x 10 is the top left
        // corner and x 100 the top edge.
        int corner = GetSystemMetrics(SM_CYCAPTION) + f;
        bool l = x < corner, rt = x >= cx - corner, t = y < corner, b = y >= cy - corner;
        if (y < f) return l ? HTTOPLEFT : rt ? HTTOPRIGHT : HTTOP;
        if (y >= cy - f) return l ? HTBOTTOMLEFT : rt ? HTBOTTOMRIGHT : HTBOTTOM;
        if (x < f) return t ? HTTOPLEFT : b ? HTBOTTOMLEFT : HTLEFT;
        return t ? HTTOPRIGHT : b ? HTBOTTOMRIGHT : HTRIGHT;
    }
    CaptionParts parts = captionParts(hwnd);
    // The line under the caption counts as part of it, so no gap is left between caption and menu
    // bar.
    int bottomLine = parts.bar.bottom + 1;
    if (!parts.bar.isEmpty() && y < bottomLine) {
        if (parts.sysMenu.contains(x, y)) return HTSYSMENU;
        if (parts.minButton.contains(x, y)) return HTMINBUTTON;
        if (parts.maxButton.contains(x, y)) return HTMAXBUTTON;
        return HTCAPTION;
    }
    Rect cw = c.translated(-r.left, -r.top);
    if (hasMenuBar(hwnd) && y < cw.top) return HTMENU;
    bool inV = (w->style & WS_VSCROLL) && x >= cw.right;
    bool inH = (w->style & WS_HSCROLL) && y >= cw.bottom;
    // Where the two bars meet there is a size box, but only on a window that can be sized.
    if (inV && inH) return (w->style & WS_THICKFRAME) ? HTSIZE : HTNOWHERE;
    if (inV) return HTVSCROLL;
    if (inH) return HTHSCROLL;
    return HTNOWHERE;
}

void paintNonClient(HWND hwnd) {
    Window* w = windowFromHandle(hwnd);
    if (!w || !reallyVisible(hwnd)) return;
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    // The client area is excluded: the frame never draws over it.
    Rect c = w->client.translated(-w->rect.left, -w->rect.top);
    ExcludeClipRect(dc, c.left, c.top, c.right, c.bottom);
    if (w->show == ShowState::Minimized) {
        drawIcon(hwnd, dc, *w);
        ReleaseDC(hwnd, dc);
        return;
    }
    Rect r{0, 0, w->rect.width(), w->rect.height()};
    bool active = isActiveLook(hwnd);
    COLORREF line = GetSysColor(COLOR_WINDOWFRAME);
    int f = frameWidth(w->style, w->exStyle);
    // A dialog frame takes its band from the caption colours, a thick frame from the border
    // colours.
    bool dialogFrame = !(w->style & WS_THICKFRAME) && f > 1;
    if (f == 1) {
        frameLine(dc, r, 1, line);
    } else if (f > 1) {
        COLORREF band = dialogFrame
                            ? GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION)
                            : GetSysColor(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
        frameLine(dc, r, 1, line);
        Rect in{1, 1, r.right - 1, r.bottom - 1};
        // With a frame of 4 the outer line is pixel 0, the band pixels 1 and 2, and the inner line
        // pixel 3.
        frameLine(dc, in, f - 2, band);
        frameLine(dc, {f - 1, f - 1, r.right - f + 1, r.bottom - f + 1}, 1, line);
        if (w->style & WS_THICKFRAME) {
            // The notches that mark where the corners size diagonally.
            int k = GetSystemMetrics(SM_CYCAPTION) + f;
            fill(dc, {k, 0, k + 1, f}, line);
            fill(dc, {r.right - k - 1, 0, r.right - k, f}, line);
            fill(dc, {k, r.bottom - f, k + 1, r.bottom}, line);
            fill(dc, {r.right - k - 1, r.bottom - f, r.right - k, r.bottom}, line);
            fill(dc, {0, k, f, k + 1}, line);
            fill(dc, {0, r.bottom - k - 1, f, r.bottom - k}, line);
            fill(dc, {r.right - f, k, r.right, k + 1}, line);
            fill(dc, {r.right - f, r.bottom - k - 1, r.right, r.bottom - k}, line);
        }
    }
    CaptionParts parts = captionParts(hwnd);
    // The top of the menu bar: just inside the frame, or under the caption's line when there is a
    // caption.
    int below = f;
    if (!parts.bar.isEmpty()) {
        fill(dc, parts.bar, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        fill(dc, {parts.bar.left, parts.bar.bottom, parts.bar.right, parts.bar.bottom + 1}, line);
        below = parts.bar.bottom + 1;
        if (!parts.sysMenu.isEmpty()) {
            Rect box = parts.sysMenu;
            // The box is drawn one pixel narrower to leave its last column for the dividing line.
            drawSysMenuBox(dc, {box.left, box.top, box.right - 1, box.bottom});
            fill(dc, {box.right - 1, box.top, box.right, box.bottom}, line);
        }
        if (!parts.minButton.isEmpty()) drawCaptionButton(dc, *w, parts.minButton, false, false);
        if (!parts.maxButton.isEmpty()) drawCaptionButton(dc, *w, parts.maxButton, true, false);
        HFONT font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        RECT tr = parts.text.toRECT();
        // DT_NOPREFIX shows an ampersand in the title as it is, not as an underline.
        DrawText(dc, w->text.c_str(), -1, &tr,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (old) SelectObject(dc, old);
    }
    if (hasMenuBar(hwnd)) {
        Rect bar{f, below, r.right - f, below + menuBarHeight(hwnd, r.right - 2 * f)};
        fill(dc, {bar.left, bar.top, bar.right, bar.bottom - 1}, GetSysColor(COLOR_MENU));
        fill(dc, {bar.left, bar.bottom - 1, bar.right, bar.bottom}, line);
        // The painter runs after the background, which would otherwise wipe out the menu titles.
        if (MenuBarPainter p = Instance::the<MenuHook>().painter) p(hwnd, dc, bar.toRECT());
    }
    bool v = w->style & WS_VSCROLL, h = w->style & WS_HSCROLL;
    int overlap = f ? 1 : 0;
    if (v)
        drawScrollBar(dc,
                      {c.right - overlap, c.top - overlap,
                       c.right + GetSystemMetrics(SM_CXVSCROLL) - overlap, c.bottom + overlap},
                      true);
    if (h)
        drawScrollBar(dc,
                      {c.left - overlap, c.bottom - overlap, c.right + overlap,
                       c.bottom + GetSystemMetrics(SM_CYHSCROLL) - overlap},
                      false);
    if (v && h)
        fill(dc,
             {c.right, c.bottom, c.right + GetSystemMetrics(SM_CXVSCROLL) - 1,
              c.bottom + GetSystemMetrics(SM_CYHSCROLL) - 1},
             GetSysColor(COLOR_BTNFACE));
    ReleaseDC(hwnd, dc);
    // arrows and thumb at the bar's position
    if (auto paintBars = userAssembly().paintWindowScrollBars; (v || h) && paintBars)
        paintBars(hwnd);
}

MINMAXINFO defaultMinMaxInfo(HWND hwnd) {
    MINMAXINFO m{};
    Window* w = windowFromHandle(hwnd);
    if (!w) return m;
    Window* p = windowFromHandle(w->parent);
    SIZE area = p ? SIZE{p->client.width(), p->client.height()} : host::screenSize();
    int f = frameWidth(w->style, w->exStyle);
    // A maximised window is larger than its area by the frame on each side and starts at -f, so
    // the frame falls outside. On a 640 by 480 screen with a frame of 4 this gives 648 by 488 at
    // -4, -4. For a child the area is its parent's client area.
    m.ptMaxSize = {area.cx + 2 * f, area.cy + 2 * f};
    m.ptMaxPosition = {-f, -f};
    m.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    SIZE s = host::screenSize();
    m.ptMaxTrackSize = {s.cx + 2 * f, s.cy + 2 * f};
    return m;
}

Rect iconRect(POINT p) {
    int icon = GetSystemMetrics(SM_CXICON);
    int width = GetSystemMetrics(SM_CXICONSPACING);
    // The point is the corner of the picture, not of the whole rectangle. For x 100 the rectangle
    // starts at 80, is 72 wide and 50 high, and the 18 rows under the picture hold the title.
    return Rect::fromSize(p.x - (width - icon) / 2, p.y, width, icon + 18);
}

void setMenuBarPainter(MenuBarPainter painter) {
    // Replaces any earlier painter of this instance; nothing is repainted until the next
    // paintNonClient.
    Instance::the<MenuHook>().painter = painter;
}

} // namespace w16
