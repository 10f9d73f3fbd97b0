// SDL keys to the virtual-key codes and key messages the program expects.
#pragma once
#include <SDL.h>

#include "platform/messages.h"

namespace pf::sdl {

// The virtual-key code of a key, or 0 when the key has none. Letters and digits
// follow the keyboard layout (the symbol); other keys their position.
int VirtualKeyOf(SDL_Keycode symbol, SDL_Scancode scancode);

// WM_KEYDOWN/UP, or WM_SYSKEYDOWN/UP for Alt combinations, the Alt key itself
// and F10 (not while Ctrl is held, as with AltGr).
UINT KeyMessageFor(bool down, int vk, bool altHeld, bool ctrlHeld);

}  // namespace pf::sdl
