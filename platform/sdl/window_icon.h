// The program's icon "MAIN" as an SDL surface for window icons.
#pragma once
#include <SDL.h>

namespace pf::sdl {

// The icon from the resource store, or null when there is none or it is damaged.
// The caller frees it.
SDL_Surface* LoadMainIcon();

}  // namespace pf::sdl
