// Comparing frames with the pixels they were drawn into and widening what differs.
#include "platform/sdl/presenter_drawn_picture.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>

#include "platform/core/draw/rects.h"

namespace pf::sdl {
namespace {

constexpr int GapGroups = 2;

long AreaOf(const RECT& r) { return long(r.right - r.left) * long(r.bottom - r.top); }

// Whether count words differ.
bool Differs(const std::uint32_t* a, const std::uint32_t* b, int count) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(x, y)) != 0xFFFF) return true;
    }
    for (; i < count; ++i)
        if (a[i] != b[i]) return true;
    return false;
}

}  // namespace

void AddChanged(const RECT& r, std::vector<RECT>& changed) {
    for (auto it = changed.rbegin(); it != changed.rend() && it->bottom >= r.top; ++it)
        if (it->bottom == r.top && it->left == r.left && it->right == r.right) {
            it->bottom = r.bottom;
            return;
        }
    changed.push_back(r);
}

void AddChangedRuns(const std::vector<std::uint8_t>& groups, LONG left, LONG right, LONG top, LONG bottom,
                    std::vector<RECT>& changed) {
    const int count = int(groups.size());
    for (int g = 0; g < count;) {
        if (!groups[std::size_t(g)]) {
            ++g;
            continue;
        }
        int end = g + 1;  // past the run, gaps of up to GapGroups unchanged groups bridged
        for (int next = end; next < count && next <= end + GapGroups; ++next)
            if (groups[std::size_t(next)]) end = next + 1;
        AddChanged(RECT{left + 8 * g, top, std::min<LONG>(left + 8 * end, right), bottom}, changed);
        g = end;
    }
}

void PrefetchRows(const std::uint8_t* first, long pitch, long bytes, long rows, long& budget) {
    for (long y = 0; y < rows && budget > 0; ++y) {
        const std::uint8_t* row = first + y * pitch;
        const std::uint8_t* end = row + bytes - 1;
        for (const std::uint8_t* p = row; p <= end && budget > 0; p += 64, --budget)
            __builtin_prefetch(p);
        __builtin_prefetch(end);
    }
}

bool DrawnPicture::Widens(const FrameView& frame) {
    return frame.bpp == 16 && frame.pixels && widening_.Build(frame.rMask, frame.gMask, frame.bMask);
}

void DrawnPicture::Damage(const FrameView& frame, const RECT& part, std::vector<RECT>& areas) {
    areas.clear();
    for (int i = 0; i < frame.changedCount; ++i) {
        RECT c = IntersectRects(frame.changed[i], part);
        if (c.right <= c.left || c.bottom <= c.top) continue;
        c = RECT{c.left - part.left, c.top - part.top, c.right - part.left, c.bottom - part.top};
        bool joined = false;
        for (RECT& m : areas) {
            const RECT both{std::min(m.left, c.left), std::min(m.top, c.top), std::max(m.right, c.right),
                            std::max(m.bottom, c.bottom)};
            if (AreaOf(both) <= AreaOf(m) + AreaOf(c)) {
                m = both;
                joined = true;
                break;
            }
        }
        if (!joined) areas.push_back(c);
    }
}

bool DrawnPicture::UpdateRow(const Picture16& in, const Drawing& out, const RECT& area, LONG y, int& first,
                             int& last, std::uint8_t* marks) {
    const int n = int(area.right - area.left), s = out.scale, span = n * s, group = 8 * s;
    const auto* source = reinterpret_cast<const std::uint16_t*>(in.pixels + y * in.pitch) + area.left;
    std::uint8_t* target = out.pixels + long(y) * s * out.pitch + long(area.left) * s * 4;
    const auto* shown = reinterpret_cast<const std::uint32_t*>(target);
    widening_.Row(source, n, row_.data(), s);
    first = last = -1;
    for (int g = 0, at = 0; at < span; ++g, at += group) {
        if (!Differs(row_.data() + at, shown + at, std::min(group, span - at))) continue;
        if (first < 0) first = g;
        last = g;
        if (marks) marks[g] = 1;
    }
    if (first < 0) return false;
    const int from = first * group, to = std::min((last + 1) * group, span);
    for (int k = 0; k < s; ++k)
        std::memcpy(target + long(k) * out.pitch + long(from) * 4, row_.data() + from, std::size_t(to - from) * 4);
    return true;
}

void DrawnPicture::CompareArea(const Picture16& in, const Drawing& out, const RECT& a,
                               std::vector<RECT>& changed) {
    const int width = int(a.right - a.left);
    row_.resize(std::size_t(width) * std::size_t(out.scale));
    int first, last;
    const int groupCount = (width + 7) / 8;
    for (LONG top = a.top; top < a.bottom; top += BandHeight) {
        const LONG bottom = std::min<LONG>(top + BandHeight, a.bottom);
        groups_.assign(std::size_t(groupCount), 0);
        bool any = false;
        for (LONG y = top; y < bottom; ++y)
            if (UpdateRow(in, out, a, y, first, last, groups_.data())) any = true;
        if (any) AddChangedRuns(groups_, a.left, a.right, top, bottom, changed);
    }
}

void DrawnPicture::Update(const Picture16& in, const Drawing& out, const std::vector<RECT>& areas,
                          bool compare, std::vector<RECT>& changed) {
    changed.clear();
    const int s = out.scale;
    long budget = PrefetchBudget;
    for (const RECT& a : areas) {
        const long w = a.right - a.left, h = a.bottom - a.top;
        PrefetchRows(out.pixels + long(a.top) * s * out.pitch + long(a.left) * s * 4, out.pitch, w * s * 4,
                     h * s, budget);
        PrefetchRows(in.pixels + a.top * in.pitch + a.left * 2, in.pitch, w * 2, h, budget);
    }
    for (const RECT& a : areas) {
        if (compare) {
            CompareArea(in, out, a, changed);
        } else {
            WidenRows(in, out, a);
            changed.push_back(a);
        }
    }
}

void DrawnPicture::Whole(const Picture16& in, const Drawing& out) const {
    WidenRows(in, out, RECT{0, 0, in.width, in.height});
}

void DrawnPicture::WidenRows(const Picture16& in, const Drawing& out, const RECT& a) const {
    widening_.Convert(in.pixels + a.top * in.pitch + a.left * 2, in.pitch, int(a.right - a.left),
                      int(a.bottom - a.top), out.pixels + long(a.top) * out.scale * out.pitch + long(a.left) * out.scale * 4,
                      out.pitch, out.scale);
}

Picture16 DrawnPicture::ReadBack(const Drawing& from, int width, int height) {
    readBack_.resize(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto* shown = reinterpret_cast<const std::uint32_t*>(from.pixels + long(y) * from.scale * from.pitch);
        std::uint16_t* to = &readBack_[std::size_t(y) * std::size_t(width)];
        for (int x = 0; x < width; ++x) to[x] = widening_.Narrowed(shown[long(x) * from.scale]);
    }
    return Picture16{reinterpret_cast<const std::uint8_t*>(readBack_.data()), long(width) * 2, width, height};
}

}  // namespace pf::sdl
