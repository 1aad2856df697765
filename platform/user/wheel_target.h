// Where a wheel turn goes: the deepest visible window under the pointer that has a
// vertical scroll bar, else the focus.
#pragma once

#include <w16/types.h>

namespace w16 {

HWND wheelTargetAt(POINT pointer);
// Posts the turn as line scrolls (positive lines: up) to the target.
void postWheelLines(POINT pointer, int lines);

} // namespace w16
