// Widening, scaling and sending only the changed parts of frames.
#include "platform/sdl/surface_present.h"

#include <cstring>

#include "platform/sdl/fit.h"

namespace pf::sdl {
namespace {

// 0x00RRGGBB in 32 bits, the layout the widening table gives.
bool XrgbSurface(const SDL_Surface* s) {
    return s && s->format->BytesPerPixel == 4 && s->format->Rmask == 0xFF0000 &&
           s->format->Gmask == 0xFF00 && s->format->Bmask == 0xFF;
}

RECT Cut(const RECT& a, const RECT& b) {
    RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
           a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    return r;
}

}  // namespace

void SurfacePresenter::Keep(const FrameView& frame, const RECT& part, const std::vector<RECT>& areas) {
    for (const RECT& a : areas) {
        int n = int(a.right - a.left);
        for (LONG y = a.top; y < a.bottom; ++y)
            std::memcpy(&copy_[std::size_t(y - part.top) * std::size_t(width_) + std::size_t(a.left - part.left)],
                        static_cast<const std::uint8_t*>(frame.pixels) + y * frame.pitch + a.left * 2,
                        std::size_t(n) * 2);
    }
}

// One pass: each source row widened and repeated scale times across into the
// first of its output rows, which is then copied to the other scale - 1.
void SurfacePresenter::Widen(SDL_Surface* out, const RECT& area, int scale, int x0, int y0) const {
    int n = int(area.right - area.left);
    for (LONG y = area.top; y < area.bottom; ++y) {
        const std::uint16_t* in = &copy_[std::size_t(y) * std::size_t(width_) + std::size_t(area.left)];
        auto* first = reinterpret_cast<std::uint8_t*>(out->pixels) +
                      long(y0 + y * scale) * out->pitch + long(x0 + area.left * scale) * 4;
        auto* row = reinterpret_cast<std::uint32_t*>(first);
        if (scale == 1) {
            for (int i = 0; i < n; ++i) row[i] = widening_[in[i]];
        } else {
            for (int i = 0; i < n; ++i) {
                std::uint32_t v = widening_[in[i]];
                for (int k = 0; k < scale; ++k) *row++ = v;
            }
        }
        for (int k = 1; k < scale; ++k)
            std::memcpy(first + long(k) * out->pitch, first, std::size_t(n) * std::size_t(scale) * 4);
    }
}

bool SurfacePresenter::Draw(SDL_Window* window, const std::vector<RECT>& areas, bool full) {
    SDL_Surface* out = SDL_GetWindowSurface(window);
    if (!XrgbSurface(out) || width_ <= 0 || height_ <= 0) return false;
    Placement p = FitPicture(width_, height_, out->w, out->h);
    if (!p.whole || p.width <= 0) return false;
    if (out != surface_ || out->w != surfaceWidth_ || out->h != surfaceHeight_) full = true;
    int scale = p.width / width_;
    if (SDL_MUSTLOCK(out) && SDL_LockSurface(out) != 0) return false;
    sent_.clear();
    if (full) {
        SDL_FillRect(out, nullptr, 0);
        Widen(out, RECT{0, 0, width_, height_}, scale, p.x, p.y);
        sent_.push_back(SDL_Rect{0, 0, out->w, out->h});
    } else {
        for (const RECT& a : areas) {
            Widen(out, a, scale, p.x, p.y);
            sent_.push_back(SDL_Rect{p.x + int(a.left) * scale, p.y + int(a.top) * scale,
                                     int(a.right - a.left) * scale, int(a.bottom - a.top) * scale});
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
    if (frame.bpp != 16 || !frame.pixels || !widening_.Build(frame.rMask, frame.gMask, frame.bMask))
        return false;
    int w = int(part.right - part.left), h = int(part.bottom - part.top);
    if (w <= 0 || h <= 0) return false;
    bool all = frame.allChanged || full_ || w != width_ || h != height_;
    if (w != width_ || h != height_) {
        width_ = w;
        height_ = h;
        copy_.assign(std::size_t(w) * std::size_t(h), 0);
    }
    // The changed rectangles within the part, in the part's coordinates.
    std::vector<RECT> areas;
    if (all) {
        areas.push_back(part);
    } else {
        for (int i = 0; i < frame.changedCount; ++i) {
            RECT c = Cut(frame.changed[i], part);
            if (c.right > c.left && c.bottom > c.top) areas.push_back(c);
        }
    }
    Keep(frame, part, areas);
    for (RECT& a : areas) a = RECT{a.left - part.left, a.top - part.top, a.right - part.left, a.bottom - part.top};
    bool ok = Draw(window, areas, full_);
    if (!ok) full_ = true;  // whoever draws this frame instead, the next starts whole
    return ok;
}

void SurfacePresenter::Redraw(SDL_Window* window) {
    full_ = true;
    Draw(window, {}, true);
}

}  // namespace pf::sdl
