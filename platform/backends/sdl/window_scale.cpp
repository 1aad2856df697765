/*
 * Picks a whole-number window scale: a request is capped at 8, and without one the screen is
 * doubled if that fits the display.
 */
#include "backends/sdl/window_scale.h"

#include <algorithm>

namespace w16 {

int chooseScale(int asked, int sw, int sh, int dw, int dh) {
    if (asked >= 1) return std::min(asked, 8);
    return (sw > 0 && sh > 0 && dw >= 2 * sw && dh >= 2 * sh) ? 2 : 1;
}

} // namespace w16
