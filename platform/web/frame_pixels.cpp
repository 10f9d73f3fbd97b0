// The frame's pixels for the canvas.
#include "platform/web/frame_pixels.h"

#include <algorithm>

#include "platform/core/draw/bmp.h"

namespace pf::web {
namespace {

// 5:6:5 pixels widened by repeating their top bits, as ColorField does, in a
// loop the compiler turns into vector code.
void Widen565(const std::uint16_t* in, std::uint32_t* out, int count) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t v = in[i], r = v >> 11, g = (v >> 5) & 63, b = v & 31;
        out[i] =
            0xFF000000u | ((b << 3 | b >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (r << 3 | r >> 2);
    }
}

}  // namespace

void MergeAreas(std::vector<RECT>& areas, std::vector<std::pair<LONG, LONG>>& spans,
                std::vector<std::pair<LONG, LONG>>& band, std::vector<RECT>& out) {
    out.clear();
    band.clear();
    if (areas.empty()) return;
    std::sort(areas.begin(), areas.end(),
              [](const RECT& a, const RECT& b) { return a.top < b.top; });
    LONG bottom = 0;
    for (const RECT& r : areas) bottom = std::max(bottom, r.bottom);
    LONG bandTop = areas.front().top;
    std::size_t first = 0;  // areas before it end above the row
    auto close = [&](LONG y) {
        for (const auto& s : band) out.push_back(RECT{s.first, bandTop, s.second, y});
    };
    for (LONG y = areas.front().top; y <= bottom; ++y) {
        spans.clear();
        while (first < areas.size() && areas[first].bottom <= y && areas[first].top <= y) ++first;
        for (std::size_t i = first; i < areas.size() && areas[i].top <= y; ++i)
            if (areas[i].bottom > y) spans.emplace_back(areas[i].left, areas[i].right);
        std::sort(spans.begin(), spans.end());
        std::size_t kept = 0;
        for (const auto& s : spans) {
            if (kept > 0 && s.first <= spans[kept - 1].second)
                spans[kept - 1].second = std::max(spans[kept - 1].second, s.second);
            else spans[kept++] = s;
        }
        spans.resize(kept);
        if (spans != band) {
            close(y);
            band.swap(spans);
            bandTop = y;
        }
    }
    close(bottom);
}

std::uint32_t FramePixels::Rgba(std::uint32_t pixel) const {
    // The pixel's 8-bit fields, as frames are written to PNG files.
    return 0xFF000000u | ColorField(b_).Widen(pixel) << 16 | ColorField(g_).Widen(pixel) << 8 |
           ColorField(r_).Widen(pixel);
}

void FramePixels::Update(const FrameView& frame, std::vector<std::int32_t>& rects) {
    rects.clear();
    if (!frame.pixels || frame.width <= 0 || frame.height <= 0) return;
    bool whole = frame.allChanged || !frame.changed;
    if (frame.width != width_ || frame.height != height_) {
        width_ = frame.width;
        height_ = frame.height;
        rgba_.assign(std::size_t(width_) * std::size_t(height_), 0xFF000000u);
        whole = true;
    }
    if (frame.bpp != bpp_ || frame.rMask != r_ || frame.gMask != g_ || frame.bMask != b_) {
        bpp_ = frame.bpp;
        r_ = frame.rMask, g_ = frame.gMask, b_ = frame.bMask;
        table_.clear();
        rgb565_ = bpp_ == 16 && r_ == 0xF800 && g_ == 0x07E0 && b_ == 0x001F;
        if (bpp_ == 16 && !rgb565_) {
            table_.resize(65536);
            for (std::uint32_t v = 0; v < 65536; ++v) table_[v] = Rgba(v);
        }
        whole = true;
    }
    areas_.clear();
    if (whole) {
        areas_.push_back(RECT{0, 0, width_, height_});
    } else {
        for (int i = 0; i < frame.changedCount; ++i) {
            RECT r = frame.changed[i];
            r.left = std::max<LONG>(r.left, 0), r.top = std::max<LONG>(r.top, 0);
            r.right = std::min<LONG>(r.right, width_), r.bottom = std::min<LONG>(r.bottom, height_);
            if (r.right > r.left && r.bottom > r.top) areas_.push_back(r);
        }
    }
    MergeAreas(areas_, spans_, band_, merged_);
    for (const RECT& r : merged_) {
        Convert(frame, r);
        rects.insert(rects.end(), {std::int32_t(r.left), std::int32_t(r.top), std::int32_t(r.right),
                                   std::int32_t(r.bottom)});
    }
}

void FramePixels::Convert(const FrameView& frame, const RECT& r) {
    const int bytes = frame.bpp / 8;
    for (LONG y = r.top; y < r.bottom; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(frame.pixels) + y * frame.pitch;
        std::uint32_t* out = &rgba_[std::size_t(y) * std::size_t(width_)];
        if (bytes == 2) {
            const auto* in = reinterpret_cast<const std::uint16_t*>(row);
            if (rgb565_) Widen565(in + r.left, out + r.left, int(r.right - r.left));
            else
                for (LONG x = r.left; x < r.right; ++x) out[x] = table_[in[x]];
            continue;
        }
        for (LONG x = r.left; x < r.right; ++x) {
            std::uint32_t v = 0;
            for (int k = 0; k < bytes; ++k) v |= std::uint32_t(row[x * bytes + k]) << (8 * k);
            out[x] = Rgba(v);
        }
    }
}

}  // namespace pf::web
