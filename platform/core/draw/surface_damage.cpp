// Damage tracking of surfaces and presentation without a copy: fills of a
// whole surface refill only what was drawn since, and a primary shows the
// back buffer's pixels until one of the two is written.
#include "platform/core/draw/pixel_kernels.h"
#include "platform/core/draw/rect_scan.h"
#include "platform/core/draw/surface_state.h"

namespace pf {

namespace {

using Impl = IDirectDrawSurface::Impl;

// The primary stops showing the surface it shows; with keep it takes a copy
// of those pixels first, so that what it reads does not change.
void Cut(Impl& primary, bool keep) {
    Impl& shown = *primary.shows;
    primary.shows = nullptr;
    shown.shownBy = nullptr;
    primary.Restate();
    shown.Restate();
    if (!keep) return;
    if (!shown.damage.stale.empty()) FillStale(shown);
    const PixelMemory& from = shown.memory;
    if (primary.memory.data && from.data)
        std::memcpy(primary.memory.data.get(), from.data.get(),
                    primary.memory.size < from.size ? primary.memory.size : from.size);
    primary.damage = shown.damage;
}

// Up to 8 16-bit pixels on each row (a sprite's refill), without a call and
// without a loop along the row.
template <int Width>
void FillRows16(BYTE* row, long pitch, LONG height, std::uint16_t value) {
    for (LONG y = 0; y < height; ++y, row += pitch)
#pragma GCC unroll 8
        for (int x = 0; x < Width; ++x) std::memcpy(row + 2 * x, &value, 2);
}
__attribute__((always_inline)) inline void FillNarrow16(const Impl& s, const RECT& r, std::uint16_t value) {
    BYTE* row = s.memory.data.get() + long(r.top) * s.pitch + long(r.left) * 2;
    const LONG h = RectHeight(r);
    switch (RectWidth(r)) {
    case 1: return FillRows16<1>(row, s.pitch, h, value);
    case 2: return FillRows16<2>(row, s.pitch, h, value);
    case 3: return FillRows16<3>(row, s.pitch, h, value);
    case 4: return FillRows16<4>(row, s.pitch, h, value);
    case 5: return FillRows16<5>(row, s.pitch, h, value);
    case 6: return FillRows16<6>(row, s.pitch, h, value);
    case 7: return FillRows16<7>(row, s.pitch, h, value);
    default: return FillRows16<8>(row, s.pitch, h, value);
    }
}

void FillRect(const Impl& s, const RECT& r, DWORD value) {
    if (s.format.bpp == 16 && RectWidth(r) <= 8) return FillNarrow16(s, r, std::uint16_t(value));
    Canvas c = s.Pixels();
    kernels::Fill(c.At(r.left, r.top), c.pitch, RectWidth(r), RectHeight(r),
                  c.format.BytesPerPixel(), value);
}

// Refills smaller than this are made at once: sprites that small are drawn
// keyed, which needs the colour in place.
constexpr LONG StaleArea = 256;
constexpr std::size_t MaxStale = 32;
// Sides of a write up to this many pixels wide share its cache lines.
constexpr LONG NarrowSide = 16;

// The box around the rectangles of a list that is not empty.
RECT BoxOf(const RectList& list) {
    RECT box = list.front();
    for (const RECT& r : list) {
        if (r.left < box.left) box.left = r.left;
        if (r.top < box.top) box.top = r.top;
        if (r.right > box.right) box.right = r.right;
        if (r.bottom > box.bottom) box.bottom = r.bottom;
    }
    return box;
}

}  // namespace

void FillStale(const Impl& s) {
    for (const RECT& r : s.damage.stale) FillRect(s, r, s.damage.color);
    s.damage.stale.clear();
}

void TakeStaleMet(Impl& s, const RECT& area, const KeyedRows& keyed) {
    Damage& d = s.damage;
    // A stale area the write meets leaves the list. The write covers what it
    // meets in the rows where it stores every pixel; in its keyed rows that
    // part is filled first. Of the rest, a narrow side in the write's rows is
    // filled now, while its lines are at hand, and so are the rows above and
    // below a large write; other pieces stay stale when large and there is
    // room (a glyph drawn next may cover them whole), smaller ones are
    // filled. The list's order does not matter: a met area leaves its
    // place to the last, and a piece, which the write does not meet, goes to
    // the end.
    RECT* stale = d.stale.data();
    std::size_t count = d.stale.size();
    const AreaTest meets(area);
    auto piece = [&](LONG left, LONG top, LONG right, LONG bottom) {
        if (right <= left || bottom <= top) return;
        if ((right - left) * (bottom - top) >= StaleArea && count < MaxStale)
            stale[count++] = RECT{left, top, right, bottom};
        else FillRect(s, RECT{left, top, right, bottom}, d.color);
    };
    auto fill = [&](LONG left, LONG top, LONG right, LONG bottom) {
        if (right > left && bottom > top) FillRect(s, RECT{left, top, right, bottom}, d.color);
    };
    const bool small = RectWidth(area) * RectHeight(area) < StaleArea;
    auto side = [&](LONG left, LONG top, LONG right, LONG bottom) {
        if (right - left > NarrowSide) return piece(left, top, right, bottom);
        if (right > left && bottom > top) FillRect(s, RECT{left, top, right, bottom}, d.color);
    };
    for (std::size_t i = 0; i < count;) {
        if (!meets(stale[i])) {
            ++i;
            continue;
        }
        const RECT r = stale[i];
        stale[i] = stale[--count];
        if (!keyed.count && r.left >= area.left && r.top >= area.top && r.right <= area.right &&
            r.bottom <= area.bottom)
            continue;  // covered whole (a sprite drawn again where it was)
        const RECT cut = IntersectRects(r, area);
        for (int k = 0; k < keyed.count; ++k) {
            const LONG top = keyed.top[k] > cut.top ? keyed.top[k] : cut.top;
            const LONG bottom = keyed.bottom[k] < cut.bottom ? keyed.bottom[k] : cut.bottom;
            if (top < bottom) FillRect(s, RECT{cut.left, top, cut.right, bottom}, d.color);
        }
        if (small) {
            piece(r.left, r.top, r.right, cut.top);
            piece(r.left, cut.bottom, r.right, r.bottom);
        } else {
            fill(r.left, r.top, r.right, cut.top);
            fill(r.left, cut.bottom, r.right, r.bottom);
        }
        side(r.left, cut.top, cut.left, cut.bottom);
        side(cut.right, cut.top, r.right, cut.bottom);
    }
    d.stale.Shorten(count);
    // The box only filters: what is left lies inside it still.
    if (count == 0) d.staleBox = RECT{};
}

void TakeStaleArea(Impl& s, LONG left, LONG top, LONG right, LONG bottom, bool writesEvery) {
    KeyedRows keyed;
    if (!writesEvery) keyed.Append(top, bottom);
    TakeStaleMet(s, RECT{left, top, right, bottom}, keyed);
}

void Damage::MergeAll() {
    if (rects.empty()) return;
    const RECT box = BoxOf(rects);
    rects.clear();
    rects.Append(box.left, box.top, box.right, box.bottom);
}

void SetLazySurfaces(bool lazy) { Display().lazy = lazy; }

void Unshare(Impl& s, bool keep) {
    if (s.shows) Cut(s, keep);
    if (s.shownBy) Cut(*s.shownBy, true);
}

void FillWhole(Impl& s, DWORD value) {
    DWORD v = FillValue(value, s.format.BytesPerPixel());
    if (Impl* primary = s.shownBy) {
        // The primary keeps the frame and gives its own memory, with what
        // is known of it, in exchange.
        primary->shows = nullptr;
        s.shownBy = nullptr;
        primary->Restate();
        s.Restate();
        std::swap(primary->memory, s.memory);
        std::swap(primary->damage, s.damage);
    } else if (s.shows) {
        Cut(s, false);
    }
    if (Display().lazy && s.damage.uniform && s.damage.color == v) {
        RectList stale = std::move(s.damage.stale);
        const bool narrow16 = s.format.bpp == 16;  // sprites' refills inline
        for (const RECT& r : s.damage.rects) {
            if (RectWidth(r) * RectHeight(r) >= StaleArea && stale.size() < MaxStale)
                stale.Append(r.left, r.top, r.right, r.bottom);
            else if (narrow16 && RectWidth(r) <= 8) FillNarrow16(s, r, std::uint16_t(v));
            else FillRect(s, r, v);
        }
        s.damage.Lay(v);
        s.damage.stale = std::move(stale);
        s.damage.staleBox = s.damage.stale.empty() ? RECT{} : BoxOf(s.damage.stale);
    } else {
        FillRect(s, s.Whole(), v);
        s.damage.Lay(v);
    }
}

void FillPart(Impl& s, const RECT& area, DWORD value) {
    const DWORD v = FillValue(value, s.format.BytesPerPixel());
    Damage& d = s.damage;
    if (Display().lazy && d.uniform && d.color == v && !s.shows && !s.shownBy) {
        // Stale areas hold the colour already; what was drawn is filled, and
        // stays listed (it may hold other colours elsewhere).
        const AreaTest meets(area);
        for (const RECT& r : d.rects)
            if (meets(r)) FillRect(s, IntersectRects(r, area), v);
        return;
    }
    Touch(s, area);
    TakeStale(s, area, true);
    FillRect(s, area, v);
}

bool KnownColour(const Impl& s, const RECT& area, DWORD& value) {
    const Impl& c = s.Content();
    if (!Display().lazy || !c.damage.uniform) return false;
    const AreaTest meets(area);
    for (const RECT& r : c.damage.rects)
        if (meets(r)) return false;
    value = c.damage.color;
    return true;
}

namespace {

// Adds the rows of r within the area to the sorted runs.
void AddRun(KeyedRows& rows, const RECT& r, const RECT& area) {
    LONG top = r.top > area.top ? r.top : area.top;
    LONG bottom = r.bottom < area.bottom ? r.bottom : area.bottom;
    // Merged into the sorted runs: [i, j) are those it meets or touches.
    int i = 0;
    while (i < rows.count && rows.bottom[i] < top) ++i;
    int j = i;
    while (j < rows.count && rows.top[j] <= bottom) {
        if (rows.top[j] < top) top = rows.top[j];
        if (rows.bottom[j] > bottom) bottom = rows.bottom[j];
        ++j;
    }
    if (i == j && rows.count == KeyedRows::Max) {
        // No room: one run from the first to the last.
        if (rows.top[0] < top) top = rows.top[0];
        if (rows.bottom[rows.count - 1] > bottom) bottom = rows.bottom[rows.count - 1];
        i = 0;
        j = rows.count;
    }
    KeyedRows merged;
    for (int k = 0; k < i; ++k) merged.Append(rows.top[k], rows.bottom[k]);
    merged.Append(top, bottom);
    for (int k = j; k < rows.count; ++k) merged.Append(rows.top[k], rows.bottom[k]);
    rows = merged;
}

}  // namespace

bool RowsToKey(const Impl& s, const RECT& area, DWORD key, KeyedRows& rows) {
    rows.count = 0;
    if (!Display().lazy || s.shows || !s.damage.uniform ||
        s.damage.color != FillValue(key, s.format.BytesPerPixel()))
        return false;
    const RECT* r = s.damage.rects.begin();
    if (s.damage.rects.empty()) return true;
    // After a merge the first is the box around most of what was drawn: when
    // it spans the area's rows, every row is keyed, without a scan.
    if (r->top <= area.top && r->bottom >= area.bottom && r->left < area.right && area.left < r->right) {
        rows.Append(area.top, area.bottom);
        return true;
    }
    std::uint16_t meeting[Damage::MaxRects];
    const std::size_t found = kernels::Table().meeting(r, s.damage.rects.size(), area, meeting);
    for (std::size_t i = 0; i < found; ++i) AddRun(rows, r[meeting[i]], area);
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
    primary.Restate();
    source.Restate();
    return true;
}

}  // namespace pf
