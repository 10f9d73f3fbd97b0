// SDL keys to the virtual-key codes and key messages the program expects.
#pragma once
#include <SDL.h>

#include "platform/core/window/input.h"

namespace pf::sdl {

// The virtual-key code of a key; KeyWithoutCode for keys that have none
// (vendor keys and the like), so that they too count as key presses. Letters
// and digits follow the keyboard layout (the symbol); other keys their position.
int VirtualKeyOf(SDL_Keycode symbol, SDL_Scancode scancode);

}  // namespace pf::sdl
