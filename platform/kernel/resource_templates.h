// Menu, dialog and accelerator templates read from resource bytes, for the layers that
// build menus, dialogs and accelerator tables. The layouts are the classic 16-bit ones
// (platform/tools/rc/README.md describes them byte by byte). Every reader checks bounds
// and returns nullopt for bytes that do not form a whole template.
#pragma once

#include <w16/types.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace w16 {

// --- Menus -------------------------------------------------------------------------------
struct MenuTemplateItem {
    UINT flags = 0; // MF_* as stored, without MF_END
    UINT id = 0;    // 0 for popups
    std::string text;
    std::vector<MenuTemplateItem> children; // popups only
    bool isSeparator() const { return !(flags & 0x0010) && id == 0 && text.empty(); }
};

// The top-level items of a menu template. Nesting deeper than 16 levels is refused.
std::optional<std::vector<MenuTemplateItem>> parseMenuTemplate(std::span<const BYTE> bytes);

// --- Dialogs -----------------------------------------------------------------------------
// A menu, class or icon name in a template: a number or a string.
struct TemplateName {
    WORD id = 0;
    std::string text;
    bool isNumber() const { return id != 0; }
};

struct DialogTemplateItem {
    int x = 0, y = 0, cx = 0, cy = 0;
    WORD id = 0;
    DWORD style = 0;
    std::string
        className; // "BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX" or as written
    TemplateName text; // a number for ICON controls that name their icon by id
    std::vector<BYTE> extra;
};

struct DialogTemplate {
    DWORD style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    TemplateName menu;     // empty: no menu
    std::string className; // empty: the dialog class
    std::string caption;
    int pointSize = 0; // with DS_SETFONT only
    std::string faceName;
    std::vector<DialogTemplateItem> items;
};

std::optional<DialogTemplate> parseDialogTemplate(std::span<const BYTE> bytes);

// The class name of a predefined control class byte (0x80..0x85), nullptr for others.
const char* predefinedControlClass(BYTE code);

// --- Accelerators ------------------------------------------------------------------------
struct AcceleratorEntry {
    BYTE flags = 0; // FVIRTKEY, FSHIFT, FCONTROL, FALT, FNOINVERT (end flag removed)
    WORD key = 0;
    WORD command = 0;
};

// The entries up to and including the one with the end flag.
std::optional<std::vector<AcceleratorEntry>> parseAccelerators(std::span<const BYTE> bytes);

} // namespace w16
