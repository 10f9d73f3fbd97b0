// Blt and BltFast: rectangle rules, colour fill, keyed and stretched copies,
// clipping to a window's clipper.
#include <vector>

#include "platform/core/draw/pixel_kernels.h"
#include "platform/core/draw/surface_state.h"

namespace pf {

namespace {

// Sprites up to this size on each side take the direct road.
constexpr int SmallSide = 7;

// A rectangle's fields read one at a time: callers have just stored them one
// by one, and a load spanning several of them waits for those stores to drain
// (relaxed atomic loads are never merged).
struct RectFields {
    LONG left, top, right, bottom;
};
inline RectFields ReadFields(const RECT& r) {
    return {__atomic_load_n(&r.left, __ATOMIC_RELAXED), __atomic_load_n(&r.top, __ATOMIC_RELAXED),
            __atomic_load_n(&r.right, __ATOMIC_RELAXED), __atomic_load_n(&r.bottom, __ATOMIC_RELAXED)};
}

// Common checks of a surface taking part in a blit.
HRESULT CheckUsable(const IDirectDrawSurface::Impl* s) {
    if (!s) return DDERR_INVALIDOBJECT;
    if (s->lost) return DDERR_SURFACELOST;
    if (s->Busy()) return DDERR_SURFACEBUSY;
    return DD_OK;
}

// The source pixels of a copy. When source and destination are the same
// surface and the areas overlap, the source area is copied aside first.
struct Source {
    Canvas canvas;
    RECT rect{};
    PixelMemory aside;

    Source(const IDirectDrawSurface::Impl& src, const RECT& srcRect,
           const IDirectDrawSurface::Impl& dst, const RECT& dstRect) {
        canvas = src.View();
        rect = srcRect;
        RECT overlap = IntersectRects(srcRect, dstRect);
        if (&src != &dst || RectEmpty(overlap)) return;
        int bytes = src.format.BytesPerPixel();
        long pitch = PixelMemory::PitchFor(RectWidth(srcRect), bytes);
        if (!aside.Allocate(pitch, RectHeight(srcRect))) return;  // bounded by the surface size
        kernels::Copy(aside.data.get(), pitch, canvas.At(srcRect.left, srcRect.top), canvas.pitch,
                      RectWidth(srcRect), RectHeight(srcRect), bytes);
        canvas = Canvas{aside.data.get(), RectWidth(srcRect), RectHeight(srcRect), pitch, src.format};
        rect = RECT{0, 0, RectWidth(srcRect), RectHeight(srcRect)};
    }
};

// Sprites' rows of 16-bit pixels go straight to the row kernels.
inline bool SpriteRows16(int bytes, int width) { return bytes == 2 && width >= 16 && width <= 256; }
inline void CopySpriteRows16(BYTE* dst, long dstPitch, const BYTE* src, long srcPitch, int width, int height,
                      bool keyed, DWORD key) {
    if (keyed)
        kernels::Table().keyedRect16(dst, dstPitch, src, srcPitch, width, height,
                                     std::uint16_t(key));
    else
        kernels::Table().copyShortRows(dst, dstPitch, src, srcPitch, std::size_t(width) * 2,
                                       height);
}

void CopyArea(const Canvas& dst, int x, int y, const Canvas& src, int sx, int sy, int width,
              int height, bool keyed, DWORD key) {
    int bytes = dst.format.BytesPerPixel();
    if (SpriteRows16(bytes, width) && height > 0)
        return CopySpriteRows16(dst.At(x, y), dst.pitch, src.At(sx, sy), src.pitch, width, height, keyed, key);
    if (keyed)
        kernels::CopyKeyed(dst.At(x, y), dst.pitch, src.At(sx, sy), src.pitch, width, height, bytes, key);
    else
        kernels::Copy(dst.At(x, y), dst.pitch, src.At(sx, sy), src.pitch, width, height, bytes);
}

// The runs of an area's rows, in order, each with whether it is in one of the
// keyed runs.
template <typename Part>
__attribute__((always_inline)) inline void ForBands(const RECT& area, const KeyedRows& rows, Part part) {
    LONG y = area.top;
    for (int i = 0; i < rows.count; ++i) {
        if (y < rows.top[i]) part(y, rows.top[i], false);
        if (rows.top[i] < rows.bottom[i]) part(rows.top[i], rows.bottom[i], true);
        y = rows.bottom[i];
    }
    if (y < area.bottom) part(y, area.bottom, false);
}

// A keyed copy onto an area of the key colour: keyed only in the rows that
// meet something drawn on it, plain elsewhere (where the key stands the
// destination keeps its colour, which is the key's).
void CopyBanded(IDirectDrawSurface::Impl& d, const RECT& dr, const Canvas& from, const RECT& sr,
                const KeyedRows& rows, DWORD key) {
    if (MeetsStale(d, dr.left, dr.top, dr.right, dr.bottom)) TakeStaleMet(d, dr, rows);
    const Canvas to = d.Pixels();
    const int width = RectWidth(dr);
    if (SpriteRows16(to.format.BytesPerPixel(), width)) {  // each run straight to its kernel
        BYTE* dst = to.At(dr.left, dr.top);
        const BYTE* src = from.At(sr.left, sr.top);
        ForBands(dr, rows, [&](LONG top, LONG bottom, bool inKeyed) {
            const long skip = top - dr.top;
            CopySpriteRows16(dst + skip * to.pitch, to.pitch, src + skip * from.pitch, from.pitch, width,
                             bottom - top, inKeyed, key);
        });
        return;
    }
    ForBands(dr, rows, [&](LONG top, LONG bottom, bool inKeyed) {
        CopyArea(to, dr.left, top, from, sr.left, sr.top + (top - dr.top), width, bottom - top, inKeyed, key);
    });
}

// Nearest-neighbour: destination column i of the full destination rectangle
// takes source column srcLeft + i * srcWidth / dstWidth.
std::vector<int> StepTable(LONG dstStart, LONG visibleStart, LONG visibleEnd, LONG srcStart,
                           LONG srcSize, LONG dstSize) {
    std::vector<int> table;
    table.reserve(std::size_t(visibleEnd - visibleStart));
    for (LONG v = visibleStart; v < visibleEnd; ++v) {
        long long i = v - dstStart;
        table.push_back(int(srcStart + i * srcSize / dstSize));
    }
    return table;
}

// Where a Blt may draw: the destination rectangle cut by the clipper, or the
// rectangle itself, which must then lie inside the surface.
HRESULT VisibleArea(IDirectDrawSurface::Impl& dst, const RECT& rect, RECT& visible) {
    RECT bounds{0, 0, dst.width, dst.height};
    if (!dst.clipper) {
        if (!RectInside(rect, dst.width, dst.height)) return DDERR_INVALIDRECT;
        visible = rect;
        return DD_OK;
    }
    RECT window;
    HRESULT hr = ClipperScreenRect(dst.clipper, window);
    if (FAILED(hr)) return hr;
    visible = IntersectRects(IntersectRects(rect, bounds), window);
    return DD_OK;
}

HRESULT FillArea(IDirectDrawSurface::Impl& dst, const RECT& rect, const DDBLTFX* fx) {
    if (!fx) return DDERR_INVALIDPARAMS;
    RECT visible;
    HRESULT hr = VisibleArea(dst, rect, visible);
    if (FAILED(hr) || RectEmpty(visible)) return hr;
    if (SameRect(visible, dst.Whole())) FillWhole(dst, fx->dwFillColor);
    else FillPart(dst, visible, fx->dwFillColor);
    if (dst.Primary()) PresentPrimary(dst);
    return DD_OK;
}

}  // namespace

namespace {

// The keyed copy of a sprite Width pixels wide, rows unrolled: pixels are
// stored only where the source is not the key, so the destination is never
// read, and a sprite's fixed pattern keeps the branches predictable.
template <int Width>
void KeyedSprite16(std::uint8_t* dst, long dstPitch, const std::uint8_t* src, long srcPitch,
                   int height, std::uint16_t key) {
    for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
        auto* d = reinterpret_cast<std::uint16_t*>(dst);
        auto* s = reinterpret_cast<const std::uint16_t*>(src);
#pragma GCC unroll 8
        for (int i = 0; i < Width; ++i)
            if (s[i] != key) d[i] = s[i];
    }
}

// The sprite's width picks the unrolled form (1 to SmallSide).
__attribute__((always_inline)) inline void KeyedSprite(int width, std::uint8_t* dst, long dstPitch,
                                                       const std::uint8_t* src, long srcPitch,
                                                       int height, std::uint16_t key) {
    switch (width) {
        case 1: return KeyedSprite16<1>(dst, dstPitch, src, srcPitch, height, key);
        case 2: return KeyedSprite16<2>(dst, dstPitch, src, srcPitch, height, key);
        case 3: return KeyedSprite16<3>(dst, dstPitch, src, srcPitch, height, key);
        case 4: return KeyedSprite16<4>(dst, dstPitch, src, srcPitch, height, key);
        case 5: return KeyedSprite16<5>(dst, dstPitch, src, srcPitch, height, key);
        case 6: return KeyedSprite16<6>(dst, dstPitch, src, srcPitch, height, key);
        default: return KeyedSprite16<7>(dst, dstPitch, src, srcPitch, height, key);
    }
}

// A small keyed sprite straight into the pixels (the destination's damage
// taken care of by the caller): the areas it meets that are still stale are
// filled first, as is the source when stale.
__attribute__((always_inline)) inline void KeyedSpriteOnto(IDirectDrawSurface::Impl& d, LONG x, LONG y,
                                                           const IDirectDrawSurface::Impl& s, LONG sl,
                                                           LONG st, int w, int h) {
    TakeStale(d, x, y, x + w, y + h, false);
    const IDirectDrawSurface::Impl& from = s.Content();
    if (!from.damage.stale.empty()) FillStale(from);
    BYTE* to = d.memory.data.get() + long(y) * d.pitch + long(x) * 2;
    const BYTE* source = from.memory.data.get() + long(st) * s.pitch + long(sl) * 2;
    KeyedSprite(w, to, d.pitch, source, s.pitch, h, std::uint16_t(s.srcKey));
}

HRESULT BltFastChecked(IDirectDrawSurface* self, DWORD x, DWORD y, IDirectDrawSurface* src,
                       RECT* srcRect, DWORD flags) __attribute__((noinline));

// The copy of a checked blit of a source rectangle sr to dr (both inside).
__attribute__((noinline)) void CopyOnto(IDirectDrawSurface::Impl& d, const RECT& dr,
                                        const IDirectDrawSurface::Impl& s, const RECT& sr, bool keyed) {
    DWORD colour;
    if (!keyed && &s != &d && KnownColour(s, sr, colour)) return FillPart(d, dr, colour);
    KeyedRows rows;
    const bool banded = keyed && &s != &d && RowsToKey(d, dr, s.srcKey, rows);
    Touch(d, dr);
    if (banded) {
        CopyBanded(d, dr, s.View(), sr, rows, s.srcKey);
    } else if (&s != &d) {
        const Canvas from = s.View();
        TakeStale(d, dr, !keyed);
        CopyArea(d.Pixels(), dr.left, dr.top, from, sr.left, sr.top, RectWidth(sr), RectHeight(sr),
                 keyed, s.srcKey);
    } else {
        Source source(s, sr, d, dr);  // read through View: nothing is stale then
        CopyArea(d.Pixels(), dr.left, dr.top, source.canvas, source.rect.left, source.rect.top,
                 RectWidth(sr), RectHeight(sr), keyed, s.srcKey);
    }
}

// A keyed copy of sr (inside the source) to x, y (inside the destination).
__attribute__((noinline)) HRESULT KeyedCopyOnto(IDirectDrawSurface::Impl& d, DWORD x, DWORD y,
                                                const IDirectDrawSurface::Impl& s, const RECT& sr) {
    const RECT dr{LONG(x), LONG(y), LONG(x) + RectWidth(sr), LONG(y) + RectHeight(sr)};
    CopyOnto(d, dr, s, sr, true);
    return DD_OK;
}

}  // namespace

// Keyed sprites onto a plain 16-bit surface take a road of their own: when
// everything the checked road tests holds, checked here with the surfaces'
// state words, they are copied at once, small ones straight into the pixels;
// anything else takes the checked road.
HRESULT IDirectDrawSurface::BltFast(DWORD x, DWORD y, IDirectDrawSurface* src, RECT* srcRect,
                                    DWORD flags) {
    if (!(flags & DDBLTFAST_SRCCOLORKEY) || !srcRect || !src)
        return BltFastChecked(this, x, y, src, srcRect, flags);
    const LONG sl = __atomic_load_n(&srcRect->left, __ATOMIC_RELAXED);
    const LONG st = __atomic_load_n(&srcRect->top, __ATOMIC_RELAXED);
    const LONG sr = __atomic_load_n(&srcRect->right, __ATOMIC_RELAXED);
    const LONG sb = __atomic_load_n(&srcRect->bottom, __ATOMIC_RELAXED);
    // As unsigned, 0 <= sl < sr <= width in two tests (a negative one is huge).
    const DWORD w = DWORD(sr) - DWORD(sl), h = DWORD(sb) - DWORD(st);
    Impl* d = impl;
    Impl* s = src->impl;
    if (!s) return BltFastChecked(this, x, y, src, srcRect, flags);
    constexpr DWORD DestBlocks = Impl::DetachedBit | Impl::LostBit | Impl::BusyBit |
                                 Impl::ClippedBit | Impl::SharedBit | Impl::PrimaryBit |
                                 Impl::Not16Bit;
    constexpr DWORD SourceBlocks =
        Impl::DetachedBit | Impl::LostBit | Impl::BusyBit | Impl::NoSourceKeyBit;
    if ((d->state & DestBlocks) | (s->state & SourceBlocks) |
            ((d->state ^ s->state) & Impl::FormatCodeBits) ||
        s == d || DWORD(sl) >= DWORD(sr) || DWORD(sr) > DWORD(s->width) || DWORD(st) >= DWORD(sb) ||
        DWORD(sb) > DWORD(s->height) || std::uint64_t(x) + w > std::uint64_t(d->width) ||
        std::uint64_t(y) + h > std::uint64_t(d->height))
        return BltFastChecked(this, x, y, src, srcRect, flags);
    if (w > DWORD(SmallSide) || h > DWORD(SmallSide)) return KeyedCopyOnto(*d, x, y, *s, *srcRect);
    d->damage.AddNonEmpty(LONG(x), LONG(y), LONG(x + w), LONG(y + h));
    KeyedSpriteOnto(*d, LONG(x), LONG(y), *s, sl, st, int(w), int(h));
    return DD_OK;
}

namespace {

HRESULT BltFastChecked(IDirectDrawSurface* self, DWORD x, DWORD y, IDirectDrawSurface* src,
                       RECT* srcRect, DWORD flags) {
    IDirectDrawSurface::Impl* d = SurfaceOf(self);
    if (!d) return DDERR_INVALIDOBJECT;
    if (!src) return DDERR_INVALIDPARAMS;
    IDirectDrawSurface::Impl* s = SurfaceOf(src);
    if (!s) return DDERR_INVALIDOBJECT;
    if (d->clipper) return DDERR_BLTFASTCANTCLIP;
    HRESULT hr = CheckUsable(d);
    if (SUCCEEDED(hr)) hr = CheckUsable(s);
    if (FAILED(hr)) return hr;
    if (!(s->format == d->format)) return DDERR_INVALIDPIXELFORMAT;
    const auto [sl, st, sr_, sb] = srcRect ? ReadFields(*srcRect) : RectFields{0, 0, s->width, s->height};
    if (sl < 0 || st < 0 || sr_ > s->width || sb > s->height || sr_ < sl || sb < st)
        return DDERR_INVALIDRECT;
    long long right = (long long)x + (sr_ - sl), bottom = (long long)y + (sb - st);
    if (right > d->width || bottom > d->height) return DDERR_INVALIDRECT;
    if (sr_ == sl || sb == st) return DD_OK;
    bool keyed = (flags & DDBLTFAST_SRCCOLORKEY) && s->srcKeySet;
    int w = int(sr_ - sl), h = int(sb - st);
    if (keyed && w <= SmallSide && h <= SmallSide && s != d && d->format.bpp == 16 && !d->shows &&
        !d->shownBy) {
        // Small sprites onto the primary: no copy of the rectangle.
        d->damage.Add(LONG(x), LONG(y), LONG(right), LONG(bottom));
        KeyedSpriteOnto(*d, LONG(x), LONG(y), *s, sl, st, w, h);
        if (d->Primary()) PresentPrimary(*d);
        return DD_OK;
    }
    RECT sr{sl, st, sr_, sb};
    RECT dr{LONG(x), LONG(y), LONG(right), LONG(bottom)};
    if (d->Primary() && !keyed && SameRect(dr, d->Whole()) && SameRect(sr, s->Whole()) &&
        ShareWhole(*d, *s)) {
        PresentPrimary(*d);
        return DD_OK;
    }
    CopyOnto(*d, dr, *s, sr, keyed);
    if (d->Primary()) PresentPrimary(*d);
    return DD_OK;
}

}  // namespace

HRESULT IDirectDrawSurface::Blt(RECT* destRect, IDirectDrawSurface* src, RECT* srcRect,
                                DWORD flags, DDBLTFX* fx) {
    IDirectDrawSurface::Impl* d = SurfaceOf(this);
    HRESULT hr = CheckUsable(d);
    if (FAILED(hr)) return hr;
    RECT dr = destRect ? *destRect : RECT{0, 0, d->width, d->height};
    if (RectInverted(dr)) return DDERR_INVALIDRECT;
    if (flags & DDBLT_COLORFILL) return FillArea(*d, dr, fx);
    if (!src) return DDERR_INVALIDPARAMS;
    IDirectDrawSurface::Impl* s = SurfaceOf(src);
    hr = CheckUsable(s);
    if (FAILED(hr)) return hr;
    if (!(s->format == d->format)) return DDERR_INVALIDPIXELFORMAT;
    RECT sr = srcRect ? *srcRect : RECT{0, 0, s->width, s->height};
    if (!RectInside(sr, s->width, s->height)) return DDERR_INVALIDRECT;
    RECT visible;
    hr = VisibleArea(*d, dr, visible);
    if (FAILED(hr)) return hr;
    if (RectEmpty(sr) || RectEmpty(visible)) return DD_OK;
    bool stretched = RectWidth(sr) != RectWidth(dr) || RectHeight(sr) != RectHeight(dr);
    if (stretched && !BltStretchAvailable()) return DDERR_NOSTRETCHHW;
    bool keyed = (flags & DDBLT_KEYSRC) && s->srcKeySet;
    if (!keyed && !stretched && SameRect(visible, d->Whole()) && SameRect(dr, visible) &&
        SameRect(sr, s->Whole()) && ShareWhole(*d, *s)) {
        PresentPrimary(*d);
        return DD_OK;
    }
    Touch(*d, visible);
    Source source(*s, sr, *d, visible);
    Canvas dc = d->View();
    const RECT& from = source.rect;
    if (!stretched) {
        CopyArea(dc, visible.left, visible.top, source.canvas, from.left + (visible.left - dr.left),
                 from.top + (visible.top - dr.top), RectWidth(visible), RectHeight(visible), keyed,
                 s->srcKey);
    } else {
        std::vector<int> xs = StepTable(dr.left, visible.left, visible.right, from.left,
                                        RectWidth(from), RectWidth(dr));
        std::vector<int> ys = StepTable(dr.top, visible.top, visible.bottom, from.top,
                                        RectHeight(from), RectHeight(dr));
        kernels::Stretch(dc.At(visible.left, visible.top), dc.pitch, RectWidth(visible),
                         RectHeight(visible), source.canvas.bits, source.canvas.pitch, xs.data(),
                         ys.data(), dc.format.BytesPerPixel(), keyed, s->srcKey);
    }
    if (d->Primary()) PresentPrimary(*d);
    return DD_OK;
}

}  // namespace pf
