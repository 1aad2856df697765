// CS_SAVEBITS: the screen under such a pop-up is kept while it shows and put back when it
// goes, so nothing below repaints. A copy is dropped as soon as anything below changes.
#pragma once

#include "gdi/rect.h"

#include <w16/user.h>

namespace w16 {

void saveBitsUnder(HWND hwnd);
// Puts the screen back; false when there is no valid copy.
bool restoreBitsUnder(HWND hwnd);
void discardSavedBits(HWND hwnd);
// Something changed in screen area r below some pop-ups: their copies are stale.
void discardSavedBitsUnder(const Rect& r, HWND except);

} // namespace w16
