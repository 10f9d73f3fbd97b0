// Damage tracking of surfaces and presentation without a copy: fills of a
// whole surface refill only what was drawn since, and a primary shows the
// back buffer's pixels until one of the two is written.
#include "platform/core/pixel_kernels.h"
#include "platform/core/surface_state.h"

namespace pf {

namespace {

using Impl = IDirectDrawSurface::Impl;

// The primary stops showing the surface it shows; with keep it takes a copy
// of those pixels first, so that what it reads does not change.
void Cut(Impl& primary, bool keep) {
    Impl& shown = *primary.shows;
    primary.shows = nullptr;
    shown.shownBy = nullptr;
    if (!keep) return;
    if (!shown.damage.stale.empty()) FillStale(shown);
    const PixelMemory& from = shown.memory;
    if (primary.memory.data && from.data)
        std::memcpy(primary.memory.data.get(), from.data.get(),
                    primary.memory.size < from.size ? primary.memory.size : from.size);
    primary.damage = shown.damage;
}

void FillRect(const Impl& s, const RECT& r, DWORD value) {
    Canvas c = s.Pixels();
    kernels::Fill(c.At(r.left, r.top), c.pitch, RectWidth(r), RectHeight(r),
                  c.format.BytesPerPixel(), value);
}

// Refills smaller than this are made at once: sprites that small are drawn
// keyed, which needs the colour in place.
constexpr LONG kStaleArea = 256;
constexpr std::size_t kMaxStale = 32;

bool Meet(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

void Bound(const Damage& d) {
    RECT box = d.stale.empty() ? RECT{} : d.stale.front();
    for (const RECT& r : d.stale) {
        if (r.left < box.left) box.left = r.left;
        if (r.top < box.top) box.top = r.top;
        if (r.right > box.right) box.right = r.right;
        if (r.bottom > box.bottom) box.bottom = r.bottom;
    }
    d.staleBox = box;
}

}  // namespace

void FillStale(const Impl& s) {
    for (const RECT& r : s.damage.stale) FillRect(s, r, s.damage.color);
    s.damage.stale.clear();
}

void TakeStale(Impl& s, const RECT& area, bool writesEvery) {
    Damage& d = s.damage;
    if (d.stale.empty() || !Meet(d.staleBox, area)) return;
    std::size_t kept = 0;
    for (const RECT& r : d.stale) {
        if (!Meet(r, area)) {
            d.stale[kept++] = r;
            continue;
        }
        bool covered = r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
        if (!(writesEvery && covered)) FillRect(s, r, d.color);
    }
    d.stale.resize(kept);
    Bound(d);
}

void Damage::MergeAll() {
    if (rects.empty()) return;
    RECT box = rects.front();
    for (const RECT& r : rects) {
        if (r.left < box.left) box.left = r.left;
        if (r.top < box.top) box.top = r.top;
        if (r.right > box.right) box.right = r.right;
        if (r.bottom > box.bottom) box.bottom = r.bottom;
    }
    rects.assign(1, box);
}

void SetLazySurfaces(bool lazy) { Display().lazy = lazy; }

void Unshare(Impl& s, bool keep) {
    if (s.shows) Cut(s, keep);
    if (s.shownBy) Cut(*s.shownBy, true);
}

void TouchAll(Impl& s) {
    if (s.shows || s.shownBy) Unshare(s, true);
    if (!s.damage.stale.empty()) FillStale(s);
    s.damage.Unknown();
}

void FillWhole(Impl& s, DWORD value) {
    DWORD v = FillValue(value, s.format.BytesPerPixel());
    if (Impl* primary = s.shownBy) {
        // The primary keeps the frame and gives its own memory, with what
        // is known of it, in exchange.
        primary->shows = nullptr;
        s.shownBy = nullptr;
        std::swap(primary->memory, s.memory);
        std::swap(primary->damage, s.damage);
    } else if (s.shows) {
        Cut(s, false);
    }
    if (Display().lazy && s.damage.uniform && s.damage.color == v) {
        std::vector<RECT> stale = std::move(s.damage.stale);
        for (const RECT& r : s.damage.rects) {
            if (RectWidth(r) * RectHeight(r) >= kStaleArea && stale.size() < kMaxStale) stale.push_back(r);
            else FillRect(s, r, v);
        }
        s.damage.Lay(v);
        s.damage.stale = std::move(stale);
        Bound(s.damage);
    } else {
        FillRect(s, s.Whole(), v);
        s.damage.Lay(v);
    }
}

bool OntoKeyColour(const Impl& s, const RECT& area, DWORD key) {
    if (!Display().lazy || s.shows || !s.damage.uniform ||
        s.damage.color != FillValue(key, s.format.BytesPerPixel()))
        return false;
    for (const RECT& r : s.damage.rects)
        if (r.left < area.right && area.left < r.right && r.top < area.bottom && area.top < r.bottom)
            return false;
    return true;
}

bool ShareWhole(Impl& primary, Impl& source) {
    if (!Display().lazy || &primary == &source || !primary.Primary() || source.Primary() ||
        source.shows || primary.shownBy)
        return false;
    if (primary.width != source.width || primary.height != source.height ||
        primary.pitch != source.pitch || !(primary.format == source.format) ||
        primary.memory.size != source.memory.size)
        return false;
    if (primary.shows == &source) return true;
    if (primary.shows) Cut(primary, false);
    if (source.shownBy) Cut(*source.shownBy, true);
    primary.shows = &source;
    source.shownBy = &primary;
    return true;
}

}  // namespace pf
