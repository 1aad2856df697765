// Icons for static controls, made from a module's ICON resources.
#pragma once

#include <w16/types.h>

namespace w16 {

// The first image of the named icon group of the module (0: the program) as an icon
// handle; 0 when there is no such icon or its bytes are bad.
HICON loadIconResource(HINSTANCE module, LPCSTR name);

} // namespace w16
