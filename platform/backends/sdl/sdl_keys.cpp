/*
 * Turns SDL key events into virtual-key codes and decides whether a key press carries text. The
 * keycode, which follows the host's layout, is tried first, through ranges, then punctuation, then
 * named keys; the scancode, which is a place on the keyboard, counts only when all of these fail.
 * The two text tests work from the modifier state, and the chord test also needs the text the host
 * reported. Nothing here keeps state between calls.
 */
#include "backends/sdl/sdl_keys.h"

#include <w16/vkeys.h>

namespace w16 {
namespace {

// SDL numbers digit scancodes 1 to 9 and then 0, so 0 can't join the range above it. The third
// letter position, SDL_SCANCODE_C, gives 'A' + 2 = 'C'.
WORD fromPosition(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<WORD>('A' + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<WORD>('1' + (s - SDL_SCANCODE_1));
    if (s == SDL_SCANCODE_0) return '0';
    return 0;
}

// Returns 0 when nothing matches, which the caller takes as leave to go on looking.
WORD punctuation(SDL_Keycode k) {
    switch (k) {
    case SDLK_SEMICOLON:
        return VK_OEM_1;
    case SDLK_EQUALS:
        return VK_OEM_PLUS;
    case SDLK_COMMA:
        return VK_OEM_COMMA;
    case SDLK_MINUS:
        return VK_OEM_MINUS;
    case SDLK_PERIOD:
        return VK_OEM_PERIOD;
    case SDLK_SLASH:
        return VK_OEM_2;
    case SDLK_BACKQUOTE:
        return VK_OEM_3;
    case SDLK_LEFTBRACKET:
        return VK_OEM_4;
    case SDLK_BACKSLASH:
        return VK_OEM_5;
    case SDLK_RIGHTBRACKET:
        return VK_OEM_6;
    case SDLK_QUOTE:
        return VK_OEM_7;
    }
    return 0;
}

} // namespace

WORD virtualKeyOf(SDL_Keycode k, SDL_Scancode s) {
    // SDL letter keycodes are lower-case ASCII while virtual keys use the capitals, so SDLK_c
    // becomes 'A' + 2 = 'C'.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<WORD>('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<WORD>(k);
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<WORD>(VK_F1 + (k - SDLK_F1));
    // SDL's codes for F13 onward don't follow on from F12, so they need a range of their own.
    if (k >= SDLK_F13 && k <= SDLK_F16) return static_cast<WORD>(VK_F13 + (k - SDLK_F13));
    // SDL puts keypad 0 after keypad 9, so it is matched in the switch below instead.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<WORD>(VK_NUMPAD1 + (k - SDLK_KP_1));
    if (WORD p = punctuation(k)) return p;
    switch (k) {
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_END:
        return VK_END;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_CAPSLOCK:
        return VK_CAPITAL;
    case SDLK_NUMLOCKCLEAR:
        return VK_NUMLOCK;
    case SDLK_SCROLLLOCK:
        return VK_SCROLL;
    case SDLK_PAUSE:
        return VK_PAUSE;
    case SDLK_PRINTSCREEN:
        return VK_SNAPSHOT;
    case SDLK_KP_0:
        return VK_NUMPAD0;
    case SDLK_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDLK_KP_PLUS:
        return VK_ADD;
    case SDLK_KP_MINUS:
        return VK_SUBTRACT;
    case SDLK_KP_PERIOD:
        return VK_DECIMAL;
    case SDLK_KP_DIVIDE:
        return VK_DIVIDE;
    case SDLK_HELP:
        return VK_HELP;
    }
    // A layout whose letters are not Latin: the key's place on the keyboard decides.
    return fromPosition(s);
}

// Either Alt key gives false here, so AltGr text has to be judged by chordTypesCharacter.
bool keyTypesText(SDL_Keycode k, Uint16 mod) {
    if (mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return false;
    // SDL sets this bit in keycodes made from a scancode because the key has no character.
    if (k & SDLK_SCANCODE_MASK) {
        // Keypad keys type digits and operators; the other position-only keys type nothing.
        return (k >= SDLK_KP_DIVIDE && k <= SDLK_KP_PERIOD && k != SDLK_KP_ENTER);
    }
    // Backspace, Tab, Return and Escape lie below 0x20; Delete is 0x7F and must be named.
    return k >= 0x20 && k != SDLK_DELETE;
}

} // namespace w16

namespace w16 {

bool chordTypesCharacter(SDL_Keycode k, Uint16 mod, std::string_view typed) {
    if (typed.empty()) return false;
    // Tested first so that the Mode switch wins even with Ctrl or Alt held.
    if (mod & KMOD_MODE) return true;
    // Ctrl, the left Alt and the logo key make chords; only the right Alt is AltGr.
    if (mod & (KMOD_CTRL | KMOD_LALT | KMOD_GUI)) return false;
    if (!(mod & KMOD_RALT)) return true;
    // Right Alt as plain Alt (a layout without AltGr) reports the key's own letter.
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; };
    // With right Alt and the q key, "Q" is the key's own letter and "@" is not. The 0x80 bound
    // keeps the cast from cutting a larger keycode down to an unrelated letter.
    bool ownLetter =
        typed.size() == 1 && k < 0x80 &&
        lower(static_cast<unsigned char>(typed[0])) == lower(static_cast<unsigned char>(k));
    return !ownLetter;
}

} // namespace w16
