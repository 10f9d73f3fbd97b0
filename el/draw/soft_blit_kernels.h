// Pixel kernels of the software blitters: pure functions over the pixels of a
// locked source and destination, with no clipping and no surfaces. A source
// pixel of 0 always leaves its destination pixel as it was. Every kernel gives
// exactly the result of its plain per-pixel rule; the float rules (brightness
// and weighted mix) are turned into integer forms per call, checked against the
// rule for every field value, and evaluated by the rule itself where no
// integer form exists.
#pragma once
#include <cstddef>
#include <cstdint>

namespace elDraw {

// The three colour fields of a 16-bit pixel p, index 0 red, 1 green, 2 blue:
// field i is (p >> Shift[i]) & Max[i]. A pixel is composed as the OR of each
// value shifted left by its Shift, unmasked, of which the low 16 bits count.
struct PixelLayout {
    int Shift[3] = {11, 5, 0};
    std::uint32_t Max[3] = {31, 63, 31};
    std::uint32_t HalfMask = 0x7BEF;  // every field's (Max >> 1) << Shift
};

// A layout the kernels serve: three disjoint non-empty fields inside 16 bits.
bool IsKernelLayout(const PixelLayout& layout);

// Width x Height pixels of a source and a destination; pitches in pixels.
struct PixelSpan {
    const std::uint16_t* Src = nullptr;
    std::ptrdiff_t SrcPitch = 0;
    std::uint16_t* Dst = nullptr;
    std::ptrdiff_t DstPitch = 0;
    int Width = 0;
    int Height = 0;
};

// trunc(f * factor) for every field value f in 0..max, as the low 16 bits of
// f * Whole + ((f * Fraction) >> 16), negated when Negative.
struct ScalePlan {
    bool Usable = false;
    bool Negative = false;
    std::uint16_t Whole = 0;
    std::uint16_t Fraction = 0;
};
ScalePlan MakeScalePlan(float factor, std::uint32_t fieldMax);

// trunc(s * alpha + d * rest) for every pair of field values s, d in 0..max,
// rest being 1 - alpha as a float: s when Copy, else
// d + ((2 (s - d) * Weight) >> 16) with an arithmetic shift, less 1 where
// s == d > 0 when Borrow is set.
struct MixPlan {
    bool Usable = false;
    bool Copy = false;
    bool Borrow = false;
    std::int16_t Weight = 0;
};
MixPlan MakeMixPlan(float alpha, float rest, std::uint32_t fieldMax);

// trunc(s * alpha + d * rest) as (s * A + d * R) >> 30, where A = alpha * 2^30
// and R = rest * 2^30 are exact integers (alpha in [2^-7, 1)), each given as
// its high and low 15 bits. Where Biased, also as
// base + ((s * SrcWeight + d * DstWeight + Bias) >> Shift) in 16-bit words,
// base being s when FromSrc and d otherwise, the sum inside the signed 16-bit
// range and the shift arithmetic, for every pair of field values up to the
// field maximum it was found for.
struct WideMixPlan {
    bool Usable = false;
    std::uint16_t AlphaHigh = 0, AlphaLow = 0, RestHigh = 0, RestLow = 0;
    bool Biased = false;
    bool FromSrc = false;
    std::int16_t SrcWeight = 0, DstWeight = 0, Bias = 0;
    int Shift = 0;
};
WideMixPlan MakeWideMixPlan(float alpha, float rest);
// Finds the 16-bit form of a usable plan for field values up to fieldMax (at
// most 63) with the given base; false, leaving the plan as it was, if none is
// found.
bool FindBiasedMix(WideMixPlan& plan, float alpha, float rest, std::uint32_t fieldMax,
                   bool fromSrc);

// The brightness rule's factors of the three fields and their plans.
struct BrightParams {
    float Factor[3] = {1, 1, 1};
    ScalePlan Plan[3];
    bool Fast = false;  // every plan usable
};
BrightParams MakeBrightParams(const PixelLayout& layout, float red, float green, float blue);

// The weighted mix's alphas, their complements (computed once, as floats), and
// the way it is worked: the short integer form, the wide one, or the rule itself.
enum class AlphaRoute { Mix, WideMix, Rule };
struct AlphaParams {
    float Alpha[3] = {1, 1, 1};
    float Rest[3] = {0, 0, 0};
    MixPlan Plan[3];
    WideMixPlan Wide[3];
    AlphaRoute Route = AlphaRoute::Rule;
};
AlphaParams MakeAlphaParams(const PixelLayout& layout, float red, float green, float blue);

// The per-pixel rules, for a non-zero source pixel s over the destination d.
// ((s >> 1) & halfMask) + ((d >> 1) & halfMask).
void HalfKernel(const PixelSpan& span, std::uint32_t halfMask);
// Each field min(sF + dF, max).
void AddKernel(const PixelSpan& span, const PixelLayout& layout);
// Each destination field max(dF - red of s, 0).
void SubKernel(const PixelSpan& span, const PixelLayout& layout);
// s & mask.
void MaskKernel(const PixelSpan& span, std::uint32_t mask);
// Each field trunc(sF * factor).
void BrightKernel(const PixelSpan& span, const PixelLayout& layout, const BrightParams& params);
// Each field trunc(sF * alpha + dF * rest).
void AlphaKernel(const PixelSpan& span, const PixelLayout& layout, const AlphaParams& params);
// Each field the average of a size x size box of the source that starts at the
// pixel and is pulled back inside the span at its right and bottom edges. A box
// larger than the span is cut to it and averaged over the pixels it holds.
// Sizes below 1 draw nothing.
void BlurKernel(const PixelSpan& span, const PixelLayout& layout, int size);
// The box average by the general loop, without the size-2 path (for checks).
void BlurKernelGeneral(const PixelSpan& span, const PixelLayout& layout, int size);
// Grey from the three fields: (r + g + b) / 3 in every field when red and green
// have the same maximum, else (r + g / 2 + b) / 3 with green receiving it doubled.
void GrayKernel(const PixelSpan& span, const PixelLayout& layout);

// A rectangle of one surface, reworked in place; pitch in pixels.
struct PixelPlane {
    std::uint16_t* Pixels = nullptr;
    std::ptrdiff_t Pitch = 0;
    int Width = 0, Height = 0;
    std::uint16_t* Row(std::ptrdiff_t y) const { return Pixels + y * Pitch; }
};
// The fields (0 red, 1 green, 2 blue) that a fade lowers by 1 where their box
// average is above 0.
struct BoxFade {
    bool Field[3] = {false, false, false};
};
// Every pixel of the plane replaced, in order and in place, by the average of
// the 2 x 2 box from it to the right and down (pulled back to end at the last
// column and row), faded. Planes narrower or lower than 2 are left alone.
void BoxBlurKernel(const PixelPlane& plane, const PixelLayout& layout, const BoxFade& fade);
// The rise's skip counter and threshold, kept from call to call.
struct RiseCounter {
    std::int32_t Count = 0;
    std::int32_t Threshold = 3;
};
// Rows 0..h-2 rebuilt from the rows below them, pixel by pixel in order: a
// plain copy from below each time the counter reaches the threshold (which
// then becomes random() % 3), the faded box average of the pixel below
// otherwise. Planes narrower or lower than 2 are left alone.
void RiseKernel(const PixelPlane& plane, const PixelLayout& layout, const BoxFade& fade,
                RiseCounter& counter, int (*random)());
// Every pixel of `from` into the factor x factor cell (factor 2 or 4) of `to`
// that starts at factor times its position; sparse, only the cell's top-left
// (factor / 2) x (factor / 2) block, the rest of `to` keeping its pixels.
void EnlargeKernel(const PixelPlane& from, const PixelPlane& to, int factor, bool sparse);

// The conversion of the rules: truncation toward zero; a value outside the
// 32-bit range (or not a number) gives 0x80000000, as the processor's
// truncating conversion does.
inline std::int32_t TruncToInt(double value) {
    if (value > -2147483649.0 && value < 2147483648.0) return std::int32_t(value);
    return INT32_MIN;
}

}  // namespace elDraw
