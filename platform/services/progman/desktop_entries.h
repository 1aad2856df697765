// Every item mirrored as a freedesktop entry, so installed programs show in the host's
// menu: $XDG_DATA_HOME/applications/w16-<group>-<item>.desktop, filed by the kind of its
// program (menu_categories.h) and the group, with its icon in the user's hicolor theme
// ($XDG_DATA_HOME/icons/hicolor/<size>/apps/w16-<group>-<item>.png). The entry starts the
// item through the platform's launcher. W16_NO_DESKTOP=1 turns the mirror off.
#pragma once

#include "services/shell/ico_image.h"

#include "services/progman/program_group.h"

#include <optional>
#include <string>
#include <vector>

namespace w16::progman {

struct DesktopMirror {
    bool enabled = false;
    std::string applicationsDir; // host directory
    std::string iconsDir;        // host directory of the hicolor theme
    std::string launcher;        // host path of w16-launch
    std::string driveC;          // host directory of drive C the items' paths refer to
};

// The mirror the environment asks for (launcher beside this program, or in the platform's
// program folder).
DesktopMirror desktopMirrorFromEnvironment();

// "w16-quorvane-read-me": lower case letters and digits, other runs as one '-'.
std::string entryStem(const std::string& group, const std::string& item);
// The Exec line's value for an item: every argument in UTF-8, quoted, with the escapes of
// the desktop-entry format.
std::string execLine(const DesktopMirror& mirror, const ProgramItem& item);
// The whole entry file text (UTF-8); its icon is the theme icon named by the stem.
std::string entryText(const DesktopMirror& mirror, const ProgramGroup& group,
                      const ProgramItem& item);
// The sizes of the item icons written into the theme: 32 (the icon's own), 64 and 128.
inline constexpr int kIconSizes[] = {32, 64, 128};
// The host path of an item icon of one size.
std::string iconPath(const DesktopMirror& mirror, const std::string& stem, int size);

// Writes (or replaces) the item's entry and icons, each file in one step; false when the
// mirror is off or a write failed.
bool writeEntry(const DesktopMirror& mirror, const ProgramGroup& group, const ProgramItem& item);
// Removes the item's entry and icons.
void removeEntry(const DesktopMirror& mirror, const std::string& group, const std::string& item);
// Makes the entries match the groups: writes each item's, removes w16-* entries and icons
// of items that are gone (and item icons an older version wrote beside the entries).
void syncEntries(const DesktopMirror& mirror, const std::vector<ProgramGroup>& groups);

// The item's icon, from its IconPath or else its command's file: an .ICO file's image, or
// a program's own icon (read from the file, not run); else the default.
RgbaImage itemIcon(const ProgramItem& item);

} // namespace w16::progman
