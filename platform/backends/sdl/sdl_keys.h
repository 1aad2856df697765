// Host keys as the platform's virtual-key codes.
#pragma once

#include <w16/types.h>

#include <SDL.h>

namespace w16 {

// The virtual key of a host key (the layout's meaning first, the key's position for
// letters and digits of non-Latin layouts); 0 for keys the platform has no code for.
WORD VirtualKeyOf(SDL_Keycode key, SDL_Scancode position);
// Keys whose press types text (so a text event that follows belongs to them).
bool KeyTypesText(SDL_Keycode key, Uint16 modifiers);

} // namespace w16
