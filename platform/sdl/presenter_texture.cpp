// Widening, scaling and uploading only the changed parts of frames.
#include "platform/sdl/presenter_texture.h"

#include "platform/sdl/fit.h"

namespace pf::sdl {

TexturePresenter::~TexturePresenter() { Release(); }

void TexturePresenter::Release() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    textureWidth_ = textureHeight_ = 0;
    full_ = true;
}

bool TexturePresenter::Draw(SDL_Renderer* renderer, const std::vector<RECT>& areas, bool full) {
    const int w = shown_.Width(), h = shown_.Height();
    int ow = 0, oh = 0;
    if (w <= 0 || h <= 0 || SDL_GetRendererOutputSize(renderer, &ow, &oh) != 0) return false;
    Placement p = FitPicture(w, h, ow, oh);
    if (!p.whole || p.width <= 0) return false;
    if (!texture_ || p.width != textureWidth_ || p.height != textureHeight_) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                     p.width, p.height);
        textureWidth_ = texture_ ? p.width : 0;
        textureHeight_ = texture_ ? p.height : 0;
        if (!texture_) return false;
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        full = true;
    }
    const int scale = p.width / w;
    const RECT whole{0, 0, w, h};
    for (const RECT& a : full ? std::vector<RECT>{whole} : areas) {
        SDL_Rect r{int(a.left) * scale, int(a.top) * scale, int(a.right - a.left) * scale,
                   int(a.bottom - a.top) * scale};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture_, &r, &pixels, &pitch) != 0) return false;
        shown_.Widen(a, scale, static_cast<std::uint8_t*>(pixels), pitch, 0, 0);
        SDL_UnlockTexture(texture_);
    }
    place_ = SDL_Rect{p.x, p.y, p.width, p.height};
    full_ = false;
    return true;
}

void TexturePresenter::Present(SDL_Renderer* renderer) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture_, nullptr, &place_);
    SDL_RenderPresent(renderer);
}

bool TexturePresenter::Show(SDL_Renderer* renderer, const FrameView& frame, const RECT& part) {
    if (full_) shown_.Forget();
    if (!shown_.Take(frame, part, areas_) || !Draw(renderer, areas_, full_ || shown_.Resized())) {
        full_ = true;  // whoever draws this frame instead, the next starts whole
        return false;
    }
    Present(renderer);
    return true;
}

bool TexturePresenter::Redraw(SDL_Renderer* renderer) {
    if (full_ || !Draw(renderer, {}, false)) return false;
    Present(renderer);
    return true;
}

}  // namespace pf::sdl
