// System colours inside the platform: the colour scheme and brushes that follow it.
#pragma once

#include <w16/gdi.h>

#include <array>

namespace w16 {

constexpr int kSysColorCount = COLOR_ENDCOLORS + 1;

// The default scheme, element by element (COLOR_SCROLLBAR .. COLOR_BTNHIGHLIGHT).
std::array<COLORREF, kSysColorCount> defaultSysColors();

// A permanent solid brush of a system colour that changes with SetSysColors; 0 for an
// unknown index.
HBRUSH sysColorBrush(int index);

} // namespace w16
