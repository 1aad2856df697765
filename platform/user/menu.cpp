// Building and asking menus: the item list calls of the API.
#include "user/menu.h"

#include "kernel/instance.h"
#include "kernel/resource_templates.h"

#include <w16/resources.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace w16 {

namespace {

constexpr std::size_t kMaxItems = 4096; // per menu: keeps a runaway program bounded
// Bounds the recursion through popup handles in findByCommand and destroyTree, and the nesting
// that menuTemplateLength accepts.
constexpr int kMaxDepth = 16;

HandleTable& table() {
    return Instance::ensure().handles();
}

// Two passes: the commands of this menu are tried before any popup is entered, so an id used both
// here and deeper resolves to the item here. The reference returned names the menu that really
// holds the item, which may lie several popups below h.
MenuItemRef findByCommand(HMENU h, UINT id, int depth) {
    Menu* m = menuFromHandle(h);
    if (!m || depth > kMaxDepth) return {};
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& it = m->items[i];
        if (!it.isPopup() && !it.isSeparator() && it.id == id) return {m, h, static_cast<int>(i)};
    }
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& it = m->items[i];
        if (it.isPopup()) {
            // A popup item has no command id, so the handle of its popup stands in for one:
            // passing that handle as the id finds the item that opens it.
            if (it.popup == id) return {m, h, static_cast<int>(i)};
            if (MenuItemRef r = findByCommand(it.popup, id, depth + 1)) return r;
        }
    }
    return {};
}

bool destroyTree(HMENU h, int depth) {
    Menu* m = menuFromHandle(h);
    if (!m) return false;
    // The popup handles are copied out first, because the items belong to the menu that the next
    // step takes out of the table.
    std::vector<HMENU> popups;
    for (const MenuItem& it : m->items)
        if (it.popup) popups.push_back(it.popup);
    table().remove(h, HandleKind::Menu);
    if (depth < kMaxDepth)
        for (HMENU p : popups)
            destroyTree(p, depth + 1);
    return true;
}

// An item from the flags and arguments of AppendMenu, InsertMenu and ModifyMenu.
bool makeItem(UINT flags, UINT idNew, LPCSTR text, MenuItem& out) {
    out = {};
    out.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_MENUBARBREAK |
                         MF_MENUBREAK | MF_HELP | MF_SEPARATOR | MF_HILITE);
    if (flags & MF_SEPARATOR) {
        // A separator keeps only its break bits; id, popup and text stay empty even if the caller
        // passed some.
        out.flags = MF_SEPARATOR | (flags & (MF_MENUBREAK | MF_MENUBARBREAK));
        return true;
    }
    if (flags & MF_POPUP) {
        // With MF_POPUP the id argument is a menu handle, and it must name a live menu at this
        // moment.
        if (!menuFromHandle(idNew)) return false;
        out.popup = idNew;
    } else {
        out.id = idNew;
    }
    // Bitmap and owner-drawn items carry no text here; they show as empty items.
    if (text && !(flags & (MF_BITMAP | MF_OWNERDRAW))) out.text = text;
    return true;
}

// Builds a menu from parsed template items; 0 when the table fills up.
HMENU buildMenu(const std::vector<MenuTemplateItem>& items, bool popup) {
    HMENU h = addMenu(popup);
    if (!h) return 0;
    for (const MenuTemplateItem& t : items) {
        MenuItem it;
        it.text = t.text;
        it.flags = t.flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK |
                              MF_MENUBREAK | MF_HELP);
        if (t.flags & MF_POPUP) {
            it.popup = buildMenu(t.children, true);
            if (!it.popup) {
                // The nested call has already cleaned up its own part. This takes down the menu
                // built so far, with the popups attached to earlier items, so a failed build
                // leaves no menus behind.
                destroyTree(h, 0);
                return 0;
            }
            it.flags |= MF_POPUP;
        } else if (t.isSeparator()) {
            it.flags = MF_SEPARATOR | (t.flags & (MF_MENUBREAK | MF_MENUBARBREAK));
        } else {
            it.id = t.id;
        }
        // The menu is looked up by handle for each item instead of holding a pointer across the
        // nested buildMenu call, which adds entries to the same table.
        menuFromHandle(h)->items.push_back(std::move(it));
    }
    return h;
}

} // namespace

Menu* menuFromHandle(HMENU h) {
    return table().get<Menu>(h, HandleKind::Menu);
}

HMENU addMenu(bool popup) {
    auto m = std::make_unique<Menu>();
    m->popup = popup;
    return table().add(HandleKind::Menu, std::move(m));
}

// With MF_BYPOSITION, position is an index into h alone and popups are not entered. Otherwise it
// is a command id searched through the whole tree. A dead handle, a bad index or an unknown id
// gives an empty reference.
MenuItemRef findMenuItem(HMENU h, UINT position, UINT flags) {
    Menu* m = menuFromHandle(h);
    if (!m) return {};
    if (flags & MF_BYPOSITION) {
        if (position >= m->items.size()) return {};
        return {m, h, static_cast<int>(position)};
    }
    return findByCommand(h, position, 0);
}

MenuItemRef findPopupParent(HMENU h, HMENU target) {
    Menu* m = menuFromHandle(h);
    // A target of 0 has to be refused: items without a popup store 0 and would all match.
    if (!m || !target) return {};
    for (std::size_t i = 0; i < m->items.size(); ++i)
        if (m->items[i].popup == target) return {m, h, static_cast<int>(i)};
    for (const MenuItem& it : m->items)
        if (it.popup)
            if (MenuItemRef r = findPopupParent(it.popup, target)) return r;
    return {};
}

// "Open\tCtrl+O" gives the label "Open" and the shortcut "Ctrl+O". With no marker, tab stays npos,
// so substr returns the whole text as the label and the shortcut stays empty.
MenuText splitMenuText(const std::string& text) {
    MenuText t;
    std::size_t tab = text.find('\t');
    if (tab == std::string::npos) tab = text.find('\b'); // the old right-align marker
    t.label = text.substr(0, tab);
    if (tab != std::string::npos) t.shortcut = text.substr(tab + 1);
    return t;
}

BYTE menuMnemonic(const std::string& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        // "&&" stands for a literal ampersand, so both characters are skipped: "A&&B &c" yields
        // 'C', not '&'. The loop bound means a lone '&' at the very end marks nothing.
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<BYTE>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

DWORD menuTemplateLength(const BYTE* p, DWORD limit) {
    if (!p || limit < 4 || (p[0] | p[1]) != 0) return 0;
    // The second header word counts extra bytes between the 4-byte header and the first item.
    DWORD pos = 4 + static_cast<DWORD>(p[2] | (p[3] << 8));
    // Each open popup remembers whether it was the last item of the level holding it.
    std::vector<bool> lastStack;
    while (pos + 2 <= limit) {
        WORD flags = static_cast<WORD>(p[pos] | (p[pos + 1] << 8));
        // A popup entry has only its flags word before the text, a command entry has flags and id.
        // This step may carry pos past limit; the checks that follow catch that before a byte is
        // read.
        pos += (flags & MF_POPUP) ? 2 : 4;
        while (pos < limit && p[pos])
            ++pos;
        if (pos >= limit) return 0;
        ++pos;
        if (flags & MF_POPUP) {
            if (lastStack.size() >= static_cast<std::size_t>(kMaxDepth)) return 0;
            lastStack.push_back(flags & MF_END);
            continue;
        }
        bool end = flags & MF_END;
        // MF_END closes the current level, and also the level above when the popup just closed was
        // the last one there. With no header extra, a last popup "A" holding a last item "B" takes
        // 4 + (2 + 2) + (4 + 2) bytes: the item's end pops the popup's true, the stack is then
        // empty, and 14 is returned.
        while (end) {
            if (lastStack.empty()) return pos;
            end = lastStack.back();
            lastStack.pop_back();
        }
    }
    return 0;
}

} // namespace w16

using namespace w16;

HMENU CreateMenu() {
    return addMenu(false);
}
HMENU CreatePopupMenu() {
    return addMenu(true);
}

HMENU LoadMenu(HINSTANCE inst, LPCSTR name) {
    HRSRC r = FindResource(inst, name, RT_MENU);
    if (!r) return 0;
    HGLOBAL g = LoadResource(inst, r);
    const auto* p = static_cast<const BYTE*>(LockResource(g));
    DWORD size = SizeofResource(inst, r);
    // The template is parsed while the resource is still locked, and the menu keeps its own copies
    // of the texts, so the resource can be released right afterwards.
    HMENU h = p ? LoadMenuIndirectSized(p, size) : 0;
    if (g) {
        UnlockResource(g);
        FreeResource(g);
    }
    return h;
}

HMENU LoadMenuIndirectSized(const void* tmpl, DWORD size) {
    if (!tmpl) return 0;
    auto items = parseMenuTemplate({static_cast<const BYTE*>(tmpl), size});
    if (!items) return 0;
    return buildMenu(*items, false);
}

HMENU LoadMenuIndirect(const void* tmpl) {
    if (!tmpl) return 0;
    // Without a size the template is read item by item up to its last MF_END.
    DWORD size = menuTemplateLength(static_cast<const BYTE*>(tmpl), 65535);
    return size ? LoadMenuIndirectSized(tmpl, size) : 0;
}

BOOL DestroyMenu(HMENU h) {
    return destroyTree(h, 0) ? TRUE : FALSE;
}

// The largest position is clamped to the item count by InsertMenu, so the item lands at the end:
// with 3 items it goes in at index 3.
BOOL AppendMenu(HMENU h, UINT flags, UINT idNew, LPCSTR text) {
    return InsertMenu(h, static_cast<UINT>(-1), flags | MF_BYPOSITION, idNew, text);
}

BOOL InsertMenu(HMENU h, UINT position, UINT flags, UINT idNew, LPCSTR text) {
    Menu* m = menuFromHandle(h);
    if (!m || m->items.size() >= kMaxItems) return FALSE;
    MenuItem it;
    if (!makeItem(flags, idNew, text, it)) return FALSE;
    if (it.popup == h) return FALSE; // a menu cannot hold itself
    if (flags & MF_BYPOSITION) {
        std::size_t at = std::min<std::size_t>(position, m->items.size());
        m->items.insert(m->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(it));
        return TRUE;
    }
    // By command, the new item goes in front of the item found, in whichever popup holds that one,
    // not necessarily in h itself.
    MenuItemRef r = findMenuItem(h, position, flags);
    if (!r) return FALSE;
    r.menu->items.insert(r.menu->items.begin() + r.index, std::move(it));
    return TRUE;
}

// The item is replaced as a whole: flags, id, text and popup all come from the arguments, so an
// old check mark is lost unless passed again. The new item is built before the old one is touched,
// so a failure changes nothing.
BOOL ModifyMenu(HMENU h, UINT position, UINT flags, UINT idNew, LPCSTR text) {
    MenuItemRef r = findMenuItem(h, position, flags);
    if (!r) return FALSE;
    MenuItem it;
    if (!makeItem(flags, idNew, text, it)) return FALSE;
    MenuItem* old = r.item();
    // A popup replaced by something else is destroyed, as DeleteMenu would; the menu that
    // holds the item is not below it, so the reference stays good.
    if (old->popup && old->popup != it.popup) DestroyMenu(old->popup);
    *r.item() = std::move(it);
    return TRUE;
}

// Detaches the item but leaves its popup alive; from here on the caller has to destroy that popup
// or attach it elsewhere. DeleteMenu is the call that destroys it too.
BOOL RemoveMenu(HMENU h, UINT position, UINT flags) {
    MenuItemRef r = findMenuItem(h, position, flags);
    if (!r) return FALSE;
    r.menu->items.erase(r.menu->items.begin() + r.index);
    return TRUE;
}

BOOL DeleteMenu(HMENU h, UINT position, UINT flags) {
    MenuItemRef r = findMenuItem(h, position, flags);
    if (!r) return FALSE;
    // The handle is saved first because the erase destroys the item that stores it.
    HMENU popup = r.item()->popup;
    r.menu->items.erase(r.menu->items.begin() + r.index);
    if (popup) DestroyMenu(popup);
    return TRUE;
}

// The check argument does two jobs: its MF_BYPOSITION bit selects how id is looked up, its
// MF_CHECKED bit is the new state. The return value is the old state, or -1 when there is no such
// item.
int CheckMenuItem(HMENU h, UINT id, UINT check) {
    MenuItemRef r = findMenuItem(h, id, check);
    if (!r) return -1;
    MenuItem* it = r.item();
    int old = static_cast<int>(it->flags & MF_CHECKED);
    it->flags = (it->flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return old;
}

int EnableMenuItem(HMENU h, UINT id, UINT enable) {
    MenuItemRef r = findMenuItem(h, id, enable);
    if (!r) return -1;
    MenuItem* it = r.item();
    int old = static_cast<int>(it->flags & (MF_GRAYED | MF_DISABLED));
    // Both bits are replaced together, so passing neither enables the item, whichever of the two
    // was set before.
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    return old;
}

UINT GetMenuState(HMENU h, UINT id, UINT flags) {
    MenuItemRef r = findMenuItem(h, id, flags);
    if (!r) return static_cast<UINT>(-1);
    const MenuItem* it = r.item();
    UINT state = it->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_MENUBARBREAK |
                              MF_MENUBREAK | MF_SEPARATOR | MF_HILITE | MF_HELP);
    if (it->popup) {
        Menu* sub = menuFromHandle(it->popup);
        std::size_t n = sub ? std::min<std::size_t>(sub->items.size(), 255) : 0;
        // For a popup the high byte carries its item count, capped at 255 to fit, and only the low
        // byte of the flags survives. A grayed popup with 3 items gives 0x0311: count 3, MF_POPUP
        // 0x10, MF_GRAYED 0x01.
        state = static_cast<UINT>((n << 8) | (state & 0xFF) | MF_POPUP);
    }
    return state;
}

int GetMenuString(HMENU h, UINT id, LPSTR out, int max, UINT flags) {
    // Terminating the buffer up front means a failed lookup leaves an empty string, not old
    // contents.
    if (out && max > 0) out[0] = 0;
    MenuItemRef r = findMenuItem(h, id, flags);
    if (!r || !out || max <= 0) return 0;
    const std::string& t = r.item()->text;
    // One byte is kept for the terminator: "Hello" with max 5 is cut to "Hell" and 4 is returned.
    std::size_t n = std::min<std::size_t>(t.size(), static_cast<std::size_t>(max - 1));
    std::memcpy(out, t.data(), n);
    out[n] = 0;
    return static_cast<int>(n);
}

// Popups have no command id and answer -1, like a bad position; a separator answers 0.
UINT GetMenuItemID(HMENU h, int pos) {
    if (pos < 0) return static_cast<UINT>(-1);
    MenuItemRef r = findMenuItem(h, static_cast<UINT>(pos), MF_BYPOSITION);
    if (!r || r.item()->popup) return static_cast<UINT>(-1);
    return r.item()->id;
}

int GetMenuItemCount(HMENU h) {
    Menu* m = menuFromHandle(h);
    return m ? static_cast<int>(m->items.size()) : -1;
}

HMENU GetSubMenu(HMENU h, int pos) {
    if (pos < 0) return 0;
    MenuItemRef r = findMenuItem(h, static_cast<UINT>(pos), MF_BYPOSITION);
    return r ? r.item()->popup : 0;
}
