// Frames straight into a window's surface, for when drawing is done by the
// CPU anyway (SDL's software renderer, or an OpenGL that is a software
// rasteriser): the 16-bit frame is widened and scaled by its whole factor in
// one pass, only where it changed, and only those rectangles are sent to the
// window. The bars around the picture are drawn when the window is shown,
// resized or exposed.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/core/backend.h"
#include "platform/sdl/shown_frame.h"

namespace pf::sdl {

class SurfacePresenter {
public:
    // The window paints the bars itself (a black window background): only
    // the picture is drawn and sent.
    void SetBarsByWindow(bool byWindow) { barsByWindow_ = byWindow; }
    // False when this frame cannot be shown this way (not 16-bit, no whole
    // scale fits, an unusual window format): the caller draws it otherwise.
    bool Show(SDL_Window* window, const FrameView& frame, const RECT& part);
    // The window was exposed or resized: everything is drawn again, now from
    // the copy of the last frame.
    void Redraw(SDL_Window* window);

private:
    bool Draw(SDL_Window* window, const std::vector<RECT>& areas, bool full);

    ShownFrame shown_;
    SDL_Surface* surface_ = nullptr;  // the window surface drawn last (not owned)
    int surfaceWidth_ = 0, surfaceHeight_ = 0;
    bool full_ = true;
    bool barsByWindow_ = false;
    std::vector<RECT> areas_;
    std::vector<SDL_Rect> sent_;
};

}  // namespace pf::sdl
