// Screenshots: a surface written as a PNG file.
#pragma once

#include "gdi/surface.h"

#include <string>

namespace w16 {

// Writes the surface as an 8-bit RGB PNG (monochrome as 1-bit grey) at a host path.
// False when the file cannot be written.
bool writePng(const Surface& surface, const std::string& hostPath);

} // namespace w16
