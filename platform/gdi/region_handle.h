// Regions through handles, for the window manager's update and visible regions.
#pragma once

#include "gdi/region.h"

#include <w16/types.h>

namespace w16 {

// The region behind a region handle, or nullptr for a bad handle.
Region* regionFromHandle(HRGN region);
// A new region handle holding a copy of the region; 0 when the table is full.
HRGN createRegionHandle(const Region& region);

} // namespace w16
