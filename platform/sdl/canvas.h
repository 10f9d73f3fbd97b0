// Pictures of whole windows (dialogs, message boxes), shown through the
// window's surface.
#pragma once
#include <SDL.h>

#include "platform/core/window/pictures.h"

namespace pf::sdl {

// Copies the picture to the window and shows it.
bool ShowPicture(picture::Canvas& canvas, SDL_Window* window);

}  // namespace pf::sdl
