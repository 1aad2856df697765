// The GDI state record of a platform instance: screen, damage list, stock objects,
// system colours, fonts.
#pragma once

#include "gdi/rect.h"
#include "gdi/surface.h"
#include "gdi/sys_colors.h"

#include <w16/gdi.h>

#include <array>
#include <memory>
#include <vector>

namespace w16 {

class FontEngine;

struct GdiState {
    GdiState();
    ~GdiState();

    bool ready = false;
    SurfacePtr screen;
    std::vector<Rect> damage;
    std::array<COLORREF, kSysColorCount> sysColors;
    std::array<HBRUSH, kSysColorCount> sysBrushes{};
    std::array<HGDIOBJ, SYSTEM_FIXED_FONT + 1> stock{};
    HBITMAP defaultBitmap = 0; // the 1 by 1 monochrome bitmap of new memory DCs
    std::unique_ptr<FontEngine> fonts;
};

// The current instance's GDI state, with the stock objects made on first use.
GdiState& Gdi();

// Screen size from the platform settings (W16_SCREEN=WxH, default 1024 by 768).
SIZE screenSizeSetting();

} // namespace w16
