// The software blit kernels written once over a lane type (soft_blit_lanes.h),
// and the row drivers that run them. Included by one translation unit per
// instruction set; everything has internal linkage.
//
// A row is worked in full vectors from the left; a last partial vector is
// worked again as the full vector that ends at the row's end, from source and
// destination words loaded before the row was written, so every pixel's result
// still comes from its own original words.
#pragma once
#include "el/draw/rotate_rows.h"
#include "el/draw/soft_blit_isa.h"
#include "el/draw/soft_blit_kernels.h"
#include "el/draw/soft_blit_lanes.h"

namespace elDraw {
namespace {

// One colour field, ready for a lane type.
template <class V>
struct Field {
    using T = typename V::T;
    typename V::Count shift{};
    T max{};

    Field() = default;
    Field(const PixelLayout& layout, int i)
        : shift(V::MakeCount(layout.Shift[i])), max(V::Splat(layout.Max[i])) {}
    T Get(T p) const { return V::And(V::Srl(p, shift), max); }
    T Put(T v) const { return V::Sll(v, shift); }
};

template <class V>
struct Fields {
    Field<V> f[3];
    explicit Fields(const PixelLayout& layout) {
        for (int i = 0; i < 3; ++i) f[i] = Field<V>(layout, i);
    }
};

// ---- The rules ----

template <class V>
struct HalfK {
    using T = typename V::T;
    T half;
    typename V::Count one = V::MakeCount(1);
    explicit HalfK(std::uint32_t halfMask) : half(V::Splat(halfMask)) {}
    T Apply(T s, T d) const {
        return V::Add(V::And(V::Srl(s, one), half), V::And(V::Srl(d, one), half));
    }
};

template <class V>
struct MaskK {
    using T = typename V::T;
    T mask;
    explicit MaskK(std::uint32_t m) : mask(V::Splat(m)) {}
    T Apply(T s, T) const { return V::And(s, mask); }
};

template <class V>
struct AddK : Fields<V> {
    using T = typename V::T;
    explicit AddK(const PixelLayout& layout) : Fields<V>(layout) {}
    T Apply(T s, T d) const {
        T out = V::Zero();
        #pragma GCC unroll 3
        for (const Field<V>& f : this->f)
            out = V::Or(out, f.Put(V::MinS(V::Add(f.Get(s), f.Get(d)), f.max)));
        return out;
    }
};

template <class V>
struct SubK : Fields<V> {
    using T = typename V::T;
    explicit SubK(const PixelLayout& layout) : Fields<V>(layout) {}
    T Apply(T s, T d) const {
        const T k = this->f[0].Get(s);
        T out = V::Zero();
        #pragma GCC unroll 3
        for (const Field<V>& f : this->f)
            out = V::Or(out, f.Put(V::MaxS(V::Sub(f.Get(d), k), V::Zero())));
        return out;
    }
};

// trunc(f * factor) by the plans; General adds the whole part and the sign.
template <class V, bool General>
struct ScaleK : Fields<V> {
    using T = typename V::T;
    T fraction[3], whole[3], negate[3];
    ScaleK(const PixelLayout& layout, const ScalePlan* plan) : Fields<V>(layout) {
        for (int i = 0; i < 3; ++i) {
            fraction[i] = V::Splat(plan[i].Fraction);
            whole[i] = V::Splat(plan[i].Whole);
            negate[i] = V::Splat(plan[i].Negative ? 0xFFFF : 0);
        }
    }
    T Apply(T s, T) const {
        T out = V::Zero();
        #pragma GCC unroll 3
        for (int i = 0; i < 3; ++i) {
            const T v = this->f[i].Get(s);
            T r = V::MulHiU(v, fraction[i]);
            if constexpr (General) {
                r = V::Add(r, V::MulLo(v, whole[i]));
                r = V::Sub(V::Xor(r, negate[i]), negate[i]);
            }
            out = V::Or(out, this->f[i].Put(r));
        }
        return out;
    }
};
template <class V>
using ScaleSimpleK = ScaleK<V, false>;
template <class V>
using ScaleGeneralK = ScaleK<V, true>;

// d + ((2 (s - d) * weight) >> 16) by the plans; Corrected adds the borrow and copy.
template <class V, bool Corrected>
struct MixK : Fields<V> {
    using T = typename V::T;
    T weight[3], borrow[3], copy[3];
    MixK(const PixelLayout& layout, const MixPlan* plan) : Fields<V>(layout) {
        for (int i = 0; i < 3; ++i) {
            weight[i] = V::Splat(std::uint16_t(plan[i].Weight));
            borrow[i] = V::Splat(plan[i].Borrow ? 0xFFFF : 0);
            copy[i] = V::Splat(plan[i].Copy ? 0xFFFF : 0);
        }
    }
    T Apply(T s, T d) const {
        T out = V::Zero();
        #pragma GCC unroll 3
        for (int i = 0; i < 3; ++i) {
            const T sv = this->f[i].Get(s);
            const T dv = this->f[i].Get(d);
            const T m = V::Sub(sv, dv);
            T r = V::Add(dv, V::MulHiS(V::Add(m, m), weight[i]));
            if constexpr (Corrected) {
                const T equal = V::And(V::CmpEq(sv, dv), V::CmpGt(dv, V::Zero()));
                r = V::Add(r, V::And(equal, borrow[i]));
                r = V::Select(copy[i], sv, r);
            }
            out = V::Or(out, this->f[i].Put(r));
        }
        return out;
    }
};
template <class V>
using MixPlainK = MixK<V, false>;
template <class V>
using MixCorrectedK = MixK<V, true>;

// (s * A + d * R) >> 30 by the wide plans.
template <class V>
struct WideMixK : Fields<V> {
    using T = typename V::T;
    T high[3], low[3];
    WideMixK(const PixelLayout& layout, const WideMixPlan* plan) : Fields<V>(layout) {
        for (int i = 0; i < 3; ++i) {
            high[i] = V::SplatPair(plan[i].AlphaHigh, plan[i].RestHigh);
            low[i] = V::SplatPair(plan[i].AlphaLow, plan[i].RestLow);
        }
    }
    T Apply(T s, T d) const {
        T out = V::Zero();
        #pragma GCC unroll 3
        for (int i = 0; i < 3; ++i)
            out = V::Or(out, this->f[i].Put(V::Floor30(this->f[i].Get(s), this->f[i].Get(d),
                                                       high[i], low[i])));
        return out;
    }
};

// base + ((s * SrcWeight + d * DstWeight + Bias) >> Shift) by the biased forms
// of the wide plans, the base s when FromSrc, else d; every Bias 0 unless HasBias.
template <class V, bool FromSrc, bool HasBias>
struct BiasedMixK : Fields<V> {
    using T = typename V::T;
    T srcWeight[3], dstWeight[3], bias[3];
    typename V::Count shift[3];
    BiasedMixK(const PixelLayout& layout, const WideMixPlan* plan) : Fields<V>(layout) {
        for (int i = 0; i < 3; ++i) {
            srcWeight[i] = V::Splat(std::uint16_t(plan[i].SrcWeight));
            dstWeight[i] = V::Splat(std::uint16_t(plan[i].DstWeight));
            bias[i] = V::Splat(std::uint16_t(plan[i].Bias));
            shift[i] = V::MakeCount(plan[i].Shift);
        }
    }
    T Apply(T s, T d) const {
        T out = V::Zero();
        #pragma GCC unroll 3
        for (int i = 0; i < 3; ++i) {
            const T sv = this->f[i].Get(s);
            const T dv = this->f[i].Get(d);
            T sum = V::Add(V::MulLo(sv, srcWeight[i]), V::MulLo(dv, dstWeight[i]));
            if constexpr (HasBias) sum = V::Add(sum, bias[i]);
            out = V::Or(out, this->f[i].Put(V::Add(V::Sra(sum, shift[i]), FromSrc ? sv : dv)));
        }
        return out;
    }
};
template <class V>
using BiasedFromSrcK = BiasedMixK<V, true, true>;
template <class V>
using BiasedFromDstK = BiasedMixK<V, false, true>;
template <class V>
using UnbiasedFromSrcK = BiasedMixK<V, true, false>;
template <class V>
using UnbiasedFromDstK = BiasedMixK<V, false, false>;

template <class V>
struct GrayK : Fields<V> {
    using T = typename V::T;
    typename V::Count greenIn, greenOut, one = V::MakeCount(1);
    T third = V::Splat(43691);  // floor(x / 3) = ((x * 43691) >> 16) >> 1 for x < 65536
    explicit GrayK(const PixelLayout& layout)
        : Fields<V>(layout),
          greenIn(V::MakeCount(layout.Max[0] == layout.Max[1] ? 0 : 1)),
          greenOut(V::MakeCount(layout.Shift[1] + (layout.Max[0] == layout.Max[1] ? 0 : 1))) {}
    T Apply(T s, T) const {
        const Field<V>* f = this->f;
        const T sum = V::Add(V::Add(f[0].Get(s), V::Srl(f[1].Get(s), greenIn)), f[2].Get(s));
        const T grey = V::Srl(V::MulHiU(sum, third), one);
        return V::Or(V::Or(f[0].Put(grey), V::Sll(grey, greenOut)), f[2].Put(grey));
    }
};

// The average of a 2 x 2 box, two pixels of one row (a) over two of the
// next (b), field by field; with Fade, each field a BoxFade names is lowered
// by 1 where its average is above 0.
template <class V, bool Fade>
struct BoxK : Fields<V> {
    using T = typename V::T;
    typename V::Count two = V::MakeCount(2);
    T fade[3] = {V::Zero(), V::Zero(), V::Zero()};
    explicit BoxK(const PixelLayout& layout) : Fields<V>(layout) {}
    BoxK(const PixelLayout& layout, const BoxFade& lower) : Fields<V>(layout) {
        for (int i = 0; i < 3; ++i) fade[i] = V::Splat(lower.Field[i] ? 1 : 0);
    }
    T Apply(T a0, T a1, T b0, T b1) const {
        T out = V::Zero();
        #pragma GCC unroll 3
        for (int i = 0; i < 3; ++i) {
            const Field<V>& f = this->f[i];
            const T sum = V::Add(V::Add(f.Get(a0), f.Get(a1)), V::Add(f.Get(b0), f.Get(b1)));
            T average = V::Srl(sum, two);
            if constexpr (Fade) average = V::Sub(average, V::And(V::CmpGt(average, V::Zero()), fade[i]));
            out = V::Or(out, f.Put(average));
        }
        return out;
    }
};
template <class V>
using Blur2K = BoxK<V, false>;
template <class V>
using BoxFadeK = BoxK<V, true>;

// ---- Row drivers ----

template <class V, class K>
inline void RowPass(const K& kernel, const std::uint16_t* s, std::uint16_t* d, int w) {
    using T = typename V::T;
    constexpr int N = V::Lanes;
    const K k = kernel;  // a local copy stays in registers across the stores
    const T zero = V::Zero();
    const T lastS = V::Load(s + w - N);
    const T lastD = V::Load(d + w - N);
    int i = 0;
    for (; i + N <= w; i += N) {
        const T sv = V::Load(s + i);
        const T dv = V::Load(d + i);
        V::Store(d + i, V::Select(V::CmpEq(sv, zero), dv, k.Apply(sv, dv)));
    }
    if (i < w) V::Store(d + w - N, V::Select(V::CmpEq(lastS, zero), lastD, k.Apply(lastS, lastD)));
}

template <template <class> class K, class Wide, class... Args>
void RunRows(const PixelSpan& span, const Args&... args) {
    using Narrow = typename Wide::Narrow;
    const int w = span.Width;
    if (w <= 0) return;
    const K<Wide> wide(args...);
    const K<Narrow> narrow(args...);
    const K<Lane1> single(args...);
    const std::uint16_t* s = span.Src;
    std::uint16_t* d = span.Dst;
    for (int row = 0; row < span.Height; ++row, s += span.SrcPitch, d += span.DstPitch) {
        if (w >= Wide::Lanes) RowPass<Wide>(wide, s, d, w);
        else if (w >= Narrow::Lanes) RowPass<Narrow>(narrow, s, d, w);
        else RowPass<Lane1>(single, s, d, w);
    }
}

// Columns 0..n-1 of a size-2 blur row: rows a and b hold the box, s the pixels
// tested for 0. The box reads one column past each pixel, so n is one less
// than the row's width. The destination is read only where the source is 0,
// so the overlapping last vector may read words already written.
template <class V, class K>
inline void Blur2Pass(const K& kernel, const std::uint16_t* a, const std::uint16_t* b,
                      const std::uint16_t* s, std::uint16_t* d, int n) {
    using T = typename V::T;
    constexpr int N = V::Lanes;
    const K k = kernel;
    const T zero = V::Zero();
    auto one = [&](int i) {
        const T box = k.Apply(V::Load(a + i), V::Load(a + i + 1), V::Load(b + i), V::Load(b + i + 1));
        V::Store(d + i, V::Select(V::CmpEq(V::Load(s + i), zero), V::Load(d + i), box));
    };
    int i = 0;
    for (; i + N <= n; i += N) one(i);
    if (i < n) one(n - N);
}

template <class Wide>
void Blur2Rows(const PixelSpan& span, const PixelLayout& layout) {
    using Narrow = typename Wide::Narrow;
    const int w = span.Width, h = span.Height;
    const Blur2K<Wide> wide(layout);
    const Blur2K<Narrow> narrow(layout);
    const Blur2K<Lane1> single(layout);
    const int n = w - 1;
    for (int row = 0; row < h; ++row) {
        const int boxRow = row < h - 2 ? row : h - 2;
        const std::uint16_t* a = span.Src + boxRow * span.SrcPitch;
        const std::uint16_t* b = a + span.SrcPitch;
        const std::uint16_t* s = span.Src + row * span.SrcPitch;
        std::uint16_t* d = span.Dst + row * span.DstPitch;
        if (n >= Wide::Lanes) Blur2Pass<Wide>(wide, a, b, s, d, n);
        else if (n >= Narrow::Lanes) Blur2Pass<Narrow>(narrow, a, b, s, d, n);
        else Blur2Pass<Lane1>(single, a, b, s, d, n);
        // The last column averages the box that ends there.
        if (s[n] != 0) Lane1::Store(d + n, single.Apply(a[n - 1], a[n], b[n - 1], b[n]));
    }
}

// Columns 0..n-1 of one row of an in-place box blur: rows a and b hold the
// box, and one of them is the row d being written. Each vector reads its
// words before storing; the overlapping last vector works from words loaded
// before the row was written.
template <class V, class K>
inline void BoxBlurPass(const K& kernel, const std::uint16_t* a, const std::uint16_t* b,
                        std::uint16_t* d, int n) {
    using T = typename V::T;
    constexpr int N = V::Lanes;
    const K k = kernel;
    const int last = n - N;
    const T lastA0 = V::Load(a + last), lastA1 = V::Load(a + last + 1);
    const T lastB0 = V::Load(b + last), lastB1 = V::Load(b + last + 1);
    int i = 0;
    for (; i + N <= n; i += N)
        V::Store(d + i, k.Apply(V::Load(a + i), V::Load(a + i + 1), V::Load(b + i), V::Load(b + i + 1)));
    if (i < n) V::Store(d + last, k.Apply(lastA0, lastA1, lastB0, lastB1));
}

// The box average of every pixel of a plane, in place, top to bottom and left
// to right with each result stored at once: a pixel's box is it, its right
// neighbour and the two below, pulled back to end at the last column and row.
template <class Wide>
void BoxBlurRows(const PixelPlane& plane, const PixelLayout& layout, const BoxFade& fade) {
    using Narrow = typename Wide::Narrow;
    const int w = plane.Width, h = plane.Height;
    if (w < 2 || h < 2) return;
    const BoxFadeK<Wide> wide(layout, fade);
    const BoxFadeK<Narrow> narrow(layout, fade);
    const BoxFadeK<Lane1> single(layout, fade);
    const int n = w - 1;
    for (int row = 0; row < h; ++row) {
        const std::uint16_t* a = plane.Row(row < h - 1 ? row : h - 2);
        const std::uint16_t* b = a + plane.Pitch;
        std::uint16_t* d = plane.Row(row);
        if (n >= Wide::Lanes) BoxBlurPass<Wide>(wide, a, b, d, n);
        else if (n >= Narrow::Lanes) BoxBlurPass<Narrow>(narrow, a, b, d, n);
        else BoxBlurPass<Lane1>(single, a, b, d, n);
        d[n] = std::uint16_t(single.Apply(a[n - 1], a[n], b[n - 1], b[n]));
    }
}

// The rise: rows 1..h-1 in order, each pixel (i, j) rewriting (i, j - 1) as a
// plain copy when the counter reaches its threshold (which then restarts at a
// random 0..2), else as its box average. One pixel at a time on every
// instruction set: the counter runs through every pixel.
inline void RiseRows(const PixelPlane& plane, const PixelLayout& layout, const BoxFade& fade,
                     RiseCounter& counter, int (*random)()) {
    const int w = plane.Width, h = plane.Height;
    if (w < 2 || h < 2) return;
    const BoxFadeK<Lane1> box(layout, fade);
    for (int j = 1; j < h; ++j) {
        const std::uint16_t* a = plane.Row(j < h - 1 ? j : h - 2);
        const std::uint16_t* b = a + plane.Pitch;
        const std::uint16_t* own = plane.Row(j);
        std::uint16_t* up = plane.Row(j - 1);
        for (int i = 0; i < w; ++i) {
            if (++counter.Count >= counter.Threshold) {
                up[i] = own[i];
                counter.Count = 0;
                counter.Threshold = random() % 3;
            } else {
                const int x = i < w - 1 ? i : w - 2;
                up[i] = std::uint16_t(box.Apply(a[x], a[x + 1], b[x], b[x + 1]));
            }
        }
    }
}

// Each pixel of a row into Factor consecutive pixels of each of the rows,
// or, sparse, into the first Factor / 2 of them in the first Factor / 2 rows
// (the others keep their words). Full vectors first, the rest one by one.
template <class V, int Factor>
void EnlargeRow(const std::uint16_t* in, int w, std::uint16_t* const* rows, bool sparse) {
    using T = typename V::T;
    constexpr int N = V::Lanes;
    const int lit = sparse ? Factor / 2 : Factor;
    int i = 0;
    if constexpr (N > 1) {
        const T mask = Factor == 2 ? V::SplatPair(0xFFFF, 0) : V::SplatQuad(0xFFFF, 0xFFFF, 0, 0);
        for (; i + N <= w; i += N) {
            const T p = V::Load(in + i);
            T out[Factor];
            if constexpr (Factor == 2) {
                out[0] = V::DoubleLow(p), out[1] = V::DoubleHigh(p);
            } else {
                const T a = V::DoubleLow(p), b = V::DoubleHigh(p);
                out[0] = V::DoubleLow(a), out[1] = V::DoubleHigh(a);
                out[2] = V::DoubleLow(b), out[3] = V::DoubleHigh(b);
            }
            for (int r = 0; r < lit; ++r)
                for (int n = 0; n < Factor; ++n) {
                    std::uint16_t* at = rows[r] + Factor * i + n * N;
                    V::Store(at, sparse ? V::Select(mask, out[n], V::Load(at)) : out[n]);
                }
        }
    }
    for (; i < w; ++i)
        for (int r = 0; r < lit; ++r)
            for (int d = 0; d < lit; ++d) rows[r][Factor * i + d] = in[i];
}

// Every pixel of a plane into a factor x factor cell (2 or 4) of `to`, or, sparse,
// its top-left quarter.
template <class Wide>
void EnlargeRows(const PixelPlane& from, const PixelPlane& to, int factor, bool sparse) {
    for (int j = 0; j < from.Height; ++j) {
        std::uint16_t* rows[4];
        for (int r = 0; r < factor; ++r) rows[r] = to.Row(std::ptrdiff_t(j) * factor + r);
        if (factor == 2) EnlargeRow<Wide, 2>(from.Row(j), from.Width, rows, sparse);
        else EnlargeRow<Wide, 4>(from.Row(j), from.Width, rows, sparse);
    }
}

// ---- Entry points of one instruction set ----

template <class Wide>
void HalfEntry(const PixelSpan& span, std::uint32_t halfMask) {
    RunRows<HalfK, Wide>(span, halfMask);
}
template <class Wide>
void AddEntry(const PixelSpan& span, const PixelLayout& layout) {
    RunRows<AddK, Wide>(span, layout);
}
template <class Wide>
void SubEntry(const PixelSpan& span, const PixelLayout& layout) {
    RunRows<SubK, Wide>(span, layout);
}
template <class Wide>
void MaskEntry(const PixelSpan& span, std::uint32_t mask) {
    RunRows<MaskK, Wide>(span, mask);
}
template <class Wide>
void ScaleEntry(const PixelSpan& span, const PixelLayout& layout, const ScalePlan plan[3]) {
    bool general = false;
    for (int i = 0; i < 3; ++i) general = general || plan[i].Whole != 0 || plan[i].Negative;
    if (general) RunRows<ScaleGeneralK, Wide>(span, layout, plan);
    else RunRows<ScaleSimpleK, Wide>(span, layout, plan);
}
template <class Wide>
void MixEntry(const PixelSpan& span, const PixelLayout& layout, const MixPlan plan[3]) {
    bool corrected = false;
    for (int i = 0; i < 3; ++i) corrected = corrected || plan[i].Borrow || plan[i].Copy;
    if (corrected) RunRows<MixCorrectedK, Wide>(span, layout, plan);
    else RunRows<MixPlainK, Wide>(span, layout, plan);
}
template <class Wide>
void WideMixEntry(const PixelSpan& span, const PixelLayout& layout, const WideMixPlan plan[3]) {
    bool biased = true, unbiased = true;
    for (int i = 0; i < 3; ++i) {
        biased = biased && plan[i].Biased && plan[i].FromSrc == plan[0].FromSrc;
        unbiased = unbiased && plan[i].Bias == 0;
    }
    const bool fromSrc = plan[0].FromSrc;
    if (!biased) RunRows<WideMixK, Wide>(span, layout, plan);
    else if (unbiased && fromSrc) RunRows<UnbiasedFromSrcK, Wide>(span, layout, plan);
    else if (unbiased) RunRows<UnbiasedFromDstK, Wide>(span, layout, plan);
    else if (fromSrc) RunRows<BiasedFromSrcK, Wide>(span, layout, plan);
    else RunRows<BiasedFromDstK, Wide>(span, layout, plan);
}
template <class Wide>
void Blur2Entry(const PixelSpan& span, const PixelLayout& layout) {
    Blur2Rows<Wide>(span, layout);
}
template <class Wide>
void GrayEntry(const PixelSpan& span, const PixelLayout& layout) {
    RunRows<GrayK, Wide>(span, layout);
}

template <class Wide>
constexpr KernelSet MakeKernelSet(void (*rotate)(const RotateRows& rows)) {
    return KernelSet{&HalfEntry<Wide>,
                     &AddEntry<Wide>,
                     &SubEntry<Wide>,
                     &MaskEntry<Wide>,
                     &ScaleEntry<Wide>,
                     &MixEntry<Wide>,
                     &WideMixEntry<Wide>,
                     &Blur2Entry<Wide>,
                     &GrayEntry<Wide>,
                     &BoxBlurRows<Wide>,
                     &RiseRows,
                     &EnlargeRows<Wide>,
                     rotate};
}

}  // namespace
}  // namespace elDraw
