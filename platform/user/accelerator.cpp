/*
 * Loads accelerator tables and turns matching key and character messages into WM_COMMAND or
 * WM_SYSCOMMAND. LoadAccelerators parses the resource into a table owned by the handle table and
 * remembers the handle in the menu state. TranslateAccelerator finds that table again, takes the
 * entry matchAccelerator picks and lets commandEnabled bring the menu item up to date before the
 * command goes out. The messages sent on the way run program code that can destroy the window or
 * change its menu, so both are looked up again afterwards.
 */
#include "user/accelerator.h"

#include "kernel/instance.h"
#include "user/menu.h"
#include "user/menu_bar.h"
#include "user/menu_state.h"
#include "user/menu_system.h"
#include "user/window.h"

#include <w16/resources.h>

#include <cctype>

namespace w16 {

namespace {

// The name part of the cache key. Number 5 becomes "#5", and text is put in upper case so that
// "MyKeys" and "MYKEYS" find the same table.
std::string tableKey(LPCSTR name) {
    if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name));
    std::string s = name ? name : "";
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool isKeyDown(UINT m) {
    return m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
}
bool isChar(UINT m) {
    return m == WM_CHAR || m == WM_SYSCHAR;
}

// Gives the program its chance to update the item (WM_INITMENU, WM_INITMENUPOPUP) and says
// whether the command may be sent: a grayed or disabled item holds it back.
bool commandEnabled(HWND hwnd, HMENU menu, UINT cmd, bool systemMenu, int& barIndex) {
    // Stays -1 unless a bar item is found, which tells the caller there is nothing to light up.
    barIndex = -1;
    MenuItemRef r = findMenuItem(menu, cmd, MF_BYCOMMAND);
    // A command that is in no menu has no item to hold it back.
    if (!r) return true;
    SendMessage(hwnd, WM_INITMENU, menu, 0);
    if (r.handle != menu) {
        // The popup holding the item, and its position in the menu above it.
        MenuItemRef parent = findPopupParent(menu, r.handle);
        if (parent)
            SendMessage(hwnd, WM_INITMENUPOPUP, r.handle,
                        MAKELPARAM(static_cast<WORD>(parent.index), systemMenu ? 1 : 0));
        // The top-level popup of the bar that holds the command.
        HMENU h = r.handle;
        // Climbs from the popup to the bar. For an item in a popup Recent inside File, the first
        // step finds File and the second finds the bar with File's index. The depth limit ends the
        // walk even if the menus form a loop.
        for (int depth = 0; depth < 16; ++depth) {
            MenuItemRef up = findPopupParent(menu, h);
            if (!up) break;
            if (up.handle == menu) {
                barIndex = up.index;
                break;
            }
            h = up.handle;
        }
    } else {
        barIndex = r.index;
    }
    // Read only after the messages above, because their handlers may just have grayed or enabled
    // the item. An item they removed gives -1 and no longer holds the command back.
    UINT state = GetMenuState(menu, cmd, MF_BYCOMMAND);
    if (state == static_cast<UINT>(-1)) return true;
    return !(state & (MF_GRAYED | MF_DISABLED));
}

} // namespace

const AcceleratorEntry* matchAccelerator(const AcceleratorTable& table, UINT message, WPARAM key,
                                         bool shift, bool ctrl, bool alt) {
    // The first matching entry in table order wins.
    for (const AcceleratorEntry& e : table.entries) {
        if (e.flags & FVIRTKEY) {
            if (!isKeyDown(message) || e.key != key) continue;
            // Modifiers must agree exactly, so an entry for Ctrl+S does not fire on Ctrl+Shift+S.
            if (((e.flags & FSHIFT) != 0) != shift || ((e.flags & FCONTROL) != 0) != ctrl ||
                ((e.flags & FALT) != 0) != alt)
                continue;
            return &e;
        }
        // Shift and Ctrl are not compared for characters, as they already shaped the character
        // typed: 'a' and 'A' are different keys here.
        if (!isChar(message) || e.key != key) continue;
        // A character entry with ALT matches the character typed with Alt held.
        if (((e.flags & FALT) != 0) != (message == WM_SYSCHAR)) continue;
        return &e;
    }
    return nullptr;
}

} // namespace w16

using namespace w16;

HACCEL LoadAccelerators(HINSTANCE inst, LPCSTR name) {
    MenuState& s = menuState();
    auto key = std::make_pair(inst, tableKey(name));
    auto it = s.accelerators.find(key);
    HandleTable& handles = Instance::ensure().handles();
    // A remembered handle counts only while the handle table still holds its table; otherwise the
    // resource is loaded anew.
    if (it != s.accelerators.end() &&
        handles.get<AcceleratorTable>(it->second, HandleKind::Accelerator))
        return it->second;
    HRSRC r = FindResource(inst, name, RT_ACCELERATOR);
    if (!r) return 0;
    HGLOBAL g = LoadResource(inst, r);
    const auto* p = static_cast<const BYTE*>(LockResource(g));
    std::optional<std::vector<AcceleratorEntry>> entries;
    // Parsing has to come before the resource is unlocked and freed, since it reads the locked
    // bytes.
    if (p) entries = parseAccelerators({p, SizeofResource(inst, r)});
    if (g) {
        UnlockResource(g);
        FreeResource(g);
    }
    if (!entries) return 0;
    auto table = std::make_unique<AcceleratorTable>();
    table->entries = std::move(*entries);
    HACCEL h = handles.add(HandleKind::Accelerator, std::move(table));
    if (h) s.accelerators[key] = h;
    return h;
}

// TRUE means the message is used up and must not be translated or dispatched, even when a disabled
// item kept the command from being sent.
int TranslateAccelerator(HWND hwnd, HACCEL haccel, MSG* msg) {
    if (!msg || !windowFromHandle(hwnd)) return FALSE;
    auto* table =
        Instance::ensure().handles().get<AcceleratorTable>(haccel, HandleKind::Accelerator);
    if (!table) return FALSE;
    UINT m = msg->message;
    if (!isKeyDown(m) && !isChar(m)) return FALSE;
    // The high bit of GetKeyState says the key is down; the low bit is only the toggle state.
    bool shift = GetKeyState(VK_SHIFT) & 0x8000, ctrl = GetKeyState(VK_CONTROL) & 0x8000;
    bool alt = GetKeyState(VK_MENU) & 0x8000;
    const AcceleratorEntry* e = matchAccelerator(*table, m, msg->wParam, shift, ctrl, alt);
    if (!e) return FALSE;
    UINT cmd = e->command;
    installMenuHooks();
    // A command of the system menu goes out as WM_SYSCOMMAND; any other as WM_COMMAND.
    HMENU sys = GetSystemMenu(hwnd, FALSE);
    if (sys && findMenuItem(sys, cmd, MF_BYCOMMAND)) {
        int ignored = -1;
        HMENU tracked = systemMenuForTracking(hwnd);
        if (!IsIconic(hwnd) && GetCapture() == 0 &&
            commandEnabled(hwnd, tracked, cmd, true, ignored))
            SendMessage(hwnd, WM_SYSCOMMAND, cmd, 0);
        return TRUE;
    }
    HMENU bar = GetMenu(hwnd);
    int barIndex = -1;
    if (bar && !IsIconic(hwnd) && GetCapture() == 0) {
        if (!commandEnabled(hwnd, bar, cmd, false, barIndex)) return TRUE;
        // The menu messages may have destroyed the window.
        if (!windowFromHandle(hwnd)) return TRUE;
    }
    // Without FNOINVERT the bar item holding the command lights up while it runs.
    bool flash = bar && barIndex >= 0 && !(e->flags & FNOINVERT) && GetMenu(hwnd) == bar;
    if (flash) HiliteMenuItem(hwnd, bar, static_cast<UINT>(barIndex), MF_BYPOSITION | MF_HILITE);
    // The 1 in the high word marks the command as coming from an accelerator, not from a menu
    // choice.
    SendMessage(hwnd, WM_COMMAND, cmd, MAKELPARAM(0, 1));
    // The command may have closed the window or replaced its menu, and then there is no item left
    // to restore.
    if (flash && windowFromHandle(hwnd) && GetMenu(hwnd) == bar)
        HiliteMenuItem(hwnd, bar, static_cast<UINT>(barIndex), MF_BYPOSITION | MF_UNHILITE);
    return TRUE;
}
