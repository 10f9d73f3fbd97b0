// Keeping the shown frame and finding what changed.
#include "platform/sdl/presenter_shown_frame.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "platform/core/draw/rects.h"
#include "platform/sdl/presenter_drawn_picture.h"

namespace pf::sdl {
namespace {

constexpr LONG SmallArea = 64 * 64;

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

// The first and last 8-pixel groups of a row that differ; false when none does.
bool ChangedGroups(const std::uint16_t* now, const std::uint16_t* before, int count, int& first, int& last) {
    first = last = -1;
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(now + i));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(before + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(a, b)) != 0xFFFF) {
            if (first < 0) first = i / 8;
            last = i / 8;
        }
    }
    if (i < count && std::memcmp(now + i, before + i, std::size_t(count - i) * 2) != 0) {
        if (first < 0) first = i / 8;
        last = i / 8;
    }
    return first >= 0;
}

}  // namespace

bool ShownFrame::Take(const FrameView& frame, const RECT& part, std::vector<RECT>& changed) {
    changed.clear();
    if (frame.bpp != 16 || !frame.pixels || !widening_.Build(frame.rMask, frame.gMask, frame.bMask))
        return false;
    int w = int(part.right - part.left), h = int(part.bottom - part.top);
    if (w <= 0 || h <= 0) return false;
    resized_ = w != width_ || h != height_;
    if (resized_) {
        width_ = w;
        height_ = h;
        copy_.assign(std::size_t(w) * std::size_t(h), 0);
    }
    if (frame.allChanged || all_ || resized_) {
        TakeArea(frame, part, part, changed);
    } else {
        long budget = PrefetchBudget;
        for (int i = 0; i < frame.changedCount && budget > 0; ++i) {
            const RECT c = IntersectRects(frame.changed[i], part);
            if (c.right <= c.left || c.bottom <= c.top) continue;
            const long bytes = (c.right - c.left) * 2, rows = c.bottom - c.top;
            PrefetchRows(static_cast<const std::uint8_t*>(frame.pixels) + c.top * frame.pitch + c.left * 2,
                         frame.pitch, bytes, rows, budget);
            PrefetchRows(reinterpret_cast<const std::uint8_t*>(Kept(c.left - part.left, c.top - part.top)),
                         long(w) * 2, bytes, rows, budget);
        }
        for (int i = 0; i < frame.changedCount; ++i) {
            RECT c = IntersectRects(frame.changed[i], part);
            bool again = false;  // the frame before and this one often name the same rectangle
            for (int j = 0; j < i && !again; ++j) again = SameRect(frame.changed[j], frame.changed[i]);
            if (c.right > c.left && c.bottom > c.top && !again) TakeArea(frame, part, c, changed);
        }
    }
    all_ = false;
    return true;
}

// Of an area that may have changed (frame coordinates), the parts that did,
// copied into the copy and added to out (part coordinates). A small area (a
// sprite drawn again where it was, or where a moved one was) is cut to the
// rows and 8-pixel columns that differ, and left out when none does. A large one (a lock of the whole frame makes the whole frame
// such an area) is compared with the copy row by row, and in the rows that
// differ by groups of 8 pixels; in each band of rows the runs of changed
// groups (short gaps bridged) become rectangles, joined with the band above
// when they line up.
void ShownFrame::TakeArea(const FrameView& frame, const RECT& part, const RECT& a,
                          std::vector<RECT>& out) {
    auto source = [&](LONG x, LONG y) {
        return reinterpret_cast<const std::uint16_t*>(static_cast<const std::uint8_t*>(frame.pixels) +
                                                      y * frame.pitch + x * 2);
    };
    auto kept = [&](LONG x, LONG y) { return Kept(x - part.left, y - part.top); };
    auto copy = [&](const RECT& r) {
        for (LONG y = r.top; y < r.bottom; ++y)
            std::memcpy(kept(r.left, y), source(r.left, y), std::size_t(r.right - r.left) * 2);
    };
    auto add = [&](const RECT& r) {
        copy(r);
        AddChanged(RECT{r.left - part.left, r.top - part.top, r.right - part.left, r.bottom - part.top}, out);
    };
    const int width = int(a.right - a.left);
    if (long(width) * (a.bottom - a.top) <= SmallArea) {
        LONG top = -1, bottom = -1;
        int lo = width, hi = -1;
        for (LONG y = a.top; y < a.bottom; ++y) {
            int first, last;
            if (!ChangedGroups(source(a.left, y), kept(a.left, y), width, first, last)) continue;
            if (top < 0) top = y;
            bottom = y + 1;
            lo = std::min(lo, first);
            hi = std::max(hi, last);
        }
        if (top >= 0) add(RECT{a.left + 8 * lo, top, std::min<LONG>(a.left + 8 * (hi + 1), a.right), bottom});
        return;
    }
    // The rows that differ are copied whole: what did not change is the same.
    const int groupCount = (width + 7) / 8;
    for (LONG top = a.top; top < a.bottom; top += BandHeight) {
        const LONG bottom = std::min<LONG>(top + BandHeight, a.bottom);
        groups_.assign(std::size_t(groupCount), 0);
        bool any = false;
        for (LONG y = top; y < bottom; ++y) {
            if (std::memcmp(kept(a.left, y), source(a.left, y), std::size_t(width) * 2) == 0) continue;
            MarkChanged(source(a.left, y), kept(a.left, y), width, groups_.data());
            copy(RECT{a.left, y, a.right, y + 1});
            any = true;
        }
        if (any)
            AddChangedRuns(groups_, a.left - part.left, a.right - part.left, top - part.top, bottom - part.top, out);
    }
}

void ShownFrame::Widen(const RECT& area, int scale, std::uint8_t* pixels, long pitch, int x0,
                       int y0) const {
    widening_.Convert(reinterpret_cast<const std::uint8_t*>(Kept(area.left, area.top)), long(width_) * 2,
                      int(area.right - area.left), int(area.bottom - area.top),
                      pixels + long(y0) * pitch + long(x0) * 4, pitch, scale);
}

}  // namespace pf::sdl
