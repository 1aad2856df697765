// The glyphs drawn when no scalable font is installed: a 3 by 5 pixel font of printable
// ASCII (small letters drawn as capitals), scaled to the cell size. Crude, but every
// program stays readable until the real faces are installed.
#pragma once

#include "gdi/font.h"

namespace w16 {

// The glyph of an ANSI character for a cell `height` pixels high whose baseline lies
// `ascent` pixels below the top.
Glyph builtinGlyph(unsigned char c, int height, int ascent);

} // namespace w16
