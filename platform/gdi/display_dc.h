// Device contexts for the window manager and other devices.
//
// A window DC is a display DC whose device origin is the window's (client or whole)
// top-left corner on the screen and whose visible region is what of the window shows,
// in screen coordinates. The window manager keeps both current as windows move and
// overlap; the DC's own clip region (SelectClipRgn, in device coordinates) is applied
// on top. A printer page is any Device (device.h) given to createDeviceDC.
#pragma once

#include "gdi/device.h"
#include "gdi/region.h"

#include <w16/types.h>

#include <memory>
#include <optional>

namespace w16 {

// A display DC at the given screen origin, limited to the visible region (screen
// coordinates; nullopt: the whole screen). 0 when the handle table is full.
HDC createDisplayDC(POINT origin, std::optional<Region> visible);
// False for a handle that is not a display DC.
bool setDisplayDCOrigin(HDC hdc, POINT origin);
bool setDisplayDCVisibleRegion(HDC hdc, std::optional<Region> visible);
// A DC on any device (a printer page, ...). 0 when the handle table is full.
HDC createDeviceDC(std::shared_ptr<Device> device);
// The device of a DC, or nullptr for a bad handle.
Device* deviceOf(HDC hdc);
// Back to the state of a new DC (default objects, colours, modes, origins, no clip region,
// saved states dropped), as a DC taken again from the window manager's cache should be.
bool resetDCState(HDC hdc);

// Drops the pixels of every discardable bitmap that is not selected into a DC, as the
// platform may under memory pressure; selecting such a bitmap then fails. Returns how many.
int discardBitmaps();

} // namespace w16
