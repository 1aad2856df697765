// Item icons as pixels (decoded by the shell's icon reader): the program's own icon, the
// built-in default, and the two things made of them: a platform icon for the group window
// and the PNGs of the desktop entry's icon in the host's icon theme.
#pragma once

#include "services/shell/ico_image.h"
#include <w16/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace w16::progman {

using w16::decodeIcoFile;
using w16::RgbaImage;

// The first image of a module's icon group (0: the program); nullopt when there is none.
std::optional<RgbaImage> moduleIcon(HINSTANCE module, LPCSTR name);
// The icon of an item without one of its own: a small window.
RgbaImage defaultItemIcon();
// An icon handle of the image (which must be 32 by 32); 0 on failure.
HICON createIconFromImage(const RgbaImage& image);
// The image enlarged by a whole factor (1 to 16), every pixel kept square; empty for any
// other factor.
RgbaImage enlargedImage(const RgbaImage& image, int factor);
// The image as the bytes of an RGBA PNG; nullopt for an empty or inconsistent image.
std::optional<std::string> encodePng(const RgbaImage& image);
// Writes an RGBA PNG at a host path, replacing any file there in one step (a temporary file
// of a unique name beside it, synced, then renamed); false, the old file kept, on failure.
bool writePngFile(const RgbaImage& image, const std::string& hostPath);

} // namespace w16::progman
