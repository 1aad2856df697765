// LoadIcon: icons from a module's resources, the same images static controls show.
#include "controls/icon_resource.h"

#include <w16/user.h>

HICON LoadIcon(HINSTANCE hInstance, LPCSTR lpIconName) {
    if (!lpIconName) return 0;
    return w16::loadIconResource(hInstance, lpIconName);
}
