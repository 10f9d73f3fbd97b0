// Widening, scaling and sending only the changed parts of frames.
#include "platform/sdl/surface_present.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "platform/sdl/fit.h"

namespace pf::sdl {
namespace {

// 0x00RRGGBB in 32 bits, the layout the widening table gives.
bool XrgbSurface(const SDL_Surface* s) {
    return s && s->format->BytesPerPixel == 4 && s->format->Rmask == 0xFF0000 &&
           s->format->Gmask == 0xFF00 && s->format->Bmask == 0xFF;
}

constexpr int BandHeight = 8, GapGroups = 2;
constexpr LONG SmallArea = 64 * 64;

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT Cut(const RECT& a, const RECT& b) {
    RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
           a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
    return r;
}

// Marks in groups the 8-pixel groups of a row that differ (the last group may
// be short).
void MarkChanged(const std::uint16_t* now, const std::uint16_t* before, int count, std::uint8_t* groups) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(now + i));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(before + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(a, b)) != 0xFFFF) groups[i / 8] = 1;
    }
    if (i < count && std::memcmp(now + i, before + i, std::size_t(count - i) * 2) != 0) groups[i / 8] = 1;
}

}  // namespace

// Of an area that may have changed (frame coordinates), the parts that did,
// copied into the copy and added to out (part coordinates). A small area is
// taken whole. A large one (a lock of the whole frame makes the whole frame
// such an area) is compared with the copy row by row, and in the rows that
// differ by groups of 8 pixels; in each band of rows the runs of changed
// groups (short gaps bridged) become rectangles, joined with the band above
// when they line up.
void SurfacePresenter::Take(const FrameView& frame, const RECT& part, const RECT& a,
                            std::vector<RECT>& out) {
    auto source = [&](LONG x, LONG y) {
        return reinterpret_cast<const std::uint16_t*>(static_cast<const std::uint8_t*>(frame.pixels) +
                                                      y * frame.pitch + x * 2);
    };
    auto kept = [&](LONG x, LONG y) {
        return &copy_[std::size_t(y - part.top) * std::size_t(width_) + std::size_t(x - part.left)];
    };
    auto copy = [&](const RECT& r) {
        for (LONG y = r.top; y < r.bottom; ++y)
            std::memcpy(kept(r.left, y), source(r.left, y), std::size_t(r.right - r.left) * 2);
    };
    auto add = [&](RECT r) {
        copy(r);
        r = RECT{r.left - part.left, r.top - part.top, r.right - part.left, r.bottom - part.top};
        for (auto it = out.rbegin(); it != out.rend() && it->bottom >= r.top; ++it)
            if (it->bottom == r.top && it->left == r.left && it->right == r.right) {
                it->bottom = r.bottom;
                return;
            }
        out.push_back(r);
    };
    const int width = int(a.right - a.left);
    if (long(width) * (a.bottom - a.top) <= SmallArea) {
        add(a);
        return;
    }
    const int groupCount = (width + 7) / 8;
    for (LONG top = a.top; top < a.bottom; top += BandHeight) {
        const LONG bottom = std::min<LONG>(top + BandHeight, a.bottom);
        groups_.assign(std::size_t(groupCount), 0);
        bool any = false;
        for (LONG y = top; y < bottom; ++y) {
            if (std::memcmp(kept(a.left, y), source(a.left, y), std::size_t(width) * 2) == 0) continue;
            MarkChanged(source(a.left, y), kept(a.left, y), width, groups_.data());
            any = true;
        }
        if (!any) continue;
        for (int g = 0; g < groupCount;) {
            if (!groups_[std::size_t(g)]) {
                ++g;
                continue;
            }
            int end = g + 1;  // past the run, gaps of up to GapGroups unchanged groups bridged
            for (int next = end; next < groupCount && next <= end + GapGroups; ++next)
                if (groups_[std::size_t(next)]) end = next + 1;
            add(RECT{a.left + 8 * g, top, std::min<LONG>(a.left + 8 * end, a.right), bottom});
            g = end;
        }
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
        widening_.Row(in, n, reinterpret_cast<std::uint32_t*>(first), scale);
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
        if (!barsByWindow_) SDL_FillRect(out, nullptr, 0);
        Widen(out, RECT{0, 0, width_, height_}, scale, p.x, p.y);
        sent_.push_back(barsByWindow_ ? SDL_Rect{p.x, p.y, p.width, p.height} : SDL_Rect{0, 0, out->w, out->h});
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
    if (w != width_ || h != height_) {  // a new picture: drawn whole, bars too
        width_ = w;
        height_ = h;
        copy_.assign(std::size_t(w) * std::size_t(h), 0);
        full_ = true;
    }
    // What changed within the part, in the part's coordinates.
    areas_.clear();
    if (all) {
        Take(frame, part, part, areas_);
    } else {
        for (int i = 0; i < frame.changedCount; ++i) {
            RECT c = Cut(frame.changed[i], part);
            bool again = false;  // the frame before and this one often name the same rectangle
            for (int j = 0; j < i && !again; ++j) again = SameRect(frame.changed[j], frame.changed[i]);
            if (c.right > c.left && c.bottom > c.top && !again) Take(frame, part, c, areas_);
        }
    }
    bool ok = Draw(window, areas_, full_);
    if (!ok) full_ = true;  // whoever draws this frame instead, the next starts whole
    return ok;
}

void SurfacePresenter::Redraw(SDL_Window* window) {
    full_ = true;
    Draw(window, {}, true);
}

}  // namespace pf::sdl
