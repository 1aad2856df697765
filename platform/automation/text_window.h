// Which window drew a text: the window whose DC origin the text's DC has and whose
// visible part holds the text's reference point (the deepest such window; the frontmost
// window under the point when no DC origin matches).
#pragma once

#include <w16/types.h>

namespace w16 {

HWND windowOfText(HDC hdc, POINT reference);

} // namespace w16
