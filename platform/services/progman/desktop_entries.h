// Every item mirrored as a freedesktop entry, so installed programs show in the host's
// menu: $XDG_DATA_HOME/applications/w16-<group>-<item>.desktop with its icon as a PNG
// beside it and the group as a category. The entry starts the item through the
// platform's launcher. W16_NO_DESKTOP=1 turns the mirror off.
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
    std::string launcher;        // host path of w16-launch
    std::string driveC;          // host directory of drive C the items' paths refer to
};

// The mirror the environment asks for (launcher beside this program, or in the platform's
// program folder).
DesktopMirror DesktopMirrorFromEnvironment();

// "w16-quorvane-read-me": lower case letters and digits, other runs as one '-'.
std::string EntryStem(const std::string& group, const std::string& item);
// The Exec line's value for an item, with the desktop-entry quoting and escapes.
std::string ExecLine(const DesktopMirror& mirror, const ProgramItem& item);
// The whole entry file text.
std::string EntryText(const DesktopMirror& mirror, const ProgramGroup& group,
                      const ProgramItem& item, const std::string& iconHostPath);

// Writes (or replaces) the item's entry and icon; false when the mirror is off or a write
// failed.
bool WriteEntry(const DesktopMirror& mirror, const ProgramGroup& group, const ProgramItem& item);
// Removes the item's entry and icon.
void RemoveEntry(const DesktopMirror& mirror, const std::string& group, const std::string& item);
// Makes the entries match the groups: writes each item's, removes w16-* entries of items
// that are gone.
void SyncEntries(const DesktopMirror& mirror, const std::vector<ProgramGroup>& groups);

// The item's icon, from its IconPath or else its command's file: an .ICO file's image, or
// a program's own icon (read from the file, not run); else the default.
RgbaImage ItemIcon(const ProgramItem& item);

} // namespace w16::progman
