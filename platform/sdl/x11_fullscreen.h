// Full screen for a borderless, display-sized window through the window
// manager's state hint, set before the window is mapped.
#pragma once
#include <SDL.h>

namespace pf::sdl {

// Asks for _NET_WM_STATE_FULLSCREEN on an X11 window that is not yet shown.
// SDL's own full-screen switch waits up to 100 ms for the window manager on
// every change (and the whole time when there is none); the window already
// has the display's size, so the hint is all that is needed. False when the
// window is not an X11 one.
bool HintFullScreen(SDL_Window* window);
// The same request for a mapped window, sent to the window manager (for
// managers that read the hint only from requests).
void RequestFullScreen(SDL_Window* window);

}  // namespace pf::sdl
