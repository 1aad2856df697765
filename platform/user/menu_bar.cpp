/*
 * Measures, paints and hit-tests the menu bar in a window's frame, and ties menus to windows from
 * creation to destruction. The bar's menu handle is kept in the window's id field. Each layout
 * writes the item rectangles into the menu itself, so functions that need those rectangles run the
 * layout again first. Painting by the non-client code comes in through paintMenuBar, which
 * installMenuHooks registers when a bar is first measured or a menu is attached.
 */
#include "user/menu_bar.h"

#include "kernel/instance.h"
#include "user/menu.h"
#include "user/menu_layout.h"
#include "user/menu_paint.h"
#include "user/menu_state.h"
#include "user/nonclient.h"
#include "user/window.h"

#include <w16/gdi.h>

namespace w16 {

MenuState& menuState() {
    return Instance::the<MenuState>();
}

void installMenuHooks() {
    MenuState& s = menuState();
    // The flag lives in the instance's MenuState, so callers can ask for the hooks freely and the
    // painter is set once.
    if (s.hooksInstalled) return;
    s.hooksInstalled = true;
    setMenuBarPainter(paintMenuBar);
}

namespace {

Menu* barMenu(HWND hwnd) {
    if (!hasMenuBar(hwnd)) return nullptr;
    // The id is read as a menu handle only after hasMenuBar has agreed. The result is still null
    // if that menu has been destroyed since.
    return menuFromHandle(windowFromHandle(hwnd)->id);
}

// The bar's left, top and right in window coordinates; its height comes from the layout.
Rect barFrame(HWND hwnd) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return {};
    int f = frameWidth(w->style, w->exStyle);
    CaptionParts parts = captionParts(hwnd);
    // With a caption the bar starts one below its bottom edge, 22 giving 23; without one it starts
    // right inside the frame.
    int top = parts.bar.isEmpty() ? f : parts.bar.bottom + 1;
    return {f, top, w->rect.width() - f, top};
}

} // namespace

int menuBarHeight(HWND hwnd, int barWidth) {
    Menu* m = barMenu(hwnd);
    if (!m) return 0;
    installMenuHooks();
    MenuFontDC dc;
    // Laid out from 0,0 because only the height matters here. The item rectangles are left
    // relative to that corner until menuBarRect or a paint places them properly.
    return layoutMenuBar(*m, dc, {0, 0, barWidth, 0});
}

Rect menuBarRect(HWND hwnd) {
    Menu* m = barMenu(hwnd);
    if (!m) return {};
    Rect r = barFrame(hwnd);
    MenuFontDC dc;
    r.bottom = r.top + layoutMenuBar(*m, dc, r);
    return r;
}

void paintMenuBar(HWND hwnd, HDC windowDC, const RECT& bar) {
    Menu* m = barMenu(hwnd);
    if (!m) return;
    MenuFontDC dc(windowDC);
    Rect r(bar);
    // Repeated for the rectangle passed in, so the items are drawn where this caller has the bar.
    layoutMenuBar(*m, dc, r);
    paintMenuBarItems(*m, dc, r);
}

void redrawMenuBar(HWND hwnd) {
    if (!reallyVisible(hwnd) || IsIconic(hwnd)) return;
    Rect r = menuBarRect(hwnd);
    if (r.isEmpty()) return;
    HDC dc = GetWindowDC(hwnd);
    if (!dc) return;
    RECT rr = r.toRECT();
    paintMenuBar(hwnd, dc, rr);
    ReleaseDC(hwnd, dc);
}

int menuBarItemAt(HWND hwnd, POINT screen) {
    Menu* m = barMenu(hwnd);
    if (!m) return -1;
    // Also refreshes the item rectangles that menuItemAt tests below.
    Rect bar = menuBarRect(hwnd);
    Rect win = windowRectOnScreen(hwnd);
    // Item rectangles are in window coordinates: with the window at 100,50 the screen point 130,75
    // becomes 30,25.
    POINT p{screen.x - win.left, screen.y - win.top};
    if (!bar.contains(p.x, p.y)) return -1;
    int i = menuItemAt(*m, p);
    if (i >= 0 && m->items[static_cast<std::size_t>(i)].isSeparator()) return -1;
    return i;
}

Rect menuBarItemRect(HWND hwnd, int index) {
    Menu* m = barMenu(hwnd);
    if (!m || index < 0 || static_cast<std::size_t>(index) >= m->items.size()) return {};
    // Called for its layout alone, which brings the item's rectangle up to date.
    menuBarRect(hwnd);
    Rect win = windowRectOnScreen(hwnd);
    return m->items[static_cast<std::size_t>(index)].rect.translated(win.left, win.top);
}

// A numeric menu id goes before a name. The class's instance is searched first, then the window's
// own if it is a different one. Child windows get none.
HMENU classMenuFor(HWND hwnd) {
    Window* w = windowFromHandle(hwnd);
    if (!w || !w->cls || (w->style & WS_CHILD)) return 0;
    const WindowClass& c = *w->cls;
    if (!c.menuId && c.menuName.empty()) return 0;
    HINSTANCE inst = c.instance ? c.instance : w->instance;
    HMENU m = LoadMenu(inst, c.menuId ? MAKEINTRESOURCE(c.menuId) : c.menuName.c_str());
    if (!m && inst != w->instance)
        m = LoadMenu(w->instance, c.menuId ? MAKEINTRESOURCE(c.menuId) : c.menuName.c_str());
    if (m) installMenuHooks();
    return m;
}

void menuWindowGone(HWND hwnd) {
    // May be null when no menu state exists; there is then no system menu copy to destroy.
    MenuState* s = Instance::ensure().find<MenuState>();
    if (s) {
        auto it = s->systemMenus.find(hwnd);
        if (it != s->systemMenus.end()) {
            DestroyMenu(it->second);
            s->systemMenus.erase(it);
        }
    }
    Window* w = windowFromHandle(hwnd);
    if (w && hasMenuBar(hwnd)) {
        HMENU m = w->id;
        // Cleared first, so the window does not hold the handle of a menu being destroyed.
        w->id = 0;
        DestroyMenu(m);
    }
}

} // namespace w16

using namespace w16;

// A menu of 0 takes the bar away. The menu replaced is not destroyed and remains the caller's.
BOOL SetMenu(HWND hwnd, HMENU menu) {
    Window* w = windowFromHandle(hwnd);
    if (!w || !isTopLevel(*w) || (w->style & WS_CHILD)) return FALSE;
    if (menu && !menuFromHandle(menu)) return FALSE;
    installMenuHooks();
    w->id = menu;
    // Nothing moves, but SWP_FRAMECHANGED has the frame worked out again, as the bar takes its
    // height from the client area.
    SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

HMENU GetMenu(HWND hwnd) {
    return hasMenuBar(hwnd) ? windowFromHandle(hwnd)->id : 0;
}

void DrawMenuBar(HWND hwnd) {
    Window* w = windowFromHandle(hwnd);
    if (!w) return;
    // A bar that now needs another number of rows changes the client area.
    Rect bar = menuBarRect(hwnd);
    // Moved into window coordinates to compare with the bar, whose bottom should meet the top of
    // the client area.
    Rect client = w->client.translated(-w->rect.left, -w->rect.top);
    if (!bar.isEmpty() && bar.bottom != client.top) {
        SetWindowPos(hwnd, 0, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        return;
    }
    redrawMenuBar(hwnd);
}

BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT id, UINT hilite) {
    if (!windowFromHandle(hwnd)) return FALSE;
    MenuItemRef r = findMenuItem(menu, id, hilite);
    if (!r) return FALSE;
    MenuItem* it = r.item();
    UINT before = it->flags;
    it->flags = (it->flags & ~MF_HILITE) | (hilite & MF_HILITE);
    // Only an item of the bar itself needs drawing here; for one inside a popup, r.handle is that
    // popup and just the flag changes.
    if (before != it->flags && GetMenu(hwnd) == r.handle) redrawMenuBar(hwnd);
    return TRUE;
}
