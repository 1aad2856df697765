/*
 * Runs the modal menu loop, for a window's bar and system menu or for a free-standing popup.
 * menuDefaultHandling turns presses on the bar, F10, Alt and Alt with a character into
 * WM_SYSCOMMAND, and that message starts a MenuTracker; TrackPopupMenu starts one directly. The
 * loop hands mouse and key messages to the tracker, which changes the bar selection and a stack of
 * open popup windows, deepest last. Choosing an item only records it and ends the loop; the
 * command is posted after the popups are closed. Messages sent to the owner run its code, which
 * may destroy the window or change the menus, so handles are checked again afterwards.
 */
#include "user/menu_tracking.h"

#include "user/host_services.h"
#include "user/input.h"
#include "user/menu.h"
#include "user/menu_bar.h"
#include "user/menu_layout.h"
#include "user/menu_state.h"
#include "user/menu_system.h"
#include "user/nonclient.h"
#include "user/window.h"

#include <w16/gdi.h>

#include <algorithm>
#include <cctype>
#include <functional>

namespace w16 {

namespace {

bool isMouse(UINT m) {
    return m >= WM_MOUSEFIRST && m <= WM_MOUSELAST;
}
bool isNcMouse(UINT m) {
    return m >= WM_NCMOUSEMOVE && m <= WM_NCMBUTTONDBLCLK;
}
bool isKey(UINT m) {
    return m >= WM_KEYFIRST && m <= WM_KEYLAST;
}

// Only the left and right buttons work the menu; middle button messages reach onMouse and are
// dropped there.
bool isPress(UINT m) {
    return m == WM_LBUTTONDOWN || m == WM_RBUTTONDOWN || m == WM_LBUTTONDBLCLK ||
           m == WM_RBUTTONDBLCLK;
}
bool isRelease(UINT m) {
    return m == WM_LBUTTONUP || m == WM_RBUTTONUP;
}

// Null for a menu that is gone and for any index out of range, including the -1 of an empty
// selection, so callers need not test those first. The result points into the item vector: fetch
// it again after sending a message, since the owner may have changed the menu.
MenuItem* itemAt(HMENU h, int i) {
    Menu* m = menuFromHandle(h);
    if (!m || i < 0 || static_cast<std::size_t>(i) >= m->items.size()) return nullptr;
    return &m->items[static_cast<std::size_t>(i)];
}

} // namespace

// Registers itself as the running loop and remembers the previous one for the destructor to put
// back. In Popup mode the bar and system menu stay unset, so the code for them finds nothing to
// work on.
MenuTracker::MenuTracker(HWND owner, Mode mode) : m_owner(owner), m_mode(mode) {
    MenuState& s = menuState();
    m_outer = s.tracker;
    s.tracker = this;
    Window* w = windowFromHandle(owner);
    if (mode == Mode::Bar && w) {
        m_bar = GetMenu(owner);
        m_hasSysBox = (w->style & WS_SYSMENU) != 0;
        if (m_hasSysBox) m_sys = systemMenuForTracking(owner);
        // The style alone is not enough: the box takes part only if a system menu handle was
        // really obtained.
        m_hasSysBox = m_sys != 0;
    }
}

MenuTracker::~MenuTracker() {
    menuState().tracker = m_outer;
}

// The caption parts are in window coordinates and are shifted by the window's corner to screen
// coordinates. For a minimized window the whole icon acts as the box.
Rect MenuTracker::sysBoxOnScreen() const {
    Window* w = windowFromHandle(m_owner);
    if (!w) return {};
    Rect win = windowRectOnScreen(m_owner);
    if (w->show == ShowState::Minimized) return win;
    CaptionParts parts = captionParts(m_owner);
    // Without a caption the system menu drops from the window's top left corner.
    if (parts.sysMenu.isEmpty()) return {win.left, win.top, win.left, win.top};
    return parts.sysMenu.translated(win.left, win.top);
}

HMENU MenuTracker::barItemPopup(int index) const {
    if (index == kSysBox) return m_sys;
    MenuItem* it = itemAt(m_bar, index);
    return it ? it->popup : 0;
}

// Gives 0 for a window that is no longer on the stack, which includes one being destroyed, as
// closeFrom removes the level first.
HMENU MenuTracker::menuOfPopupWindow(HWND wnd) const {
    for (const Level& l : m_levels)
        if (l.wnd == wnd) return l.menu;
    return 0;
}

MenuTracker::Hit MenuTracker::hitTest(POINT pt) const {
    // The deepest popup is tested first because a submenu overlaps its parent and lies on top. A
    // point inside a popup never falls through to the bar, even on a border or separator, where
    // the item stays -1.
    for (std::size_t i = m_levels.size(); i-- > 0;) {
        const Level& l = m_levels[i];
        if (!Rect::fromSize(l.origin.x, l.origin.y, l.size.cx, l.size.cy).contains(pt.x, pt.y))
            continue;
        Hit h{Hit::Popup, static_cast<int>(i), -1};
        if (Menu* m = menuFromHandle(l.menu)) {
            // Item rectangles are in the popup's client coordinates: with the popup at (100, 40),
            // screen point (130, 62) is tested as (30, 22).
            int k = menuItemAt(*m, {pt.x - l.origin.x, pt.y - l.origin.y});
            if (k >= 0 && !m->items[static_cast<std::size_t>(k)].isSeparator()) h.item = k;
        }
        return h;
    }
    if (m_mode != Mode::Bar) return {};
    if (m_hasSysBox && sysBoxOnScreen().contains(pt.x, pt.y)) return {Hit::SysBox, -1, kSysBox};
    if (m_bar) {
        int i = menuBarItemAt(m_owner, pt);
        if (i >= 0) return {Hit::Bar, -1, i};
    }
    return {};
}

// ---------------------------------------------------------------------------- selection
MenuTracker::PopupKind MenuTracker::kindOf(HMENU menu) {
    return isSystemMenu(menu) ? PopupKind::System : PopupKind::Menu;
}

// Tells the owner what is highlighted. An item with a popup is named by the popup's handle, others
// by their command id, and MF_POPUP in the flags tells the two apart. An empty selection sends
// nothing.
void MenuTracker::sendSelect(HMENU menu, int item, Input input) {
    MenuItem* it = itemAt(menu, item);
    if (!it) return;
    UINT flags =
        (it->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR)) | MF_HILITE;
    if (it->popup) flags |= MF_POPUP;
    if (isSystemMenu(menu)) flags |= MF_SYSMENU;
    if (input == Input::Mouse) flags |= MF_MOUSESELECT;
    WPARAM id = it->popup ? it->popup : static_cast<WPARAM>(it->id);
    SendMessage(m_owner, WM_MENUSELECT, id, MAKELPARAM(flags, menu));
}

void MenuTracker::setBarHilite(int index, Hilite hilite) {
    if (index == kNone) return;
    if (index == kSysBox) {
        Rect box = sysBoxOnScreen();
        Rect win = windowRectOnScreen(m_owner);
        if (box.isEmpty()) return;
        if (hilite == Hilite::Off) {
            // Turning the box off repaints the frame instead of inverting again, so the result
            // does not depend on what was drawn there in the meantime.
            paintNonClient(m_owner);
            return;
        }
        HDC dc = GetWindowDC(m_owner);
        if (!dc) return;
        // A window DC has its origin at the window's corner: a box at screen x 204 in a window at
        // 200 is inverted from x 4.
        Rect r = box.translated(-win.left, -win.top);
        if (!IsIconic(m_owner)) r.right -= 1; // the line right of the box stays
        RECT rr = r.toRECT();
        InvertRect(dc, &rr);
        ReleaseDC(m_owner, dc);
        return;
    }
    if (MenuItem* it = itemAt(m_bar, index)) {
        it->flags = hilite == Hilite::On ? (it->flags | MF_HILITE) : (it->flags & ~MF_HILITE);
        redrawMenuBar(m_owner);
    }
}

void MenuTracker::selectBar(int index, BarAction action, FirstItem firstItem, Input input) {
    bool open = action == BarAction::OpenPopup;
    // Nothing to do for the item already selected, except when its popup is wanted and none is
    // open yet, as after a click on a title that Alt had only highlighted.
    if (index == m_barSel && (!open || !m_levels.empty())) return;
    closeFrom(0);
    setBarHilite(m_barSel, Hilite::Off);
    m_barSel = index;
    setBarHilite(index, Hilite::On);
    if (!windowFromHandle(m_owner)) return;
    if (index == kSysBox) {
        UINT flags =
            MF_POPUP | MF_SYSMENU | MF_HILITE | (input == Input::Mouse ? MF_MOUSESELECT : 0);
        // The box is not an item of the bar, so sendSelect cannot describe it; the system menu is
        // reported both as the popup and as the menu.
        SendMessage(m_owner, WM_MENUSELECT, m_sys, MAKELPARAM(flags, m_sys));
    } else {
        sendSelect(m_bar, index, input);
    }
    if (!windowFromHandle(m_owner) || !open) return;
    // Set even when the item turns out to have no popup or to be grayed, so that moving the mouse
    // on to a neighbour still opens that one.
    m_dropped = true;
    HMENU popup = barItemPopup(index);
    if (!popup) return;
    if (index != kSysBox) {
        MenuItem* it = itemAt(m_bar, index);
        if (!it || (it->flags & (MF_GRAYED | MF_DISABLED))) return;
        Rect r = menuBarItemRect(m_owner, index);
        openPopup(popup, {r.left, r.bottom}, index, PopupKind::Menu, firstItem);
    } else {
        Rect box = sysBoxOnScreen();
        openPopup(popup, {box.left, box.bottom}, 0, PopupKind::System, firstItem);
    }
}

void MenuTracker::openPopup(HMENU menu, POINT at, int indexInParent, PopupKind kind,
                            FirstItem firstItem) {
    // The owner may add, remove or gray items in reply, so this comes before the menu is looked
    // up, measured and shown.
    SendMessage(m_owner, WM_INITMENUPOPUP, menu,
                MAKELPARAM(static_cast<WORD>(indexInParent), kind == PopupKind::System ? 1 : 0));
    Menu* m = menuFromHandle(menu);
    if (!m || !windowFromHandle(m_owner) || m_done) return;
    SIZE size;
    {
        MenuFontDC dc;
        size = layoutPopup(*m, dc);
    }
    // The popup stays on the screen: it moves up or left rather than being cut.
    SIZE screen = host::screenSize();
    // On a screen 640 wide, a popup of width 200 asked for at x 500 moves to 440. The lower bound
    // of 0 keeps the left or top edge visible when the popup is larger than the screen.
    if (at.x + size.cx > screen.cx) at.x = std::max(0, screen.cx - size.cx);
    if (at.y + size.cy > screen.cy) at.y = std::max(0, screen.cy - size.cy);
    // The highlight lives in the menu's own flags, so any left from earlier use is cleared to
    // match the empty selection of the new level.
    for (MenuItem& it : m->items)
        it.flags &= ~MF_HILITE;
    HWND wnd = CreateWindowEx(WS_EX_TOPMOST, menuPopupClass(), "", WS_POPUP, at.x, at.y, size.cx,
                              size.cy, m_owner, 0, 0, nullptr);
    if (!wnd) return;
    // The level is on the stack before the window is shown, so menuOfPopupWindow already knows its
    // menu when UpdateWindow has it painted.
    m_levels.push_back({menu, wnd, -1, at, size});
    // Shown without activation, so the owner stays the active window while its menu is open.
    SetWindowPos(wnd, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    UpdateWindow(wnd);
    if (firstItem == FirstItem::Selected) {
        m_levels.back().sel = -1;
        moveInPopup(+1);
    }
}

// Keeps the levels below the given one and closes the rest, deepest first: with three open,
// closeFrom(1) removes 2, then 1, and leaves 0. closeFrom(0) closes them all.
void MenuTracker::closeFrom(std::size_t level) {
    while (m_levels.size() > level) {
        Level l = m_levels.back();
        // The level leaves the stack before its window is destroyed, and the copy is used from
        // here on, so code running during the destruction does not find a half-closed level.
        m_levels.pop_back();
        if (MenuItem* it = itemAt(l.menu, l.sel)) it->flags &= ~MF_HILITE;
        if (windowFromHandle(l.wnd)) DestroyWindow(l.wnd);
    }
}

// Deeper popups belong to the item selected before, so they are closed first. An item of -1 just
// clears the highlight and sends no message. The owner is told last, when the popup is already
// redrawn and nothing here still uses the references.
void MenuTracker::selectInPopup(std::size_t level, int item, Input input) {
    if (level >= m_levels.size()) return;
    closeFrom(level + 1);
    Level& l = m_levels[level];
    if (l.sel == item) return;
    if (MenuItem* old = itemAt(l.menu, l.sel)) old->flags &= ~MF_HILITE;
    l.sel = item;
    MenuItem* it = itemAt(l.menu, item);
    if (it) it->flags |= MF_HILITE;
    InvalidateRect(l.wnd, nullptr, FALSE);
    UpdateWindow(l.wnd);
    if (it) sendSelect(l.menu, item, input);
}

void MenuTracker::openSubmenuOf(std::size_t level, FirstItem firstItem) {
    if (level >= m_levels.size()) return;
    Level& l = m_levels[level];
    MenuItem* it = itemAt(l.menu, l.sel);
    if (!it || !it->popup || (it->flags & (MF_GRAYED | MF_DISABLED))) return;
    if (level + 1 < m_levels.size() && m_levels[level + 1].menu == it->popup) return;
    closeFrom(level + 1);
    // The submenu overlaps the parent's right edge by 2 pixels and starts 1 above its item: a
    // parent at x 100 with the item ending at 150 puts it at 248.
    POINT at{l.origin.x + it->rect.right - 2, l.origin.y + it->rect.top - 1};
    openPopup(it->popup, at, l.sel, kindOf(l.menu), firstItem);
}

// Only notes the choice and stops the loop; finish posts the command. Separators, grayed items and
// items with a popup are refused, and then the menu stays open.
void MenuTracker::choose(HMENU menu, int item) {
    MenuItem* it = itemAt(menu, item);
    if (!it || !it->selectable() || it->popup) return;
    m_chosen = true;
    m_command = static_cast<UINT>(it->id);
    m_systemCommand = isSystemMenu(menu);
    m_done = true;
}

// ---------------------------------------------------------------------------- mouse
void MenuTracker::onMouse(const MSG& msg) {
    // The message's screen position is used, so it does not matter which window the message was
    // for or how its lParam is measured.
    POINT pt = msg.pt;
    Hit h = hitTest(pt);
    bool press = isPress(msg.message), release = isRelease(msg.message);
    if (press) {
        m_buttonDown = true;
        // Once a button was pressed inside the loop, a release outside ends it. Until then
        // startPopup keeps this off, because the first release may belong to the press that
        // brought the popup up.
        m_releaseOutsideEnds = true;
        if (msg.message == WM_LBUTTONDBLCLK && h.kind == Hit::SysBox) {
            // A double click on the box closes the window, as it does outside the menu.
            if (GetMenuState(m_sys, SC_CLOSE, MF_BYCOMMAND) != static_cast<UINT>(-1) &&
                !(GetMenuState(m_sys, SC_CLOSE, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED))) {
                // Close is chosen only if the system menu has it and it is enabled. The menu ends
                // either way.
                m_chosen = true;
                m_command = SC_CLOSE;
                m_systemCommand = true;
            }
            m_done = true;
            return;
        }
        switch (h.kind) {
        case Hit::None:
            m_done = true;
            return;
        case Hit::Bar:
        case Hit::SysBox:
            // A press on the title of the open popup closes the menu.
            if (h.item == m_barSel && !m_levels.empty()) {
                m_done = true;
                return;
            }
            selectBar(h.item, BarAction::OpenPopup, FirstItem::Unselected, Input::Mouse);
            return;
        case Hit::Popup:
            // On a border or separator the item is -1: the selection is cleared, and the next call
            // then finds nothing to open.
            selectInPopup(static_cast<std::size_t>(h.level), h.item, Input::Mouse);
            openSubmenuOf(static_cast<std::size_t>(h.level), FirstItem::Unselected);
            return;
        }
        return;
    }
    if (release) {
        m_buttonDown = false;
        switch (h.kind) {
        case Hit::None:
            if (m_releaseOutsideEnds) m_done = true;
            return;
        case Hit::Bar: {
            MenuItem* it = itemAt(m_bar, h.item);
            // Releasing on a title that has a popup does nothing, so a plain click leaves the
            // popup open for a second click to choose from it.
            if (it && !it->popup) choose(m_bar, h.item); // a command right on the bar
            return;
        }
        case Hit::SysBox:
            return;
        case Hit::Popup:
            choose(m_levels[static_cast<std::size_t>(h.level)].menu, h.item);
            return;
        }
        return;
    }
    if (msg.message != WM_MOUSEMOVE) return;
    switch (h.kind) {
    case Hit::None:
        // Off every menu: the deepest popup loses its highlight unless it opened a submenu.
        if (!m_levels.empty()) {
            std::size_t last = m_levels.size() - 1;
            MenuItem* it = itemAt(m_levels[last].menu, m_levels[last].sel);
            if (it && !it->popup) selectInPopup(last, -1, Input::Mouse);
        }
        return;
    case Hit::Bar:
    case Hit::SysBox:
        // The bar follows the pointer only while a button is held or after a popup was asked for.
        // A highlight set by Alt alone is not taken over by a passing mouse.
        if (h.item != m_barSel && (m_buttonDown || m_dropped))
            selectBar(h.item,
                      m_dropped || m_buttonDown ? BarAction::OpenPopup : BarAction::HiliteOnly,
                      FirstItem::Unselected, Input::Mouse);
        return;
    case Hit::Popup: {
        auto level = static_cast<std::size_t>(h.level);
        if (h.item < 0) {
            // Only the deepest popup drops its highlight over a separator or border. In a parent
            // popup the selection stays, so crossing its edge on the way to the submenu does not
            // close that submenu.
            if (level + 1 == m_levels.size()) selectInPopup(level, -1, Input::Mouse);
            return;
        }
        selectInPopup(level, h.item, Input::Mouse);
        openSubmenuOf(level, FirstItem::Unselected);
        return;
    }
    }
}

// ---------------------------------------------------------------------------- keyboard
void MenuTracker::moveInBar(int dir) {
    if (m_mode != Mode::Bar) return;
    std::vector<int> ring;
    if (m_hasSysBox) ring.push_back(kSysBox);
    if (Menu* m = menuFromHandle(m_bar))
        for (std::size_t i = 0; i < m->items.size(); ++i)
            if (m->items[i].selectable()) ring.push_back(static_cast<int>(i));
    if (ring.empty()) return;
    auto it = std::find(ring.begin(), ring.end(), m_barSel);
    int pos = it == ring.end() ? 0 : static_cast<int>(it - ring.begin());
    int n = static_cast<int>(ring.size());
    // C++ keeps the sign of a remainder, so n is added before the second one: stepping left from
    // position 0 of 3 gives (-1 + 3) % 3 = 2, the last entry.
    int next = ring[static_cast<std::size_t>(((pos + dir) % n + n) % n)];
    // An open popup carries over: the next title opens with its first item selected. With only the
    // bar highlighted, just the highlight moves.
    if (m_dropped && !m_levels.empty())
        selectBar(next, BarAction::OpenPopup, FirstItem::Selected, Input::Keyboard);
    else
        selectBar(next, BarAction::HiliteOnly, FirstItem::Unselected, Input::Keyboard);
}

void MenuTracker::moveInPopup(int dir) {
    if (m_levels.empty()) return;
    std::size_t level = m_levels.size() - 1;
    Menu* m = menuFromHandle(m_levels[level].menu);
    if (!m || m->items.empty()) return;
    int n = static_cast<int>(m->items.size());
    int start = m_levels[level].sel;
    // With nothing selected the search starts just outside the list, so down finds the first item
    // and up the last: with 4 items, up starts at 4 and tries 3 first.
    if (start < 0) start = dir > 0 ? -1 : n;
    // Goes once around the list, skipping separators and grayed items. If nothing can be selected,
    // the selection stays as it is.
    for (int step = 1; step <= n; ++step) {
        int k = ((start + dir * step) % n + n) % n;
        if (m->items[static_cast<std::size_t>(k)].selectable()) {
            selectInPopup(level, k, Input::Keyboard);
            return;
        }
    }
}

// The first match in item order wins. Grayed items match too and are turned down later, by choose
// or when their popup would open. The character must not be 0, as that is what menuMnemonic
// returns for an item without a marker; both callers rule it out.
bool MenuTracker::mnemonicIn(HMENU menu, BYTE ch, int& index) const {
    Menu* m = menuFromHandle(menu);
    if (!m) return false;
    BYTE want = static_cast<BYTE>(std::toupper(ch));
    for (std::size_t i = 0; i < m->items.size(); ++i)
        if (!m->items[i].isSeparator() && menuMnemonic(m->items[i].text) == want) {
            index = static_cast<int>(i);
            return true;
        }
    return false;
}

void MenuTracker::onChar(BYTE ch) {
    // Enter and Escape also produce characters, but onKey has already acted on their key-downs.
    // Space is ignored as well.
    if (ch <= ' ') return;
    HMENU menu = m_levels.empty() ? (m_mode == Mode::Bar ? m_bar : 0) : m_levels.back().menu;
    if (!menu) return;
    int index = -1;
    if (!mnemonicIn(menu, ch, index)) {
        UINT flags = (m_levels.empty() ? 0 : MF_POPUP) | (isSystemMenu(menu) ? MF_SYSMENU : 0);
        LRESULT r = SendMessage(m_owner, WM_MENUCHAR, ch, MAKELPARAM(flags, menu));
        // The high word of the owner's answer decides: 1 closes the menu, 2 picks the item whose
        // index is in the low word, and anything else beeps and leaves the menu as it was.
        switch (HIWORD(r)) {
        case 1:
            m_done = true;
            return;
        case 2:
            index = LOWORD(r);
            break;
        default:
            MessageBeep(0);
            return;
        }
        // The index came from the owner and may not exist.
        if (!itemAt(menu, index)) return;
    }
    if (m_levels.empty()) {
        MenuItem* it = itemAt(m_bar, index);
        if (it && !it->popup) {
            choose(m_bar, index);
            return;
        }
        selectBar(index, BarAction::OpenPopup, FirstItem::Selected, Input::Keyboard);
        return;
    }
    std::size_t level = m_levels.size() - 1;
    selectInPopup(level, index, Input::Keyboard);
    // Fetched only now, because the selection was just reported to the owner, whose handler may
    // have changed the menu.
    MenuItem* it = itemAt(menu, index);
    if (!it) return;
    if (it->popup)
        openSubmenuOf(level, FirstItem::Selected);
    else
        choose(menu, index);
}

void MenuTracker::onKey(const MSG& msg) {
    bool down = msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN;
    bool up = msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
        onChar(static_cast<BYTE>(msg.wParam));
        return;
    }
    if (up) {
        // Alt ends the menu only when it was pressed and released alone inside the loop. After
        // Alt+F opened a popup, letting go of Alt finds the flag unset and the popup stays.
        if (msg.wParam == VK_MENU && m_altPressed) m_done = true;
        return;
    }
    if (!down) return;
    // Key messages are not dispatched in the loop; this queues the character message through which
    // onChar gets its mnemonics.
    TranslateMessage(&msg);
    // Bit 30 says the key was already down, so the repeats of an Alt held since before the loop do
    // not count as a new press.
    bool repeat = msg.lParam & (1 << 30);
    if (msg.wParam == VK_MENU) {
        if (!repeat) m_altPressed = true;
        return;
    }
    // Any other key-down makes Alt part of a combination, so its release no longer closes the
    // menu.
    m_altPressed = false;
    switch (msg.wParam) {
    case VK_F10:
        m_done = true;
        return;
    case VK_ESCAPE:
        if (m_levels.empty()) {
            m_done = true;
        } else {
            closeFrom(m_levels.size() - 1);
            // Escape goes back one step at a time. Closing the last popup leaves the bar title
            // highlighted, and a second Escape then ends the loop; a free-standing popup has no
            // bar to return to and ends at once.
            if (m_levels.empty()) {
                m_dropped = false;
                if (m_mode != Mode::Bar) m_done = true;
            }
        }
        return;
    case VK_LEFT:
        // Inside a submenu, left returns to the parent popup; from the first popup it moves along
        // the bar.
        if (m_levels.size() > 1)
            closeFrom(m_levels.size() - 1);
        else
            moveInBar(-1);
        return;
    case VK_RIGHT: {
        if (!m_levels.empty()) {
            const Level& l = m_levels.back();
            MenuItem* it = itemAt(l.menu, l.sel);
            if (it && it->popup) {
                openSubmenuOf(m_levels.size() - 1, FirstItem::Selected);
                return;
            }
        }
        moveInBar(+1);
        return;
    }
    case VK_UP:
    case VK_DOWN: {
        int dir = msg.wParam == VK_DOWN ? +1 : -1;
        if (!m_levels.empty()) {
            moveInPopup(dir);
        } else if (m_mode == Mode::Bar && m_barSel != kNone) {
            MenuItem* it = m_barSel == kSysBox ? nullptr : itemAt(m_bar, m_barSel);
            if (it && !it->popup) return;
            int sel = m_barSel;
            m_barSel = kNone; // reopen the same item with its popup
            // As m_barSel is now empty, selectBar will not clear the old highlight itself. For the
            // system box, highlighting inverts pixels, so doing it again without this step would
            // make the highlight vanish.
            setBarHilite(sel, Hilite::Off);
            selectBar(sel, BarAction::OpenPopup,
                      dir > 0 ? FirstItem::Selected : FirstItem::Unselected, Input::Keyboard);
            // Up opens the popup with nothing selected and then steps backwards, which lands on
            // its last selectable item.
            if (dir < 0 && !m_levels.empty()) moveInPopup(-1);
        }
        return;
    }
    // Enter on a highlighted title runs its command or drops its popup; inside a popup it opens
    // the selected item's submenu or chooses the item. With nothing selected it does nothing.
    case VK_RETURN: {
        if (m_levels.empty()) {
            if (m_mode != Mode::Bar || m_barSel == kNone) return;
            MenuItem* it = m_barSel == kSysBox ? nullptr : itemAt(m_bar, m_barSel);
            if (it && !it->popup) {
                choose(m_bar, m_barSel);
                return;
            }
            int sel = m_barSel;
            m_barSel = kNone;
            setBarHilite(sel, Hilite::Off);
            selectBar(sel, BarAction::OpenPopup, FirstItem::Selected, Input::Keyboard);
            return;
        }
        const Level& l = m_levels.back();
        MenuItem* it = itemAt(l.menu, l.sel);
        if (!it) return;
        if (it->popup)
            openSubmenuOf(m_levels.size() - 1, FirstItem::Selected);
        else
            choose(l.menu, l.sel);
        return;
    }
    }
}

// ---------------------------------------------------------------------------- entry, loop
void MenuTracker::startByMouse(LRESULT hit, POINT pt) {
    // The button may have been released before the loop began, so its state is read instead of
    // assumed.
    m_buttonDown = (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
    m_releaseOutsideEnds = true;
    Hit h = hitTest(pt);
    if (hit == HTSYSMENU || h.kind == Hit::SysBox) {
        if (m_hasSysBox)
            selectBar(kSysBox, BarAction::OpenPopup, FirstItem::Unselected, Input::Mouse);
        return;
    }
    if (h.kind == Hit::Bar)
        selectBar(h.item, BarAction::OpenPopup, FirstItem::Unselected, Input::Mouse);
    else
        m_done = true;
}

// A ch of 0 means Alt or F10 alone and only highlights; a space opens the system menu; any other
// character is looked up among the bar's mnemonics.
void MenuTracker::startByKey(BYTE ch) {
    if (ch == 0) {
        if (m_bar && GetMenuItemCount(m_bar) > 0 && !IsIconic(m_owner)) {
            m_barSel = kNone;
            moveInBar(+1);
            if (m_barSel == kSysBox) moveInBar(+1); // Alt alone lands on the first bar item
        } else if (m_hasSysBox) {
            selectBar(kSysBox, BarAction::HiliteOnly, FirstItem::Unselected, Input::Keyboard);
        } else {
            m_done = true;
        }
        return;
    }
    if (ch == ' ') {
        if (m_hasSysBox)
            selectBar(kSysBox, BarAction::OpenPopup, FirstItem::Selected, Input::Keyboard);
        else
            m_done = true;
        return;
    }
    int index = -1;
    if (m_bar && !IsIconic(m_owner) && mnemonicIn(m_bar, ch, index)) {
        MenuItem* it = itemAt(m_bar, index);
        if (it && !it->popup) {
            choose(m_bar, index);
            return;
        }
        selectBar(index, BarAction::OpenPopup, FirstItem::Selected, Input::Keyboard);
        return;
    }
    // No title matched, so the owner is asked. An answer of 2 with a valid index opens that title;
    // otherwise the menu ends, with a beep only if the owner gave no instruction.
    LRESULT r = SendMessage(m_owner, WM_MENUCHAR, ch, MAKELPARAM(0, m_bar));
    if (HIWORD(r) == 2 && itemAt(m_bar, LOWORD(r))) {
        selectBar(LOWORD(r), BarAction::OpenPopup, FirstItem::Selected, Input::Keyboard);
        return;
    }
    if (HIWORD(r) == 0) MessageBeep(0);
    m_done = true;
}

void MenuTracker::startPopup(HMENU menu, POINT at, UINT flags) {
    m_buttonDown = (GetKeyState(VK_LBUTTON) & 0x8000) || (GetKeyState(VK_RBUTTON) & 0x8000);
    m_releaseOutsideEnds = false;
    m_dropped = true;
    if (Menu* m = menuFromHandle(menu)) {
        MenuFontDC dc;
        // Measured here only to learn the width for the alignment: at x 300, a popup 120 wide
        // starts at 240 when centred and at 180 when right-aligned. openPopup measures again,
        // since the owner may change the items in between.
        SIZE s = layoutPopup(*m, dc);
        if (flags & TPM_CENTERALIGN)
            at.x -= s.cx / 2;
        else if (flags & TPM_RIGHTALIGN)
            at.x -= s.cx;
        at.x = std::max(at.x, 0);
    }
    openPopup(menu, at, 0, kindOf(menu), FirstItem::Unselected);
    // If no popup could be opened, run skips its loop and goes straight to finish, so the owner
    // still gets the closing messages.
    if (m_levels.empty()) m_done = true;
}

void MenuTracker::run() {
    // With the capture, mouse messages keep coming when the pointer is outside the owner, which is
    // how a press elsewhere can end the menu.
    SetCapture(m_owner);
    MSG msg;
    while (!m_done) {
        // Before waiting the owner hears that the menu is idle (a frame updates its prompt).
        if (!PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE)) {
            HWND popup = m_levels.empty() ? 0 : m_levels.back().wnd;
            SendMessage(m_owner, WM_ENTERIDLE, MSGF_MENU, MAKELPARAM(popup, 0));
            // The idle message runs the owner's code, which may have ended the menu or destroyed
            // the window; waiting for input after that could block with nothing left to track.
            if (m_done || !windowFromHandle(m_owner)) break;
        }
        if (!GetMessage(&msg, 0, 0, 0)) {
            // WM_QUIT was meant for the program's own loop. It is kept here and posted again by
            // finish, otherwise the program would not see it.
            m_quit = true;
            m_quitCode = static_cast<std::int16_t>(msg.wParam);
            break;
        }
        if (!windowFromHandle(m_owner)) break;
        if (isMouse(msg.message) || isNcMouse(msg.message)) {
            if (isRelease(msg.message) || isPress(msg.message)) {
                // Remembers whether a button or a key acted last, and where the button did,
                // because the system command posted by finish carries that point.
                m_choiceByMouse = true;
                m_choicePoint = msg.pt;
            }
            onMouse(msg);
        } else if (isKey(msg.message)) {
            m_choiceByMouse = false;
            onKey(msg);
        } else {
            // Everything but mouse and keyboard input goes to its window as usual, so timers and
            // painting carry on behind the menu.
            DispatchMessage(&msg);
        }
        if (!windowFromHandle(m_owner)) break;
    }
    finish();
}

// The order matters: popups close first, then the bar highlight goes and the capture is given up,
// then the owner hears that the menu is over, and only then is the command posted. If the owner is
// gone, just a pending quit is passed on.
void MenuTracker::finish() {
    closeFrom(0);
    if (!windowFromHandle(m_owner)) {
        if (m_quit) PostQuitMessage(m_quitCode);
        return;
    }
    int sel = m_barSel;
    m_barSel = kNone;
    setBarHilite(sel, Hilite::Off);
    // Released only if the owner still holds it; a handler may have given the capture to another
    // window meanwhile.
    if (GetCapture() == m_owner) ReleaseCapture();
    // Flags of 0xFFFF with a menu of 0 tell the owner that the menu is closed, so it can clear its
    // prompt.
    SendMessage(m_owner, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    SendMessage(m_owner, WM_EXITMENULOOP, m_mode == Mode::Popup ? 1 : 0, 0);
    if (m_quit) PostQuitMessage(m_quitCode);
    if (!m_chosen || !windowFromHandle(m_owner)) return;
    if (m_systemCommand) {
        LPARAM lp = m_choiceByMouse ? MAKELPARAM(static_cast<WORD>(m_choicePoint.x),
                                                 static_cast<WORD>(m_choicePoint.y))
                                    : 0;
        // Posted rather than sent, so the command runs from the program's message loop, after this
        // tracker is off the stack and another menu can be started.
        PostMessage(m_owner, WM_SYSCOMMAND, m_command, lp);
    } else {
        PostMessage(m_owner, WM_COMMAND, m_command, 0);
    }
}

// ---------------------------------------------------------------------------- entry points
namespace {

// A window with neither a bar nor a system menu has no menu to enter; a key that looked
// for one gets the beep.
bool hasAnyMenu(HWND owner) {
    Window* w = windowFromHandle(owner);
    return w && (GetMenu(owner) || (w->style & WS_SYSMENU));
}

// Sends the opening messages in order: WM_ENTERMENULOOP, then for a bar one WM_INITMENU for the
// whole session, before anything is highlighted. Either may destroy the owner, in which case the
// loop is not started and the tracker's destructor unregisters it.
void track(HWND owner, MenuTracker::Mode mode, const std::function<void(MenuTracker&)>& start) {
    if (menuState().tracker) return; // one menu loop at a time
    installMenuHooks();
    MenuTracker t(owner, mode);
    SendMessage(owner, WM_ENTERMENULOOP, mode == MenuTracker::Mode::Popup ? 1 : 0, 0);
    if (!windowFromHandle(owner)) return;
    HMENU first = mode == MenuTracker::Mode::Bar ? GetMenu(owner) : 0;
    if (mode == MenuTracker::Mode::Bar) {
        // A window without a bar reports its system menu instead, as that is the menu about to be
        // used.
        SendMessage(owner, WM_INITMENU, first ? first : GetSystemMenu(owner, FALSE), 0);
        if (!windowFromHandle(owner)) return;
    }
    start(t);
    t.run();
}

} // namespace

// True means the message was consumed. Input is not acted on directly but sent to the top-level
// window as WM_SYSCOMMAND, so the program can handle or suppress it first; the loop starts when
// that message arrives here in turn.
bool menuDefaultHandling(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    if (msg != WM_NCLBUTTONDOWN && msg != WM_SYSKEYDOWN && msg != WM_SYSKEYUP &&
        msg != WM_SYSCHAR && msg != WM_SYSCOMMAND)
        return false;
    HWND top = topLevelOf(hwnd);
    switch (msg) {
    case WM_NCLBUTTONDOWN:
        if (static_cast<LRESULT>(wParam) != HTMENU) return false;
        // The hit code travels in the low four bits of the command: 0xF090 | 5 is sent as 0xF095,
        // and the WM_SYSCOMMAND case splits it into 0xF090 and 5 again.
        SendMessage(top, WM_SYSCOMMAND, SC_MOUSEMENU | HTMENU, lParam);
        return true;
    case WM_SYSKEYDOWN:
        if (wParam != VK_F10) return false;
        SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return true;
    case WM_SYSKEYUP: {
        if (wParam != VK_MENU) return false;
        // Alt pressed and released alone enters the bar.
        const InputState::KeyChar& last = inputState().lastKeyDown;
        // Alt counts as alone only if no other key-down was retrieved after it, so releasing it
        // after Alt+F does not enter the bar. While a menu loop runs, onKey deals with Alt.
        if (!menuState().tracker && last.valid && last.vk == VK_MENU)
            SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return true;
    }
    case WM_SYSCHAR:
        if (!(lParam & (1 << 29))) return false; // F10 and friends make no menu character
        if (wParam == VK_RETURN || wParam == VK_ESCAPE || wParam == VK_TAB || wParam == VK_BACK)
            return false;
        SendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam & 0xFF));
        return true;
    case WM_SYSCOMMAND: {
        WPARAM cmd = wParam & 0xFFF0;
        if (cmd == SC_MOUSEMENU) {
            POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // An lParam of 0 is taken as no position given, and the pointer's present place is
            // used.
            if (lParam == 0) GetCursorPos(&pt);
            LRESULT hit = static_cast<LRESULT>(wParam & 0x0F);
            track(hwnd, MenuTracker::Mode::Bar, [&](MenuTracker& t) { t.startByMouse(hit, pt); });
            return true;
        }
        if (cmd == SC_KEYMENU) {
            auto ch = static_cast<BYTE>(lParam & 0xFF);
            if (!hasAnyMenu(hwnd)) {
                // Alt or F10 alone stays silent on a window without a menu; only a character that
                // looked for an item beeps.
                if (ch) MessageBeep(0);
                return true;
            }
            track(hwnd, MenuTracker::Mode::Bar, [&](MenuTracker& t) { t.startByKey(ch); });
            return true;
        }
        return false;
    }
    }
    return false;
}

} // namespace w16

using namespace w16;

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND hwnd, LPCRECT) {
    // A second menu loop is refused while one is running, just as track does.
    if (!menuFromHandle(menu) || !windowFromHandle(hwnd) || menuState().tracker) return FALSE;
    HWND owner = hwnd;
    installMenuHooks();
    MenuTracker t(owner, MenuTracker::Mode::Popup);
    SendMessage(owner, WM_ENTERMENULOOP, 1, 0);
    if (!windowFromHandle(owner)) return FALSE;
    t.startPopup(menu, {x, y}, flags);
    t.run();
    // TRUE says that the menu was tracked, not that something was chosen; a choice reaches the
    // owner as a posted command.
    return TRUE;
}
