// A menu: the items of a menu bar or a popup, kept in the handle table. Popup items own
// their popup's handle; destroying a menu destroys the popups below it.
#pragma once

#include "gdi/rect.h"
#include "kernel/handle_table.h"

#include <w16/menus.h>
#include <w16/user.h>

#include <string>
#include <vector>

namespace w16 {

struct MenuItem {
    UINT flags = 0; // MF_* state and kind bits (MF_BYPOSITION never stored)
    UINT id = 0;    // the command id; 0 for popups and separators
    HMENU popup = 0;
    std::string text;
    Rect rect; // where the last layout put it (bar: window coordinates; popup: client)

    bool isSeparator() const { return flags & MF_SEPARATOR; }
    bool isPopup() const { return popup != 0; }
    bool selectable() const { return !isSeparator() && !(flags & (MF_GRAYED | MF_DISABLED)); }
};

struct Menu final : HandleObject {
    std::vector<MenuItem> items;
    bool popup = false; // made by CreatePopupMenu or a template's POPUP
    bool systemMenu = false;
};

Menu* menuFromHandle(HMENU h);
HMENU addMenu(bool popup);

// An item found by command (searched through every popup) or by position.
struct MenuItemRef {
    Menu* menu = nullptr;
    HMENU handle = 0;
    int index = -1;
    MenuItem* item() const {
        return menu ? &menu->items[static_cast<std::size_t>(index)] : nullptr;
    }
    explicit operator bool() const { return menu != nullptr; }
};
MenuItemRef findMenuItem(HMENU h, UINT position, UINT flags);
// The item whose popup is target, searched through the menu tree below h.
MenuItemRef findPopupParent(HMENU h, HMENU target);

// The length of a menu template read without a known size, looking at no byte at or past
// limit; 0 when it does not end (with its last MF_END) before limit.
DWORD menuTemplateLength(const BYTE* p, DWORD limit);

// The text shown: "&" markers kept, the part after the tab split off.
struct MenuText {
    std::string label;
    std::string shortcut;
};
MenuText splitMenuText(const std::string& text);
// The mnemonic character (upper-cased) after a single '&', 0 when none.
BYTE menuMnemonic(const std::string& text);

} // namespace w16
