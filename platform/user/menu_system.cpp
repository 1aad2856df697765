/*
 * Builds a window's system menu on first request, keeps it in MenuState under the window handle
 * and hands out the same copy afterwards. GetSystemMenu owns creation and removal, while
 * systemMenuForTracking calls it and then grays or enables the items just before a menu loop shows
 * them.
 */
#include "user/menu_system.h"

#include "user/menu.h"
#include "user/menu_state.h"
#include "user/window.h"

namespace w16 {

namespace {

bool hasSizingParts(DWORD style) {
    return style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
}

HMENU buildSystemMenu(DWORD style) {
    HMENU m = CreatePopupMenu();
    if (!m) return 0;
    if (hasSizingParts(style)) {
        AppendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
        AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
        AppendMenu(m, MF_STRING, SC_SIZE, "&Size");
        AppendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
        AppendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
        AppendMenu(m, MF_SEPARATOR, 0, nullptr);
        AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    } else {
        AppendMenu(m, MF_STRING, SC_MOVE, "&Move");
        AppendMenu(m, MF_SEPARATOR, 0, nullptr);
        AppendMenu(m, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    }
    // This mark is what isSystemMenu looks at, and through it the tracker decides to send a choice
    // as WM_SYSCOMMAND.
    if (Menu* mm = menuFromHandle(m)) mm->systemMenu = true;
    return m;
}

void enable(HMENU m, UINT cmd, bool on) {
    EnableMenuItem(m, cmd, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

} // namespace

HMENU systemMenuForTracking(HWND hwnd) {
    HMENU m = GetSystemMenu(hwnd, FALSE);
    Window* w = windowFromHandle(hwnd);
    if (!m || !w) return 0;
    // Close keeps whatever the program set; the others follow the window's state.
    bool minimized = w->show == ShowState::Minimized, maximized = w->show == ShowState::Maximized;
    enable(m, SC_RESTORE, minimized || maximized);
    enable(m, SC_MOVE, !maximized);
    // Sizing needs a thick frame and the normal state, so a maximized window gets this item grayed
    // while Restore is enabled.
    enable(m, SC_SIZE, (w->style & WS_THICKFRAME) && !minimized && !maximized);
    enable(m, SC_MINIMIZE, (w->style & WS_MINIMIZEBOX) && !minimized);
    enable(m, SC_MAXIMIZE, (w->style & WS_MAXIMIZEBOX) && !maximized);
    return m;
}

bool isSystemMenu(HMENU menu) {
    Menu* m = menuFromHandle(menu);
    return m && m->systemMenu;
}

} // namespace w16

using namespace w16;

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    Window* w = windowFromHandle(hwnd);
    if (!w || !(w->style & WS_SYSMENU)) return 0;
    MenuState& s = menuState();
    auto it = s.systemMenus.find(hwnd);
    // Reverting drops the stored copy and returns 0; a later call without revert builds a fresh
    // one from the style of that moment.
    if (revert) {
        if (it != s.systemMenus.end()) {
            DestroyMenu(it->second);
            s.systemMenus.erase(it);
        }
        return 0;
    }
    // A stored handle that no longer names a menu is passed over, and the new menu takes its place
    // in the map.
    if (it != s.systemMenus.end() && menuFromHandle(it->second)) return it->second;
    HMENU m = buildSystemMenu(w->style);
    if (m) s.systemMenus[hwnd] = m;
    return m;
}
