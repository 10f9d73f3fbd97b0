// Frames into an output-sized streaming texture, for renderers that draw on
// the GPU: the 16-bit frame is widened and scaled by its whole factor in one
// pass, only where it changed, and only those rectangles are uploaded; the
// renderer clears around the picture and copies it one to one.
#pragma once
#include <SDL.h>

#include <vector>

#include "platform/core/system/backend.h"
#include "platform/sdl/presenter_shown_frame.h"

namespace pf::sdl {

class TexturePresenter {
public:
    TexturePresenter() = default;
    TexturePresenter(const TexturePresenter&) = delete;
    TexturePresenter& operator=(const TexturePresenter&) = delete;
    ~TexturePresenter();

    // False when this frame cannot be shown this way (not 16-bit, no whole
    // scale fits, no texture): the caller draws it otherwise.
    bool Show(SDL_Renderer* renderer, const FrameView& frame, const RECT& part);
    // Shows the last frame again (after an exposure or a resize).
    bool Redraw(SDL_Renderer* renderer);
    // Lets the texture go, before its renderer does.
    void Release();

private:
    bool Draw(SDL_Renderer* renderer, const std::vector<RECT>& areas, bool full);
    void Present(SDL_Renderer* renderer);

    ShownFrame shown_;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
    SDL_Rect place_{};
    bool full_ = true;
    std::vector<RECT> areas_;
};

}  // namespace pf::sdl
