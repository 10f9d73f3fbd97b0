// The software blitters' rules written plainly, one pixel at a time, as the
// reference the kernels are compared with.
#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "el/draw/soft_blit_kernels.h"

namespace plain {

using elDraw::PixelLayout;

// Shift and Max are indexed red, green, blue. Shifting a whole pixel right by one drops each
// field's lowest bit into the top of the field below, and HalfMask clears it there: 0xFFFF >> 1 is
// 0x7FFF, and & 0x7BEF leaves 15, 31, 15.
inline const PixelLayout Rgb565{{11, 5, 0}, {31, 63, 31}, 0x7BEF};
inline const PixelLayout Rgb555{{10, 5, 0}, {31, 31, 31}, 0x3DEF};

inline std::int32_t Field(const PixelLayout& l, std::uint32_t p, int i) {
    return std::int32_t((p >> l.Shift[i]) & l.Max[i]);
}

// Nothing is masked here: a value above its field's Max runs into the field above it, and bits
// past 16 are dropped. Bright with a factor over 1 relies on this: green 63 * 1.5 gives 94, which
// spills into red.
inline std::uint16_t Compose(const PixelLayout& l, std::int32_t r, std::int32_t g, std::int32_t b) {
    return std::uint16_t((std::uint32_t(r) << l.Shift[0]) | (std::uint32_t(g) << l.Shift[1]) |
                         (std::uint32_t(b) << l.Shift[2]));
}

// A 16-bit picture with its own pitch (wider than the picture, to catch pitch mistakes).
struct Picture {
    int width = 0, height = 0, pitch = 0;
    std::vector<std::uint16_t> pixels;
    // Pixels start at 0. The pitch is declared before the vector, so it is set by the time the
    // vector is sized from it: Picture(2, 1) has pitch 5 and holds 8 values.
    Picture(int w, int h) : width(w), height(h), pitch(w + 3), pixels(std::size_t(pitch) * h + 3) {}
    std::uint16_t& At(int x, int y) { return pixels[std::size_t(y) * pitch + x]; }
    std::uint16_t At(int x, int y) const { return pixels[std::size_t(y) * pitch + x]; }
};

// The span only points into the two pictures, so both must outlive it. Its size is that of src,
// and dst must be at least as large.
inline elDraw::PixelSpan SpanOf(const Picture& src, Picture& dst) {
    elDraw::PixelSpan s;
    s.Src = src.pixels.data();
    s.SrcPitch = src.pitch;
    s.Dst = dst.pixels.data();
    s.DstPitch = dst.pitch;
    s.Width = src.width;
    s.Height = src.height;
    return s;
}

// Applies rule(s, d) to every non-black source pixel.
template <class Rule>
Picture Apply(const Picture& src, const Picture& dst, Rule rule) {
    // Starting from a copy of dst keeps the pixels under black source pixels, and the spare
    // columns, as they were.
    Picture out = dst;
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            if (src.At(x, y) != 0) out.At(x, y) = rule(src.At(x, y), dst.At(x, y));
    return out;
}

inline std::int32_t Trunc(double v) { return elDraw::TruncToInt(v); }

inline auto Half(const PixelLayout& l) {
    // Each half is at most 15 (31 for six bits), so the sum cannot carry into the next field. The
    // lost low bits show: white with white gives 30, 62, 30.
    return [&l](std::uint32_t s, std::uint32_t d) {
        return std::uint16_t(((s >> 1) & l.HalfMask) + ((d >> 1) & l.HalfMask));
    };
}
inline auto Alpha(const PixelLayout& l, float ar, float ag, float ab) {
    return [&l, a = std::array<float, 3>{ar, ag, ab}](std::uint32_t s, std::uint32_t d) {
        std::int32_t v[3];
        for (int i = 0; i < 3; ++i) {
            // The rest is rounded to float before the products are taken in double. Taking it in
            // double would change results: for alpha 1e-9 the float rest is exactly 1.
            const float rest = 1.0f - a[i];
            v[i] = Trunc(double(Field(l, s, i)) * double(a[i]) + double(Field(l, d, i)) * double(rest));
        }
        return Compose(l, v[0], v[1], v[2]);
    };
}
inline auto Add(const PixelLayout& l) {
    return [&l](std::uint32_t s, std::uint32_t d) {
        std::int32_t v[3];
        for (int i = 0; i < 3; ++i)
            v[i] = std::min<std::int32_t>(Field(l, s, i) + Field(l, d, i), std::int32_t(l.Max[i]));
        return Compose(l, v[0], v[1], v[2]);
    };
}
inline auto Sub(const PixelLayout& l) {
    return [&l](std::uint32_t s, std::uint32_t d) {
        // The source's red field alone is subtracted from the three destination fields, unscaled
        // for the wider green: red 31 from white leaves 0, 32, 0.
        const std::int32_t k = Field(l, s, 0);
        std::int32_t v[3];
        for (int i = 0; i < 3; ++i) v[i] = std::max<std::int32_t>(Field(l, d, i) - k, 0);
        return Compose(l, v[0], v[1], v[2]);
    };
}
inline auto Mask(std::uint32_t m) {
    return [m](std::uint32_t s, std::uint32_t) { return std::uint16_t(s & m); };
}
inline auto Bright(const PixelLayout& l, float kr, float kg, float kb) {
    return [&l, kr, kg, kb](std::uint32_t s, std::uint32_t) {
        return Compose(l, Trunc(double(Field(l, s, 0)) * double(kr)),
                       Trunc(double(Field(l, s, 1)) * double(kg)),
                       Trunc(double(Field(l, s, 2)) * double(kb)));
    };
}
inline auto Gray(const PixelLayout& l) {
    return [&l](std::uint32_t s, std::uint32_t) {
        const std::int32_t r = Field(l, s, 0), g = Field(l, s, 1), b = Field(l, s, 2);
        if (l.Max[0] == l.Max[1]) {
            const std::int32_t grey = (r + g + b) / 3;
            return Compose(l, grey, grey, grey);
        }
        // Green is halved to five bits for the mean, and the grey goes into its upper five bits,
        // leaving the lowest 0. White thus gives 0xFFDF.
        const std::int32_t grey = (r + (g >> 1) + b) / 3;
        return std::uint16_t((std::uint32_t(grey) << l.Shift[0]) |
                             (std::uint32_t(grey) << (l.Shift[1] + 1)) |
                             (std::uint32_t(grey) << l.Shift[2]));
    };
}

// The box blur exactly as described: offsets from the pixel, pulled back at
// the right and bottom edges (n no larger than the picture).
inline Picture Blur(const PixelLayout& l, const Picture& src, const Picture& dst, int n) {
    Picture out = dst;
    const int w = src.width, h = src.height;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            if (src.At(col, row) == 0) continue;
            int x0 = 0, x1 = n, y0 = 0, y1 = n;
            // The box keeps its n columns and slides left: with w = 3, n = 2 and col = 2 the
            // offsets run from -1 to 0, which reads columns 1 and 2. An n above w would read
            // before the row.
            if (col + n > w) x0 = -(col + n - w), x1 = w - col;
            if (row + n > h) y0 = -(row + n - h), y1 = h - row;
            std::uint32_t sum[3] = {0, 0, 0};
            for (int dy = y0; dy < y1; ++dy)
                for (int dx = x0; dx < x1; ++dx)
                    for (int i = 0; i < 3; ++i) sum[i] += Field(l, src.At(col + dx, row + dy), i);
            // Black neighbours count as zeros in the mean, and n must not be 0.
            const std::uint32_t nn = std::uint32_t(n) * std::uint32_t(n);
            out.At(col, row) = Compose(l, std::int32_t(sum[0] / nn), std::int32_t(sum[1] / nn),
                                       std::int32_t(sum[2] / nn));
        }
    return out;
}

}  // namespace plain
