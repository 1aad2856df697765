/*
 * Resolves a DOS path, reads the file's icon images and turns the chosen one into an icon handle,
 * or reports how many there are.
 */
#include <w16/shellapi.h>

#include "kernel/dos_paths.h"
#include "services/shell/file_icons.h"
#include "services/shell/ico_image.h"

using namespace w16;

HICON ExtractIcon(HINSTANCE, LPCSTR exeFileName, UINT iconIndex) {
    if (!exeFileName) return 0;
    auto host = resolveDosPath(exeFileName);
    if (!host) return 0;
    FileIcons icons = readFileIcons(*host);
    if (icons.kind == IconFileKind::Unreadable) return 0;
    // Must precede the NotIconFile test: such a file counts 0 icons, but other indexes give 1.
    if (iconIndex == kExtractIconCount) return static_cast<HICON>(icons.icons.size());
    if (icons.kind == IconFileKind::NotIconFile) return static_cast<HICON>(1);
    if (iconIndex >= icons.icons.size()) return 0;
    auto image = decodeIcoFile(icons.icons[iconIndex], 0);
    return image ? createIconFromRgba(*image) : 0;
}
