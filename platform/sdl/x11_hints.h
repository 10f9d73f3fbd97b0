// What the X window manager is asked for, whether there is one, and the
// window's background.
#pragma once
#include <SDL.h>

namespace pf::sdl {

// Whether a window manager runs on the window's screen (it announces itself
// through _NET_SUPPORTING_WM_CHECK). Without one a window cannot be minimised.
// True when the window is not an X11 one.
bool WindowManagerRunning(SDL_Window* window);

// Whether a window shown minimised leaves the screen: on X11 with a window
// manager; never on Wayland, where the compositor may ignore the request (sway
// has no minimised windows); elsewhere always.
bool CanMinimise(SDL_Window* window);

// Gives a dialog's window its size as its least and greatest, once shown and
// before anything is drawn into it: tiling compositors and window managers
// then float it, as a dialog, instead of stretching it over a tile.
void FixSize(SDL_Window* window);

// Asks for _NET_WM_STATE_FULLSCREEN on an X11 window that is not yet shown.
// SDL's own full-screen switch waits up to 100 ms for the window manager on
// every change (and the whole time when there is none); the window already
// has the display's size, so the hint is all that is needed. False when the
// window is not an X11 one.
bool HintFullScreen(SDL_Window* window);
// Gives an X11 window a black background, which the X server paints wherever
// the window is uncovered or grows: the bars around a picture then need no
// drawing. False when the window is not an X11 one.
bool BlackBackground(SDL_Window* window);
// The same request for a mapped window, sent to the window manager (for
// managers that read the hint only from requests).
void RequestFullScreen(SDL_Window* window);

}  // namespace pf::sdl
