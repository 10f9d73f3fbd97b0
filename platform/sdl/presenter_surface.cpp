// Widening, scaling and sending only the changed parts of frames.
#include "platform/sdl/presenter_surface.h"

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

void SurfacePresenter::Paint(const Picture16& in, const Drawing& out, bool full, int x, int y) {
    const int scale = out.scale;
    sent_.clear();
    if (full) {
        picture_.Whole(in, out);
        sent_.push_back(SDL_Rect{x, y, in.width * scale, in.height * scale});
    } else {
        picture_.Update(in, out, areas_, compare_, changed_);
        for (const RECT& a : changed_)
            sent_.push_back(SDL_Rect{x + int(a.left) * scale, y + int(a.top) * scale,
                                     int(a.right - a.left) * scale, int(a.bottom - a.top) * scale});
    }
    drawn_ = out;
}

// The image holds the picture alone, at its scale; the bars are filled by
// the server.
bool SurfacePresenter::DrawShared(SDL_Window* window, const Picture16& in, bool full) {
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    Placement p = FitPicture(in.width, in.height, width, height);
    if (!p.whole || p.width <= 0) return false;
    long pitch = 0;
    std::uint32_t* pixels = shared_.Pixels(p.width, p.height, pitch);
    if (!pixels) return DrawSurface(window, in, true);
    if (NewOutput(pixels, width, height)) full = true;
    Paint(in, Drawing{reinterpret_cast<std::uint8_t*>(pixels), pitch, p.width / in.width}, full, 0, 0);
    if (full && !barsByWindow_) {
        SDL_Rect bars[4];
        shared_.Black(bars, Bars(p, width, height, bars));
    }
    shared_.Send(sent_.data(), int(sent_.size()), p.x, p.y);
    return true;
}

bool SurfacePresenter::DrawSurface(SDL_Window* window, const Picture16& in, bool full) {
    SDL_Surface* out = SDL_GetWindowSurface(window);
    if (!XrgbSurface(out)) return false;
    Placement p = FitPicture(in.width, in.height, out->w, out->h);
    if (!p.whole || p.width <= 0) return false;
    if (NewOutput(out, out->w, out->h)) full = true;
    if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return false;
    if (full && !barsByWindow_) SDL_FillRect(out, nullptr, 0);
    auto* pixels = static_cast<std::uint8_t*>(out->pixels) + long(p.y) * out->pitch + long(p.x) * 4;
    Paint(in, Drawing{pixels, out->pitch, p.width / in.width}, full, p.x, p.y);
    if (full && !barsByWindow_) sent_.assign(1, SDL_Rect{0, 0, out->w, out->h});
    if (SDL_MUSTLOCK(out)) {
        SDL_UnlockSurface(out);
        drawn_ = Drawing{};  // its pixels may move
    }
    if (!sent_.empty()) SDL_UpdateWindowSurfaceRects(window, sent_.data(), int(sent_.size()));
    return true;
}

bool SurfacePresenter::Draw(SDL_Window* window, const Picture16& in, bool full) {
    drawn_ = Drawing{};
    if (in.width <= 0 || in.height <= 0) return false;
    bool ok = shared_.Usable(window) ? DrawShared(window, in, full) : DrawSurface(window, in, full);
    full_ = !ok;  // whoever draws this frame instead, the next starts whole
    return ok;
}

bool SurfacePresenter::Show(SDL_Window* window, const FrameView& frame, const RECT& part) {
    const int w = int(part.right - part.left), h = int(part.bottom - part.top);
    if (!picture_.Widens(frame) || w <= 0 || h <= 0) {
        drawn_ = Drawing{};
        full_ = true;
        return false;
    }
    // A new picture is drawn whole, bars too.
    const bool resized = w != width_ || h != height_;
    width_ = w;
    height_ = h;
    compare_ = frame.allChanged || full_ || resized;
    if (compare_) areas_.assign(1, RECT{0, 0, w, h});
    else DrawnPicture::Damage(frame, part, areas_);
    const Picture16 in{static_cast<const std::uint8_t*>(frame.pixels) + part.top * frame.pitch + part.left * 2,
                       frame.pitch, w, h};
    return Draw(window, in, full_ || resized);
}

// What the window showed is read back before anything else: a new size of
// window takes the pixels it was drawn into (SDL frees an invalidated window
// surface only when the next one is asked for).
void SurfacePresenter::Redraw(SDL_Window* window) {
    full_ = true;
    if (!drawn_.pixels) return;  // not drawn this way
    Draw(window, picture_.ReadBack(drawn_, width_, height_), true);
}

void SurfacePresenter::Blank(SDL_Window* window) {
    drawn_ = Drawing{};
    full_ = true;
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
