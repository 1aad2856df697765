// The four message box icons, 32 by 32, made from pixel maps of our own: the red stop
// sign, the exclamation mark on yellow, the question mark and the information sign.
#pragma once

#include <w16/user.h>

namespace w16 {

// The icon for an MB_ICON* value (made on first use, kept for the instance); 0 for none.
HICON messageBoxIcon(UINT iconType);

} // namespace w16
