// SDL keys to the virtual-key codes and key messages the program expects.
#pragma once
#include <SDL.h>

#include "platform/messages.h"

namespace pf::sdl {

// The code Windows gives a key that has none of its own.
constexpr int KeyWithoutCode = 0xFF;

// The virtual-key code of a key; KeyWithoutCode for keys that have none
// (vendor keys and the like), so that they too count as key presses. Letters
// and digits follow the keyboard layout (the symbol); other keys their position.
int VirtualKeyOf(SDL_Keycode symbol, SDL_Scancode scancode);

// WM_KEYDOWN/UP, or WM_SYSKEYDOWN/UP for Alt combinations, the Alt key itself
// and F10 (not while Ctrl is held, as with AltGr).
UINT KeyMessageFor(bool down, int vk, bool altHeld, bool ctrlHeld);

}  // namespace pf::sdl
