// Frames straight into a window, for when drawing is done by the CPU anyway
// (SDL's software renderer, or an OpenGL that is a software rasteriser): the
// 16-bit frame is widened and scaled by its whole factor in one pass, only
// where it differs from what the pixels hold (see drawn_picture.h), and only
// those rectangles are sent to the window. The
// pixels go into an image shared with the X server where there is one (see
// shared_image.h), else into SDL's window surface. The bars around the
// picture are drawn when the window is shown, resized or exposed.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/core/system/backend.h"
#include "platform/sdl/fit.h"
#include "platform/sdl/presenter_drawn_picture.h"
#include "platform/sdl/x11_shared_image.h"

namespace pf::sdl {

class SurfacePresenter {
public:
    // The window paints the bars itself (a black window background): only
    // the picture is drawn and sent.
    void SetBarsByWindow(bool byWindow) { barsByWindow_ = byWindow; }
    // False when this frame cannot be shown this way (not 16-bit, no whole
    // scale fits, an unusual window format): the caller draws it otherwise.
    bool Show(SDL_Window* window, const FrameView& frame, const RECT& part);
    // The window was exposed or resized: everything is drawn again, from the
    // last frame as read back from where it was drawn.
    void Redraw(SDL_Window* window);
    // The window black, before any frame.
    void Blank(SDL_Window* window);
    // Lets go of the window (before it is destroyed).
    void Release() {
        shared_.Release();
        drawn_ = Drawing{};
    }

private:
    // Draws in (the areas_ of it, or all when full) into the window.
    bool Draw(SDL_Window* window, const Picture16& in, bool full);
    bool DrawShared(SDL_Window* window, const Picture16& in, bool full);
    bool DrawSurface(SDL_Window* window, const Picture16& in, bool full);
    // Puts in into out (the areas where they differ, or all); what is to be
    // sent, the picture's top left at (x, y), goes to sent_.
    void Paint(const Picture16& in, const Drawing& out, bool full, int x, int y);
    // Whether the output is another than the one drawn last; it is noted.
    bool NewOutput(const void* target, int width, int height);

    DrawnPicture picture_;
    SharedImage shared_;
    const void* target_ = nullptr;  // the pixels drawn into last (not owned)
    int outputWidth_ = 0, outputHeight_ = 0;
    int width_ = 0, height_ = 0;  // the picture's size
    // Where the last frame was drawn in full; none when the output may since
    // hold something else.
    Drawing drawn_;
    bool full_ = true;
    bool barsByWindow_ = false;
    bool compare_ = false;  // the areas_ are all of the picture, to be compared with what it shows
    std::vector<RECT> areas_, changed_;
    std::vector<SDL_Rect> sent_;
};

}  // namespace pf::sdl
