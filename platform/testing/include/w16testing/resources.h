// A program's resources as the platform reads them: menu, dialog and accelerator
// templates taken apart, for tests of what a program's resource script says.
#pragma once

#include <w16/types.h>

#include <optional>
#include <string>
#include <vector>

namespace w16testing {

struct MenuItem {
    UINT flags = 0; // MF_* as stored, without MF_END
    UINT id = 0;    // 0 for popups
    std::string text;
    std::vector<MenuItem> children; // popups only
    bool isSeparator() const { return !(flags & 0x0010) && id == 0 && text.empty(); }
};

struct DialogItem {
    int x = 0, y = 0, cx = 0, cy = 0;
    WORD id = 0;
    DWORD style = 0;
    std::string className;
    std::string text; // "" for an item whose text is a number
};

struct Dialog {
    DWORD style = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    int pointSize = 0;
    std::string faceName;
    std::vector<DialogItem> items;
};

struct Accelerator {
    BYTE flags = 0; // FVIRTKEY, FSHIFT, FCONTROL, FALT, FNOINVERT
    WORD key = 0;
    WORD command = 0;
};

// The bytes of the module's resource of that id and type; empty when there is none.
std::vector<BYTE> rawResource(HINSTANCE module, WORD id, LPCSTR type);

// The resource of the module with that id read as the platform reads it; nullopt when it
// is missing or malformed.
std::optional<std::vector<MenuItem>> menuResource(HINSTANCE module, WORD id);
std::optional<Dialog> dialogResource(HINSTANCE module, WORD id);
std::optional<std::vector<Accelerator>> acceleratorResource(HINSTANCE module, WORD id);

} // namespace w16testing
