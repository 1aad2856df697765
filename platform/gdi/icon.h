// Icons and cursors inside the platform: made from surfaces by the resource loader, drawn
// by DrawIcon and by the window manager's software cursor.
#pragma once

#include "gdi/objects.h"

namespace w16 {

constexpr int kIconSize = 32; // SM_CXICON, SM_CYICON

// An icon (kind Icon) or cursor (kind Cursor) from an AND mask (monochrome) and an XOR
// image of the same size. 0 when the sizes differ or the table is full.
HANDLE createIconHandle(HandleKind kind, SurfacePtr andMask, SurfacePtr xorImage, POINT hotspot);

// Draws mask and image with the top left at logical point (x, y) of the DC: the
// destination is ANDed with the mask, then XORed with the image.
void drawIconImage(HDC hdc, int x, int y, const IconObject& icon);

} // namespace w16
