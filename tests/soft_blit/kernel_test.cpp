// The pixel kernels against the plain per-pixel rules, on every instruction
// set this processor has, over row widths that exercise full and partial
// vectors, and for the float rules over sweeps of factors and alphas with every
// 5- and 6-bit field value (and every pair of them for the mix).
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>
#include <string>

#include "el/draw/soft_blit_kernels.h"
#include "plain_rules.h"
#include "platform/cpu.h"

using plain::Picture;

namespace {

const int Widths[] = {1, 2, 3, 7, 8, 9, 15, 16, 17, 31, 33, 60, 64, 70};

template <class F>
void ForEachIsa(F f) {
    for (pf::SimdLevel isa :
         {pf::SimdLevel::Plain, pf::SimdLevel::Sse2, pf::SimdLevel::Avx2, pf::SimdLevel::Avx512}) {
        if (pf::LimitSimdLevel(isa) != isa) continue;
        SCOPED_TRACE("isa " + std::to_string(int(isa)));
        f();
    }
    pf::LimitSimdLevel(pf::SimdLevel::Avx512);
}

// Random pixels, about a third of them black.
Picture RandomPicture(int w, int h, std::mt19937& rng) {
    Picture p(w, h);
    for (std::uint16_t& v : p.pixels) v = rng() % 3 == 0 ? 0 : std::uint16_t(rng());
    return p;
}

::testing::AssertionResult SamePictures(const Picture& got, const Picture& want) {
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.pitch; ++x)
            if (got.At(x, y) != want.At(x, y))
                return ::testing::AssertionFailure()
                       << "at (" << x << ", " << y << ") got " << std::hex << got.At(x, y)
                       << " want " << want.At(x, y);
    return ::testing::AssertionSuccess();
}

template <class Kernel, class Rule>
void CheckOnEveryWidth(const plain::PixelLayout& layout, Kernel kernel, Rule rule) {
    std::mt19937 rng(7);
    for (int w : Widths) {
        SCOPED_TRACE("width " + std::to_string(w));
        const Picture src = RandomPicture(w, 3, rng);
        const Picture dst = RandomPicture(w, 3, rng);
        const Picture want = plain::Apply(src, dst, rule);
        ForEachIsa([&] {
            Picture got = dst;
            kernel(plain::SpanOf(src, got));
            EXPECT_TRUE(SamePictures(got, want));
        });
    }
}

// One row with every value of every field: red and blue i mod 32, green i.
Picture EveryFieldValue(const plain::PixelLayout& l) {
    Picture p(64, 1);
    for (int i = 0; i < 64; ++i)
        p.At(i, 0) = plain::Compose(l, i & int(l.Max[0]), i & int(l.Max[1]),
                                    (i + 17) & int(l.Max[2]));
    return p;
}

// The tested field takes s = column and d = row, every pair; the other fields
// of s are 1 (so no source pixel is black) and of d vary.
struct PairPictures {
    Picture src{64, 64}, dst{64, 64};
    PairPictures(const plain::PixelLayout& l, int field) {
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                std::int32_t s[3] = {1, 1, 1}, d[3];
                for (int i = 0; i < 3; ++i) d[i] = (x + 3 * y) & int(l.Max[i]);
                s[field] = x & int(l.Max[field]);
                d[field] = y & int(l.Max[field]);
                src.At(x, y) = plain::Compose(l, s[0], s[1], s[2]);
                dst.At(x, y) = plain::Compose(l, d[0], d[1], d[2]);
            }
    }
};

float FloatOf(std::uint32_t bits) { return std::bit_cast<float>(bits); }
std::uint32_t BitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }

// Floats within `around` steps of every fraction p/q with q up to 63: the
// factors at which trunc(f * k) changes for some field value.
std::vector<float> NearFractions(int around) {
    std::vector<float> out;
    for (int q = 1; q <= 63; ++q)
        for (int p = 0; p <= q; ++p) {
            const std::uint32_t centre = BitsOf(float(double(p) / q));
            for (int k = -around; k <= around; ++k)
                if (std::int64_t(centre) + k >= 0) out.push_back(FloatOf(centre + k));
        }
    return out;
}

std::vector<float> RandomUnitFloats(int count, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<std::uint32_t> bits(0, BitsOf(1.0f));
    std::vector<float> out;
    for (int i = 0; i < count; ++i) out.push_back(FloatOf(bits(rng)));
    return out;
}

const float Outside[] = {-0.0f, -0.25f, -1.0f, 1.5f, 2.0f, 3.999f, 1000.5f, 1e9f, 3e38f, 1e-40f,
                         INFINITY, -INFINITY, NAN};

}  // namespace

TEST(KernelRules, IntegerRulesOnEveryWidth) {
    for (const plain::PixelLayout* l : {&plain::Rgb565, &plain::Rgb555}) {
        SCOPED_TRACE("layout red shift " + std::to_string(l->Shift[0]));
        CheckOnEveryWidth(*l, [&](auto span) { elDraw::HalfKernel(span, l->HalfMask); },
                          plain::Half(*l));
        CheckOnEveryWidth(*l, [&](auto span) { elDraw::AddKernel(span, *l); }, plain::Add(*l));
        CheckOnEveryWidth(*l, [&](auto span) { elDraw::SubKernel(span, *l); }, plain::Sub(*l));
        CheckOnEveryWidth(*l, [&](auto span) { elDraw::GrayKernel(span, *l); }, plain::Gray(*l));
        for (std::uint32_t mask : {0x0000u, 0xF800u, 0x07FFu, 0xFFFFu})
            CheckOnEveryWidth(*l, [&](auto span) { elDraw::MaskKernel(span, mask); },
                              plain::Mask(mask));
    }
}

TEST(KernelRules, BlurBySizeAndShape) {
    std::mt19937 rng(11);
    for (const plain::PixelLayout* l : {&plain::Rgb565, &plain::Rgb555})
        for (int n = 1; n <= 4; ++n)
            for (int w : Widths)
                for (int h : {1, 2, 3, 5}) {
                    if (n > w || n > h) continue;
                    SCOPED_TRACE("size " + std::to_string(n) + " area " + std::to_string(w) + "x" +
                                 std::to_string(h));
                    const Picture src = RandomPicture(w, h, rng);
                    const Picture dst = RandomPicture(w, h, rng);
                    const Picture want = plain::Blur(*l, src, dst, n);
                    Picture general = dst;
                    elDraw::BlurKernelGeneral(plain::SpanOf(src, general), *l, n);
                    EXPECT_TRUE(SamePictures(general, want));
                    ForEachIsa([&] {
                        Picture got = dst;
                        elDraw::BlurKernel(plain::SpanOf(src, got), *l, n);
                        EXPECT_TRUE(SamePictures(got, want));
                    });
                }
}

TEST(KernelRules, BlurBoxLargerThanTheAreaIsCutToIt) {
    const plain::PixelLayout& l = plain::Rgb565;
    Picture src(2, 1), dst(2, 1);
    src.At(0, 0) = plain::Compose(l, 10, 20, 30);
    src.At(1, 0) = plain::Compose(l, 20, 41, 1);
    elDraw::BlurKernel(plain::SpanOf(src, dst), l, 3);  // box 2 x 1, divided by 2
    EXPECT_EQ(dst.At(0, 0), plain::Compose(l, 15, 30, 15));
    EXPECT_EQ(dst.At(1, 0), plain::Compose(l, 15, 30, 15));
    Picture untouched(2, 1);
    elDraw::BlurKernel(plain::SpanOf(src, untouched), l, 0);
    EXPECT_EQ(untouched.At(0, 0), 0);
}

// Factors over the whole range callers pass, 0..1, and outside it, where the
// rule is defined too. Over 0..1 the results for the field values 0..63 change
// only at fractions p/q with q <= 63; between two neighbouring ones every
// factor gives the same results and the same integer form. The floats at and
// next to every such fraction, a dense grid and random floats (and the factors
// FadeLevel / 10 the fonts pass) therefore stand for every float in 0..1.
TEST(KernelRules, BrightnessFactorSweep) {
    std::vector<float> factors;
    for (int i = 0; i <= (1 << 18); ++i) factors.push_back(float(i) / float(1 << 18));
    for (int j = 0; j <= 2560; ++j) factors.push_back(float(j) / 256.0f / 10);  // FadeLevel / 10
    for (float f : NearFractions(4)) factors.push_back(f);
    for (float f : RandomUnitFloats(100000, 3)) factors.push_back(f);
    for (float f : Outside) factors.push_back(f);
    int fallbacks = 0;
    for (const plain::PixelLayout* l : {&plain::Rgb565, &plain::Rgb555}) {
        const Picture src = EveryFieldValue(*l);
        const Picture dst(64, 1);
        for (float k : factors) {
            const elDraw::BrightParams params = elDraw::MakeBrightParams(*l, k, k, k);
            if (k >= 0 && k <= 1) {
                ASSERT_TRUE(params.Fast) << "factor " << k;
            } else if (!params.Fast) {
                ++fallbacks;
            }
            const Picture want = plain::Apply(src, dst, plain::Bright(*l, k, k, k));
            ForEachIsa([&] {
                Picture got = dst;
                elDraw::BrightKernel(plain::SpanOf(src, got), *l, params);
                ASSERT_TRUE(SamePictures(got, want)) << "factor " << k << " bits " << std::hex
                                                     << BitsOf(k);
            });
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_GT(fallbacks, 0);  // the rule itself ran for some factors outside 0..1
}

TEST(KernelRules, BrightnessPerField) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(0, 1);
    const plain::PixelLayout& l = plain::Rgb565;
    const Picture src = EveryFieldValue(l);
    const Picture dst(64, 1);
    for (int i = 0; i < 2000; ++i) {
        const float r = unit(rng), g = i % 3 ? unit(rng) : 1.0f, b = i % 5 ? unit(rng) : 1.5f;
        const Picture want = plain::Apply(src, dst, plain::Bright(l, r, g, b));
        ForEachIsa([&] {
            Picture got = dst;
            elDraw::BrightKernel(plain::SpanOf(src, got), l, elDraw::MakeBrightParams(l, r, g, b));
            ASSERT_TRUE(SamePictures(got, want)) << r << " " << g << " " << b;
        });
        if (HasFatalFailure()) return;
    }
}

// Alphas over 0..1 (densely, next to every fraction with a denominator up to
// 63, at random, and tiny ones), and outside, against every pair of field
// values, by every route an alpha can take.
TEST(KernelRules, AlphaSweepOverEveryFieldPair) {
    std::vector<float> alphas;
    for (int i = 0; i <= 4096; ++i) alphas.push_back(float(i) / 4096.0f);
    for (int i = 0; i <= 1000; ++i) alphas.push_back(float(i) / 1000.0f);
    for (float f : NearFractions(2)) alphas.push_back(f);
    for (float f : RandomUnitFloats(3000, 9)) alphas.push_back(f);
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < 3000; ++i) alphas.push_back(unit(rng));
    for (int e = 7; e <= 30; ++e) {
        const float t = std::ldexp(1.0f, -e);
        alphas.push_back(t);
        alphas.push_back(std::nextafter(t, 1.0f));
        alphas.push_back(std::nextafter(t, 0.0f));
    }
    for (float f : Outside) alphas.push_back(f);
    int routes[3] = {0, 0, 0};
    int biasedWays = 0;
    const plain::PixelLayout& l = plain::Rgb565;
    const PairPictures pairs[3] = {PairPictures(l, 0), PairPictures(l, 1), PairPictures(l, 2)};
    for (float a : alphas) {
        const elDraw::AlphaParams params = elDraw::MakeAlphaParams(l, a, a, a);
        ++routes[int(params.Route)];
        if (a >= 0x1p-7f && a <= 1.0f) {
            ASSERT_NE(params.Route, elDraw::AlphaRoute::Rule) << "alpha " << a;
        }
        std::vector<elDraw::AlphaParams> ways{params};
        if (params.Route == elDraw::AlphaRoute::Mix && params.Wide[0].Usable) {
            ways.push_back(params);
            ways.back().Route = elDraw::AlphaRoute::WideMix;
            // The 16-bit form of the wide mix, where one exists, for every fourth alpha.
            elDraw::AlphaParams biased = ways.back();
            bool found = routes[int(elDraw::AlphaRoute::Mix)] % 4 == 0;
            for (int i = 0; i < 3 && found; ++i)
                found = elDraw::FindBiasedMix(biased.Wide[i], biased.Alpha[i], biased.Rest[i],
                                              l.Max[i], a >= 0.5f);
            if (found) {
                ways.push_back(biased);
                ++biasedWays;
            }
        }
        for (const PairPictures& p : pairs) {
            const Picture want = plain::Apply(p.src, p.dst, plain::Alpha(l, a, a, a));
            for (const elDraw::AlphaParams& way : ways)
                ForEachIsa([&] {
                    Picture got = p.dst;
                    elDraw::AlphaKernel(plain::SpanOf(p.src, got), l, way);
                    ASSERT_TRUE(SamePictures(got, want))
                        << "alpha " << a << " bits " << std::hex << BitsOf(a) << " route "
                        << int(way.Route);
                });
            if (HasFatalFailure()) return;
        }
    }
    EXPECT_GT(routes[int(elDraw::AlphaRoute::Mix)], 0);
    EXPECT_GT(routes[int(elDraw::AlphaRoute::WideMix)], 0);
    EXPECT_GT(routes[int(elDraw::AlphaRoute::Rule)], 0);
    EXPECT_GT(biasedWays, 100) << "the 16-bit wide form was tried";
}

TEST(KernelRules, AlphaPerFieldWithCopiedAndKeptFields) {
    std::mt19937 rng(13);
    std::uniform_real_distribution<float> unit(0, 1);
    const plain::PixelLayout& l = plain::Rgb565;
    const PairPictures pairs[3] = {PairPictures(l, 0), PairPictures(l, 1), PairPictures(l, 2)};
    const float edge[] = {0.0f, 1.0f, 0.5f, 1e-9f};
    for (int i = 0; i < 300; ++i) {
        float a[3] = {unit(rng), unit(rng), unit(rng)};
        a[i % 3] = edge[(i / 3) % 4];
        const elDraw::AlphaParams params = elDraw::MakeAlphaParams(l, a[0], a[1], a[2]);
        for (const PairPictures& p : pairs) {
            const Picture want = plain::Apply(p.src, p.dst, plain::Alpha(l, a[0], a[1], a[2]));
            ForEachIsa([&] {
                Picture got = p.dst;
                elDraw::AlphaKernel(plain::SpanOf(p.src, got), l, params);
                ASSERT_TRUE(SamePictures(got, want)) << a[0] << " " << a[1] << " " << a[2];
            });
            if (HasFatalFailure()) return;
        }
    }
}

TEST(KernelRules, FloatRulesOnEveryWidth) {
    for (const plain::PixelLayout* l : {&plain::Rgb565, &plain::Rgb555}) {
        const elDraw::BrightParams bright = elDraw::MakeBrightParams(*l, 0.3f, 0.7f, 0.5f);
        CheckOnEveryWidth(*l, [&](auto span) { elDraw::BrightKernel(span, *l, bright); },
                          plain::Bright(*l, 0.3f, 0.7f, 0.5f));
        const elDraw::AlphaParams alpha = elDraw::MakeAlphaParams(*l, 0.3f, 0.3f, 0.3f);
        CheckOnEveryWidth(*l, [&](auto span) { elDraw::AlphaKernel(span, *l, alpha); },
                          plain::Alpha(*l, 0.3f, 0.3f, 0.3f));
    }
}

TEST(KernelRules, LayoutsTheKernelsServe) {
    EXPECT_TRUE(elDraw::IsKernelLayout(plain::Rgb565));
    EXPECT_TRUE(elDraw::IsKernelLayout(plain::Rgb555));
    const elDraw::PixelLayout rgb888{{16, 8, 0}, {255, 255, 255}, 0x7F7F7F};
    EXPECT_FALSE(elDraw::IsKernelLayout(rgb888));
    const elDraw::PixelLayout overlapping{{11, 5, 5}, {31, 63, 31}, 0};
    EXPECT_FALSE(elDraw::IsKernelLayout(overlapping));
    const elDraw::PixelLayout empty{{0, 0, 0}, {0, 0, 0}, 0};
    EXPECT_FALSE(elDraw::IsKernelLayout(empty));
    // A layout the kernels do not serve draws nothing (and reads nothing it should not).
    Picture src(4, 1), dst(4, 1);
    src.At(0, 0) = 0xFFFF;
    elDraw::AddKernel(plain::SpanOf(src, dst), rgb888);
    EXPECT_EQ(dst.At(0, 0), 0);
}
