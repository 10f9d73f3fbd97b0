// Widening, scaling and sending only the changed parts of frames.
#include "platform/sdl/surface_present.h"

namespace pf::sdl {
namespace {

// 0x00RRGGBB in 32 bits, the layout the widening table gives.
bool XrgbSurface(const SDL_Surface* s) {
    return s && s->format->BytesPerPixel == 4 && s->format->Rmask == 0xFF0000 &&
           s->format->Gmask == 0xFF00 && s->format->Bmask == 0xFF;
}

// The parts of a width x height output around the placed picture.
int Bars(const Placement& p, int width, int height, SDL_Rect* out) {
    int n = 0;
    auto add = [&](int x, int y, int w, int h) {
        if (w > 0 && h > 0) out[n++] = SDL_Rect{x, y, w, h};
    };
    add(0, 0, width, p.y);
    add(0, p.y + p.height, width, height - p.y - p.height);
    add(0, p.y, p.x, p.height);
    add(p.x + p.width, p.y, width - p.x - p.width, p.height);
    return n;
}

}  // namespace

bool SurfacePresenter::NewOutput(const void* target, int width, int height) {
    bool changed = target != target_ || width != outputWidth_ || height != outputHeight_;
    target_ = target;
    outputWidth_ = width;
    outputHeight_ = height;
    return changed;
}

void SurfacePresenter::Widen(const Placement& p, const std::vector<RECT>& areas, bool full,
                             std::uint8_t* pixels, long pitch, int x, int y) {
    const int scale = p.width / shown_.Width();
    sent_.clear();
    if (full) {
        shown_.Widen(RECT{0, 0, shown_.Width(), shown_.Height()}, scale, pixels, pitch, x, y);
        sent_.push_back(SDL_Rect{x, y, p.width, p.height});
        return;
    }
    shown_.PrefetchAreas(pixels, pitch, areas.data(), int(areas.size()), scale, x, y);
    for (const RECT& a : areas) {
        SDL_Rect to{x + int(a.left) * scale, y + int(a.top) * scale, int(a.right - a.left) * scale,
                    int(a.bottom - a.top) * scale};
        shown_.Widen(a, scale, pixels, pitch, to.x, to.y);
        sent_.push_back(to);
    }
}

// The image holds the picture alone, at its scale; the bars are filled by
// the server.
bool SurfacePresenter::DrawShared(SDL_Window* window, const std::vector<RECT>& areas, bool full) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    Placement p = FitPicture(shown_.Width(), shown_.Height(), width, height);
    if (!p.whole || p.width <= 0) return false;
    long pitch = 0;
    std::uint32_t* pixels = shared_.Pixels(p.width, p.height, pitch);
    if (!pixels) return DrawSurface(window, areas, true);
    if (NewOutput(pixels, width, height)) full = true;
    Widen(p, areas, full, reinterpret_cast<std::uint8_t*>(pixels), pitch, 0, 0);
    if (full && !barsByWindow_) {
        SDL_Rect bars[4];
        shared_.Black(bars, Bars(p, width, height, bars));
    }
    shared_.Send(sent_.data(), int(sent_.size()), p.x, p.y);
    full_ = false;
    return true;
}

bool SurfacePresenter::DrawSurface(SDL_Window* window, const std::vector<RECT>& areas, bool full) {
    SDL_Surface* out = SDL_GetWindowSurface(window);
    if (!XrgbSurface(out)) return false;
    Placement p = FitPicture(shown_.Width(), shown_.Height(), out->w, out->h);
    if (!p.whole || p.width <= 0) return false;
    if (NewOutput(out, out->w, out->h)) full = true;
    if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return false;
    if (full && !barsByWindow_) SDL_FillRect(out, nullptr, 0);
    Widen(p, areas, full, static_cast<std::uint8_t*>(out->pixels), out->pitch, p.x, p.y);
    if (full && !barsByWindow_) sent_.assign(1, SDL_Rect{0, 0, out->w, out->h});
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
    full_ = false;
    if (!sent_.empty()) SDL_UpdateWindowSurfaceRects(window, sent_.data(), int(sent_.size()));
    return true;
}

bool SurfacePresenter::Draw(SDL_Window* window, const std::vector<RECT>& areas, bool full) {
    if (shown_.Width() <= 0 || shown_.Height() <= 0) return false;
    return shared_.Usable(window) ? DrawShared(window, areas, full) : DrawSurface(window, areas, full);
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

void SurfacePresenter::Blank(SDL_Window* window) {
    if (barsByWindow_) return;  // the background is
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (shared_.Usable(window)) {
        SDL_Rect all{0, 0, width, height};
        shared_.Black(&all, 1);
    } else if (SDL_Surface* out = SDL_GetWindowSurface(window)) {
        SDL_FillRect(out, nullptr, 0);
        SDL_UpdateWindowSurface(window);
    }
    NewOutput(nullptr, 0, 0);
}

}  // namespace pf::sdl
