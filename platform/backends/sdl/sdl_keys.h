// Host keys as the platform's virtual-key codes.
#pragma once

#include <w16/types.h>

#include <SDL.h>

#include <string_view>

namespace w16 {

// The virtual key of a host key (the layout's meaning first, the key's position for
// letters and digits of non-Latin layouts); 0 for keys the platform has no code for.
WORD virtualKeyOf(SDL_Keycode key, SDL_Scancode position);
// Keys whose press types text (so a text event that follows belongs to them).
bool keyTypesText(SDL_Keycode key, Uint16 modifiers);
// The text (8-bit set) a host reports with a key pressed together with Ctrl, Alt or a
// level-shift key: true when it is a character of its own (AltGr, the Mode switch), false
// when it is only the key's own letter, which a Ctrl or Alt chord does not type.
bool chordTypesCharacter(SDL_Keycode key, Uint16 modifiers, std::string_view typed);

} // namespace w16
