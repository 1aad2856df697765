/*
 * Copies a module's resource bytes out, has the platform's own template parsers read them, and
 * converts the results into the plain structs the tests compare. Each reader passes on a parser's
 * refusal as nullopt.
 */
#include <w16testing/resources.h>

#include "kernel/resource_templates.h"

#include <w16/resources.h>

namespace w16testing {

std::vector<BYTE> rawResource(HINSTANCE module, WORD id, LPCSTR type) {
    HRSRC info = FindResource(module, MAKEINTRESOURCE(id), type);
    if (!info) return {};
    HGLOBAL data = LoadResource(module, info);
    const BYTE* bytes = static_cast<const BYTE*>(LockResource(data));
    // The bytes are copied before FreeResource, so the result does not depend on the resource
    // staying loaded.
    std::vector<BYTE> copy(bytes, bytes + SizeofResource(module, info));
    FreeResource(data);
    return copy;
}

namespace {
// Calls itself for each item's children, so nested popups keep their depth and order; an item
// without children ends the descent.
std::vector<MenuItem> menuItems(const std::vector<w16::MenuTemplateItem>& items) {
    std::vector<MenuItem> out;
    for (const auto& i : items)
        out.push_back({i.flags, i.id, i.text, menuItems(i.children)});
    return out;
}
} // namespace

std::optional<std::vector<MenuItem>> menuResource(HINSTANCE module, WORD id) {
    auto items = w16::parseMenuTemplate(rawResource(module, id, RT_MENU));
    if (!items) return std::nullopt;
    return menuItems(*items);
}

std::optional<Dialog> dialogResource(HINSTANCE module, WORD id) {
    auto t = w16::parseDialogTemplate(rawResource(module, id, RT_DIALOG));
    if (!t) return std::nullopt;
    // The item list starts empty and is filled below in template order.
    Dialog d{t->style, t->x, t->y, t->cx, t->cy, t->caption, t->pointSize, t->faceName, {}};
    for (const auto& i : t->items)
        d.items.push_back({i.x, i.y, i.cx, i.cy, i.id, i.style, i.className, i.text.text});
    return d;
}

std::optional<std::vector<Accelerator>> acceleratorResource(HINSTANCE module, WORD id) {
    auto entries = w16::parseAccelerators(rawResource(module, id, RT_ACCELERATOR));
    if (!entries) return std::nullopt;
    std::vector<Accelerator> out;
    for (const auto& e : *entries)
        out.push_back({e.flags, e.key, e.command});
    return out;
}

} // namespace w16testing
