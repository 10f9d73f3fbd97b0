// The kernel entry points: integer forms of the float rules, the rules
// themselves where no integer form exists, the general box blur, and the set
// of kernels in use.
#include "el/draw/soft_blit_kernels.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>

#include "el/draw/soft_blit_isa.h"
#include "platform/cpu.h"

namespace elDraw {
namespace {

std::uint32_t FieldValue(const PixelLayout& layout, std::uint32_t pixel, int i) {
    return (pixel >> layout.Shift[i]) & layout.Max[i];
}

// The composition rule: unmasked values, the low 16 bits kept.
std::uint16_t Compose(const PixelLayout& layout, const std::int32_t value[3]) {
    std::uint32_t p = 0;
    for (int i = 0; i < 3; ++i) p |= std::uint32_t(value[i]) << layout.Shift[i];
    return std::uint16_t(p);
}

template <class Rule>
void ForEachSourcePixel(const PixelSpan& span, Rule rule) {
    const std::uint16_t* s = span.Src;
    std::uint16_t* d = span.Dst;
    for (int row = 0; row < span.Height; ++row, s += span.SrcPitch, d += span.DstPitch)
        for (int col = 0; col < span.Width; ++col)
            if (s[col] != 0) d[col] = rule(s[col], d[col]);
}

// The brightness rule itself.
void BrightRule(const PixelSpan& span, const PixelLayout& layout, const float factor[3]) {
    ForEachSourcePixel(span, [&](std::uint32_t s, std::uint32_t) {
        std::int32_t v[3];
        for (int i = 0; i < 3; ++i) v[i] = TruncToInt(double(FieldValue(layout, s, i)) * factor[i]);
        return Compose(layout, v);
    });
}

// The weighted mix itself.
void AlphaRule(const PixelSpan& span, const PixelLayout& layout, const float alpha[3],
               const float rest[3]) {
    ForEachSourcePixel(span, [&](std::uint32_t s, std::uint32_t d) {
        std::int32_t v[3];
        for (int i = 0; i < 3; ++i)
            v[i] = TruncToInt(double(FieldValue(layout, s, i)) * alpha[i] +
                              double(FieldValue(layout, d, i)) * rest[i]);
        return Compose(layout, v);
    });
}

// floor(x / divisor) for x < 2^53, from a reciprocal and a correction.
std::uint64_t Divide(std::uint64_t x, std::uint64_t divisor, double reciprocal) {
    std::uint64_t q = std::uint64_t(double(x) * reciprocal);
    while (q > 0 && q * divisor > x) --q;
    while ((q + 1) * divisor <= x) ++q;
    return q;
}

// The blur's box of the pixel at (col, row): it starts at the pixel and is
// pulled back so that it ends inside the span.
struct BlurBox {
    int nx, ny;  // box size, cut to the span
    int Left(int col, int width) const { return col < width - nx ? col : width - nx; }
    int Top(int row, int height) const { return row < height - ny ? row : height - ny; }
};

void StoreAverage(const PixelLayout& layout, const std::uint64_t sum[3], std::uint64_t count,
                  double reciprocal, std::uint16_t* d) {
    std::int32_t v[3];
    for (int i = 0; i < 3; ++i) v[i] = std::int32_t(Divide(sum[i], count, reciprocal));
    *d = Compose(layout, v);
}

// Every box summed pixel by pixel (when no memory is to be had for the column sums).
void BlurByBoxes(const PixelSpan& span, const PixelLayout& layout, BlurBox box) {
    const std::uint64_t count = std::uint64_t(box.nx) * std::uint64_t(box.ny);
    const double reciprocal = 1.0 / double(count);
    for (int row = 0; row < span.Height; ++row) {
        const std::uint16_t* own = span.Src + row * span.SrcPitch;
        std::uint16_t* d = span.Dst + row * span.DstPitch;
        const int top = box.Top(row, span.Height);
        for (int col = 0; col < span.Width; ++col) {
            if (own[col] == 0) continue;
            const int left = box.Left(col, span.Width);
            std::uint64_t sum[3] = {0, 0, 0};
            for (int y = top; y < top + box.ny; ++y)
                for (int x = left; x < left + box.nx; ++x)
                    for (int i = 0; i < 3; ++i)
                        sum[i] += FieldValue(layout, span.Src[y * span.SrcPitch + x], i);
            StoreAverage(layout, sum, count, reciprocal, d + col);
        }
    }
}

// Column sums over the box's rows, moved down one row at a time, and a window
// over them moved right one column at a time.
void BlurByColumns(const PixelSpan& span, const PixelLayout& layout, BlurBox box,
                   std::uint64_t* columns) {
    const int w = span.Width, h = span.Height;
    const std::uint64_t count = std::uint64_t(box.nx) * std::uint64_t(box.ny);
    const double reciprocal = 1.0 / double(count);
    auto addRow = [&](int y, int sign) {
        const std::uint16_t* p = span.Src + y * span.SrcPitch;
        for (int x = 0; x < w; ++x)
            for (int i = 0; i < 3; ++i)
                columns[3 * x + i] += std::uint64_t(sign) * FieldValue(layout, p[x], i);
    };
    for (int i = 0; i < 3 * w; ++i) columns[i] = 0;
    for (int y = 0; y < box.ny; ++y) addRow(y, 1);
    int boxTop = 0;
    for (int row = 0; row < h; ++row) {
        const int top = box.Top(row, h);
        if (top != boxTop) {  // one row further down
            addRow(top + box.ny - 1, 1);
            addRow(boxTop, -1);
            boxTop = top;
        }
        std::uint64_t sum[3] = {0, 0, 0};
        for (int x = 0; x < box.nx; ++x)
            for (int i = 0; i < 3; ++i) sum[i] += columns[3 * x + i];
        int boxLeft = 0;
        const std::uint16_t* own = span.Src + row * span.SrcPitch;
        std::uint16_t* d = span.Dst + row * span.DstPitch;
        for (int col = 0; col < w; ++col) {
            const int left = box.Left(col, w);
            if (left != boxLeft) {
                for (int i = 0; i < 3; ++i)
                    sum[i] += columns[3 * (left + box.nx - 1) + i] - columns[3 * boxLeft + i];
                boxLeft = left;
            }
            if (own[col] != 0) StoreAverage(layout, sum, count, reciprocal, d + col);
        }
    }
}

std::uint32_t FieldMasks(const PixelLayout& layout) {
    std::uint32_t m = 0;
    for (int i = 0; i < 3; ++i) m |= layout.Max[i] << layout.Shift[i];
    return m;
}

}  // namespace

bool IsKernelLayout(const PixelLayout& layout) {
    std::uint32_t seen = 0;
    for (int i = 0; i < 3; ++i) {
        if (layout.Shift[i] < 0 || layout.Shift[i] > 15) return false;
        if (layout.Max[i] == 0 || layout.Max[i] > 0x3FFF) return false;
        const std::uint32_t mask = layout.Max[i] << layout.Shift[i];
        if (mask > 0xFFFF || (mask & seen) != 0) return false;
        seen |= mask;
    }
    return true;
}

// floor(f * k) = f * floor(k) + floor(f * r) with r = k - floor(k). For r < 1
// and field values up to 63, the multipliers M with (f * M) >> 16 ==
// floor(f * r) form an interval wider than one, so the smallest of them,
// max over f of ceil(floor(f * r) * 65536 / f), always exists; wider fields
// may have none, which the final check finds.
ScalePlan MakeScalePlan(float factor, std::uint32_t fieldMax) {
    ScalePlan plan;
    const double k = factor;
    const double size = std::fabs(k);
    if (!(size * fieldMax < 2147483648.0) || fieldMax > 0xFFFF) return plan;
    const double whole = std::floor(size);
    const double r = size - whole;
    std::uint32_t m = 0;
    for (std::uint32_t f = 1; f <= fieldMax; ++f) {
        const std::uint64_t low = std::uint64_t(std::floor(f * r)) << 16;
        const std::uint64_t c = (low + f - 1) / f;
        if (c > m) m = std::uint32_t(c);
    }
    if (m > 0xFFFF) return plan;
    plan.Whole = std::uint16_t(std::uint64_t(whole) & 0xFFFF);
    plan.Fraction = std::uint16_t(m);
    plan.Negative = k < 0;
    for (std::uint32_t f = 0; f <= fieldMax; ++f) {
        std::uint32_t got = (f * plan.Whole + ((f * plan.Fraction) >> 16)) & 0xFFFF;
        if (plan.Negative) got = (0x10000 - got) & 0xFFFF;
        if (got != (std::uint32_t(TruncToInt(f * k)) & 0xFFFF)) return plan;
    }
    plan.Usable = true;
    return plan;
}

// For 2^-23 <= alpha < 1 the sum s * alpha + d * rest is exact in double, and
// with delta = alpha + rest - 1 (0 unless rest was rounded) it is
// d + m * alpha + d * delta, m = s - d. floor(m * alpha) for m in -max..max
// is (2m * W) >> 16 for the W found like the scale's multiplier; the tiny
// d * delta changes the floor only where m * alpha is within it of an integer:
// at m = 0 when delta < 0 (the borrow), and elsewhere rarely, in which case no
// plan is made.
MixPlan MakeMixPlan(float alpha, float rest, std::uint32_t fieldMax) {
    MixPlan plan;
    const double a = alpha, b = rest;
    const int maxField = int(fieldMax);
    if (alpha == 1.0f && rest == 0.0f) {
        plan.Usable = plan.Copy = true;
        return plan;
    }
    if (!(a >= 0 && a < 1) || fieldMax > 0x3FFF) return plan;
    if (rest == 1.0f) {  // the destination is kept while s * alpha stays below 1
        plan.Usable = a * fieldMax < 1;
        return plan;
    }
    if (a < 0x1p-23 || !(b > 0 && b <= 1)) return plan;
    std::int32_t w = 0;
    if (a * 32768 == std::floor(a * 32768)) {
        w = std::int32_t(a * 32768);
    } else {
        for (int m = 1; m <= maxField; ++m) {
            const std::int64_t c = (std::int64_t(std::floor(m * a)) << 15) / m + 1;
            if (c > w) w = std::int32_t(c);
        }
    }
    if (w > 32767) return plan;
    const double delta = a + b - 1;
    for (int m = -maxField; m <= maxField; ++m) {
        const double low = std::floor(m * a);
        if (((2 * m * w) >> 16) != std::int32_t(low)) return plan;
        const double fraction = m * a - low;
        const int dMax = m > 0 ? maxField - m : maxField;
        if (delta > 0 && fraction + dMax * delta >= 1) return plan;
        if (delta < 0 && m != 0 && fraction + dMax * delta < 0) return plan;
    }
    plan.Weight = std::int16_t(w);
    plan.Borrow = delta < 0;
    plan.Usable = true;
    return plan;
}

// For alpha >= 2^-7 both alpha and rest are multiples of 2^-30 below 1, and
// s * alpha + d * rest is exact in double; its floor is that of
// (s * A + d * R) / 2^30 = (H * 2^15 + L) / 2^30 with H and L the sums of the
// high and low halves' products, which is (H + (L >> 15)) >> 15.
WideMixPlan MakeWideMixPlan(float alpha, float rest) {
    WideMixPlan plan;
    if (!(alpha >= 0x1p-7f && alpha < 1.0f) || !(rest > 0.0f && rest < 1.0f)) return plan;
    const double a = std::ldexp(double(alpha), 30), r = std::ldexp(double(rest), 30);
    if (a != std::floor(a) || r != std::floor(r)) return plan;
    const std::uint32_t ai = std::uint32_t(a), ri = std::uint32_t(r);
    plan.AlphaHigh = std::uint16_t(ai >> 15);
    plan.AlphaLow = std::uint16_t(ai & 0x7FFF);
    plan.RestHigh = std::uint16_t(ri >> 15);
    plan.RestLow = std::uint16_t(ri & 0x7FFF);
    plan.Usable = true;
    return plan;
}

namespace {

// One pair of field values and the rule's result less the base.
struct BiasedPair {
    std::int16_t s, d;
    std::int32_t t;
};

// The pairs of field values up to fieldMax, those whose exact sum lies near a
// whole number first: they fail a wrong pair of weights soonest. Returns the count.
int BiasedPairs(float alpha, float rest, int fieldMax, bool fromSrc, BiasedPair* out) {
    int n = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (int s = 0; s <= fieldMax; ++s)
            for (int d = 0; d <= fieldMax; ++d) {
                const double x = double(s) * alpha + double(d) * rest;
                const double fraction = x - std::floor(x);
                if ((fraction < 0.02 || fraction > 0.98) != (pass == 0)) continue;
                out[n++] = BiasedPair{std::int16_t(s), std::int16_t(d),
                                      TruncToInt(x) - (fromSrc ? s : d)};
            }
    return n;
}

// A bias that gives every pair its result with the weights p and q and the
// shift k, 0 where it can be, else the smallest, if one exists and keeps every
// sum inside 16 signed bits.
bool FitBias(const BiasedPair* pairs, int n, int fieldMax, int k, std::int64_t p,
             std::int64_t q, std::int64_t& bias) {
    std::int64_t lo = INT32_MIN, hi = INT32_MAX;
    for (int i = 0; i < n; ++i) {
        const std::int64_t v = pairs[i].s * p + pairs[i].d * q;
        const std::int64_t t = pairs[i].t;
        lo = std::max(lo, t * (std::int64_t(1) << k) - v);
        hi = std::min(hi, (t + 1) * (std::int64_t(1) << k) - v - 1);
        if (lo > hi) return false;
    }
    bias = lo <= 0 && hi >= 0 ? 0 : lo;
    const std::int64_t least = bias + std::min<std::int64_t>(0, fieldMax * p) +
                               std::min<std::int64_t>(0, fieldMax * q);
    const std::int64_t most = bias + std::max<std::int64_t>(0, fieldMax * p) +
                              std::max<std::int64_t>(0, fieldMax * q);
    return least >= -32768 && most <= 32767;
}

}  // namespace

// The weights are tried next to alpha * 2^k and rest * 2^k, less 2^k for the
// base, for the three largest k whose sums fit 16 signed bits; for each pair of
// weights the biases that fit every pair of field values form an interval. The
// first form without a bias is taken (the kernels then skip the bias), else the
// first with one.
bool FindBiasedMix(WideMixPlan& plan, float alpha, float rest, std::uint32_t fieldMax,
                   bool fromSrc) {
    if (!plan.Usable || fieldMax > 63) return false;
    const int max = int(fieldMax);
    BiasedPair pairs[64 * 64];
    const int n = BiasedPairs(alpha, rest, max, fromSrc, pairs);
    const double small = fromSrc ? 1.0 - double(alpha) : double(alpha);
    int top = 0;
    while (top < 14 && max * small * std::ldexp(1.0, top + 1) + 64 < 32768) ++top;
    WideMixPlan found = plan;
    for (int k = top; k > top - 3 && k > 0; --k) {
        const double p0 = std::ldexp(double(alpha), k) - (fromSrc ? std::ldexp(1.0, k) : 0.0);
        const double q0 = std::ldexp(double(rest), k) - (fromSrc ? 0.0 : std::ldexp(1.0, k));
        const std::int64_t pLow = std::int64_t(std::floor(p0)) - 2, pHigh = std::int64_t(std::ceil(p0)) + 2;
        const std::int64_t qLow = std::int64_t(std::floor(q0)) - 8, qHigh = std::int64_t(std::ceil(q0)) + 8;
        for (std::int64_t p = pLow; p <= pHigh; ++p)
            for (std::int64_t q = qLow; q <= qHigh; ++q) {
                std::int64_t bias = 0;
                if (p < -32768 || p > 32767 || q < -32768 || q > 32767) continue;
                if (!FitBias(pairs, n, max, k, p, q, bias)) continue;
                if (found.Biased && bias != 0) continue;
                found.Biased = true;
                found.FromSrc = fromSrc;
                found.SrcWeight = std::int16_t(p);
                found.DstWeight = std::int16_t(q);
                found.Bias = std::int16_t(bias);
                found.Shift = k;
                if (bias == 0) {
                    plan = found;
                    return true;
                }
            }
    }
    plan = found;
    return found.Biased;
}

BrightParams MakeBrightParams(const PixelLayout& layout, float red, float green, float blue) {
    BrightParams p;
    p.Factor[0] = red;
    p.Factor[1] = green;
    p.Factor[2] = blue;
    p.Fast = true;
    for (int i = 0; i < 3; ++i) {
        p.Plan[i] = MakeScalePlan(p.Factor[i], layout.Max[i]);
        p.Fast = p.Fast && p.Plan[i].Usable;
    }
    return p;
}

AlphaParams MakeAlphaParams(const PixelLayout& layout, float red, float green, float blue) {
    AlphaParams p;
    p.Alpha[0] = red;
    p.Alpha[1] = green;
    p.Alpha[2] = blue;
    bool mix = true, wide = true;
    for (int i = 0; i < 3; ++i) {
        p.Rest[i] = 1.0f - p.Alpha[i];
        p.Plan[i] = MakeMixPlan(p.Alpha[i], p.Rest[i], layout.Max[i]);
        p.Wide[i] = MakeWideMixPlan(p.Alpha[i], p.Rest[i]);
        mix = mix && p.Plan[i].Usable;
        wide = wide && p.Wide[i].Usable;
    }
    p.Route = mix ? AlphaRoute::Mix : wide ? AlphaRoute::WideMix : AlphaRoute::Rule;
    if (p.Route == AlphaRoute::WideMix) {  // the 16-bit form, one base for all fields
        const bool fromSrc = p.Alpha[0] >= 0.5f && p.Alpha[1] >= 0.5f && p.Alpha[2] >= 0.5f;
        for (int i = 0; i < 3; ++i) {
            int same = 0;  // a field before with the same alpha and maximum has the form already
            while (same < i && (p.Alpha[same] != p.Alpha[i] || layout.Max[same] != layout.Max[i])) ++same;
            if (same < i) p.Wide[i] = p.Wide[same];
            else if (!FindBiasedMix(p.Wide[i], p.Alpha[i], p.Rest[i], layout.Max[i], fromSrc)) break;
        }
    }
    return p;
}

void HalfKernel(const PixelSpan& span, std::uint32_t halfMask) {
    ActiveKernels().Half(span, halfMask);
}

void AddKernel(const PixelSpan& span, const PixelLayout& layout) {
    if (IsKernelLayout(layout)) ActiveKernels().Add(span, layout);
}

void SubKernel(const PixelSpan& span, const PixelLayout& layout) {
    if (IsKernelLayout(layout)) ActiveKernels().Sub(span, layout);
}

void MaskKernel(const PixelSpan& span, std::uint32_t mask) { ActiveKernels().Mask(span, mask); }

void BrightKernel(const PixelSpan& span, const PixelLayout& layout, const BrightParams& params) {
    if (!IsKernelLayout(layout)) return;
    if (params.Fast) ActiveKernels().Scale(span, layout, params.Plan);
    else BrightRule(span, layout, params.Factor);
}

void AlphaKernel(const PixelSpan& span, const PixelLayout& layout, const AlphaParams& params) {
    if (!IsKernelLayout(layout)) return;
    switch (params.Route) {
    case AlphaRoute::Mix: ActiveKernels().Mix(span, layout, params.Plan); break;
    case AlphaRoute::WideMix: ActiveKernels().WideMix(span, layout, params.Wide); break;
    case AlphaRoute::Rule: AlphaRule(span, layout, params.Alpha, params.Rest); break;
    }
}

void BlurKernelGeneral(const PixelSpan& span, const PixelLayout& layout, int size) {
    if (!IsKernelLayout(layout) || size < 1 || span.Width <= 0 || span.Height <= 0) return;
    const BlurBox box{size < span.Width ? size : span.Width, size < span.Height ? size : span.Height};
    std::unique_ptr<std::uint64_t[]> columns(new (std::nothrow)
                                                 std::uint64_t[3 * std::size_t(span.Width)]);
    if (columns) BlurByColumns(span, layout, box, columns.get());
    else BlurByBoxes(span, layout, box);
}

void BlurKernel(const PixelSpan& span, const PixelLayout& layout, int size) {
    if (!IsKernelLayout(layout) || size < 1) return;
    if (size == 1) ActiveKernels().Mask(span, FieldMasks(layout));  // the box is the pixel itself
    else if (size == 2 && span.Width >= 2 && span.Height >= 2) ActiveKernels().Blur2(span, layout);
    else BlurKernelGeneral(span, layout, size);
}

void GrayKernel(const PixelSpan& span, const PixelLayout& layout) {
    if (IsKernelLayout(layout)) ActiveKernels().Gray(span, layout);
}

void BoxBlurKernel(const PixelPlane& plane, const PixelLayout& layout, const BoxFade& fade) {
    ActiveKernels().BoxBlur(plane, layout, fade);
}

void RiseKernel(const PixelPlane& plane, const PixelLayout& layout, const BoxFade& fade,
                RiseCounter& counter, int (*random)()) {
    ActiveKernels().Rise(plane, layout, fade, counter, random);
}

void EnlargeKernel(const PixelPlane& from, const PixelPlane& to, int factor, bool sparse) {
    if (factor == 2 || factor == 4) ActiveKernels().Enlarge(from, to, factor, sparse);
}

namespace {

const KernelSet& SetFor(pf::SimdLevel level) {
#if PF_SIMD_X86
    if (level >= pf::SimdLevel::Avx512) return Avx512Kernels;
    if (level >= pf::SimdLevel::Avx2) return Avx2Kernels;
#endif
    return level == pf::SimdLevel::Sse2 ? Sse2Kernels : ScalarKernels;
}

}  // namespace

const KernelSet& ActiveKernels() {
    static pf::SimdLevel chosen = pf::SimdLevel::Plain;
    static const KernelSet* active = nullptr;
    const pf::SimdLevel level = pf::SimdLevelInUse();
    if (!active || level != chosen) {
        chosen = level;
        active = &SetFor(level);
    }
    return *active;
}

}  // namespace elDraw
