// Widening, scaling and sending only the changed parts of frames.
#include "platform/sdl/surface_present.h"

#include "platform/sdl/fit.h"

namespace pf::sdl {
namespace {

// 0x00RRGGBB in 32 bits, the layout the widening table gives.
bool XrgbSurface(const SDL_Surface* s) {
    return s && s->format->BytesPerPixel == 4 && s->format->Rmask == 0xFF0000 &&
           s->format->Gmask == 0xFF00 && s->format->Bmask == 0xFF;
}

}  // namespace

bool SurfacePresenter::Draw(SDL_Window* window, const std::vector<RECT>& areas, bool full) {
    SDL_Surface* out = SDL_GetWindowSurface(window);
    const int w = shown_.Width(), h = shown_.Height();
    if (!XrgbSurface(out) || w <= 0 || h <= 0) return false;
    Placement p = FitPicture(w, h, out->w, out->h);
    if (!p.whole || p.width <= 0) return false;
    if (out != surface_ || out->w != surfaceWidth_ || out->h != surfaceHeight_) full = true;
    int scale = p.width / w;
    if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return false;
    auto* pixels = static_cast<std::uint8_t*>(out->pixels);
    sent_.clear();
    if (full) {
        if (!barsByWindow_) SDL_FillRect(out, nullptr, 0);
        shown_.Widen(RECT{0, 0, w, h}, scale, pixels, out->pitch, p.x, p.y);
        sent_.push_back(barsByWindow_ ? SDL_Rect{p.x, p.y, p.width, p.height} : SDL_Rect{0, 0, out->w, out->h});
    } else {
        for (const RECT& a : areas) {
            SDL_Rect to{p.x + int(a.left) * scale, p.y + int(a.top) * scale,
                        int(a.right - a.left) * scale, int(a.bottom - a.top) * scale};
            shown_.Widen(a, scale, pixels, out->pitch, to.x, to.y);
            sent_.push_back(to);
        }
    }
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    surface_ = out;
    surfaceWidth_ = out->w;
    surfaceHeight_ = out->h;
    full_ = false;
    if (!sent_.empty()) SDL_UpdateWindowSurfaceRects(window, sent_.data(), int(sent_.size()));
    return true;
}

bool SurfacePresenter::Show(SDL_Window* window, const FrameView& frame, const RECT& part) {
    if (full_) shown_.Forget();
    if (!shown_.Take(frame, part, areas_)) return false;
    // A new picture is drawn whole, bars too.
    bool ok = Draw(window, areas_, full_ || shown_.Resized());
    if (!ok) full_ = true;  // whoever draws this frame instead, the next starts whole
    return ok;
}

void SurfacePresenter::Redraw(SDL_Window* window) {
    full_ = true;
    Draw(window, {}, true);
}

}  // namespace pf::sdl
