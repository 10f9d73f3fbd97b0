// The screen pixel effects on the back buffer: the box average and its fade,
// the rise's copies and averages with its skip counter, the zooms through
// object 0, the cut to the back buffer, and the lock bracket.
#include <functional>
#include <random>
#include <vector>

#include "effect_fixture.h"
#include "el/draw/draw_internal.h"
#include "el/draw/soft_blit_kernels.h"
#include "el/system/clock.h"
#include "platform/cpu.h"
#include "platform/testing.h"
#include "tests/soft_blit/plain_rules.h"

using namespace effecttest;

namespace {

constexpr std::uint16_t White = 0xFFFF;

// A w x h picture of the back buffer from (x, y), as plain rules see it.
struct Area {
    int x, y, w, h;
    std::vector<std::uint16_t> p;
    std::uint16_t& At(int i, int j) { return p[std::size_t(j) * w + i]; }
};

Area Read(IDirectDrawSurface* s, int x, int y, int w, int h) {
    Area a{x, y, w, h, std::vector<std::uint16_t>(std::size_t(w) * h)};
    Locked lock(s);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) a.At(i, j) = lock.Pixel16(x + i, y + j);
    return a;
}

// The box average at (i, j) of the area as it is now, with the fade.
std::uint16_t Box(Area& a, int i, int j, const bool fade[3]) {
    const int dx = i + 2 <= a.w ? 0 : a.w - i - 2, dy = j + 2 <= a.h ? 0 : a.h - j - 2;
    const std::uint16_t s[4] = {a.At(i + dx, j + dy), a.At(i + dx + 1, j + dy),
                                a.At(i + dx, j + dy + 1), a.At(i + dx + 1, j + dy + 1)};
    std::int32_t v[3];
    for (int f = 0; f < 3; ++f) {
        int sum = 0;
        for (std::uint16_t p : s) sum += plain::Field(plain::Rgb565, p, f);
        v[f] = sum / 4;
        if (fade[f] && v[f] > 0) v[f] -= 1;
    }
    return plain::Compose(plain::Rgb565, v[0], v[1], v[2]);
}

void BlurRule(Area& a, const bool fade[3]) {
    for (int j = 0; j < a.h; ++j)
        for (int i = 0; i < a.w; ++i) a.At(i, j) = Box(a, i, j, fade);
}

void RiseRule(Area& a, const bool fade[3], elDraw::RiseCounter& c) {
    for (int j = 1; j < a.h; ++j)
        for (int i = 0; i < a.w; ++i) {
            if (++c.Count >= c.Threshold) {
                a.At(i, j - 1) = a.At(i, j);
                c.Count = 0;
                c.Threshold = elSystem::Random() % 3;
            } else {
                a.At(i, j - 1) = Box(a, i, j, fade);
            }
        }
}

class ScreenEffectTest : public EffectTest {
protected:
    void Noise(int seed) {
        std::mt19937 rng(seed);
        Locked back(Back());
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) back.Pixel16(x, y) = std::uint16_t(rng());
    }
    static constexpr bool NoFade[3] = {false, false, false};
};

}  // namespace

TEST_F(ScreenEffectTest, BoxAverageOfWhiteOverBlackAndTheBlurOrder) {
    Fill(Back(), 0);
    SetPixelAt(Back(), 10, 10, White);
    SetPixelAt(Back(), 11, 10, White);
    EXPECT_EQ(elDraw::BlurRect(10, 10, 3, 2), 1);
    EXPECT_EQ(PixelAt(Back(), 10, 10), 0x7BEF);  // red 15, green 31, blue 15
    // Every pixel by the rule, in order, over already averaged neighbours;
    // widths that leave vector tails, on every instruction set.
    for (auto isa :
         {pf::SimdLevel::Plain, pf::SimdLevel::Sse2, pf::SimdLevel::Avx2, pf::SimdLevel::Avx512}) {
        if (pf::LimitSimdLevel(isa) != isa) continue;
        for (int w : {2, 3, 9, 17, 40, 333}) {
            SCOPED_TRACE(testing::Message() << "isa " << int(isa) << " width " << w);
            Noise(w);
            const bool fade[3] = {true, false, true};
            Area want = Read(Back(), 5, 7, w, 6);
            BlurRule(want, fade);
            EXPECT_EQ(elDraw::BlurRectFade(1, 0, 9, 5, 7, w, 6), 1);
            EXPECT_EQ(Read(Back(), 5, 7, w, 6).p, want.p);
            EXPECT_EQ(PixelAt(Back(), 5 + w, 7), Read(Back(), 5 + w, 7, 1, 1).p[0]);
        }
    }
    pf::LimitSimdLevel(pf::SimdLevel::Avx512);
}

TEST_F(ScreenEffectTest, BlurKeepsAUniformColourAndTheFadeDimsByOnePerCall) {
    Fill(Back(), 0x1234);
    elDraw::BlurRect(0, 0, 640, 480);
    EXPECT_EQ(Read(Back(), 0, 0, 640, 480).p, std::vector<std::uint16_t>(640 * 480, 0x1234));
    Fill(Back(), White);
    auto fields = [&](int x, int y) {
        const std::uint16_t p = PixelAt(Back(), x, y);
        return std::vector<int>{p >> 11, (p >> 5) & 63, p & 31};
    };
    // Far from the last column and row (whose lower values creep in by one
    // pixel a call), every field drops by 1 a call.
    const auto fadeOnce = [] { elDraw::BlurRectFade(1, 1, 1, 100, 100, 300, 300); };
    fadeOnce();
    EXPECT_EQ(fields(120, 120), (std::vector<int>{30, 62, 30}));
    for (int call = 2; call <= 31; ++call) fadeOnce();
    EXPECT_EQ(fields(120, 120), (std::vector<int>{0, 32, 0}));
    EXPECT_EQ(fields(399, 399), (std::vector<int>{0, 0, 0}));  // the last pixel drops faster
    for (int call = 32; call <= 63; ++call) fadeOnce();
    EXPECT_EQ(fields(120, 120), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(PixelAt(Back(), 400, 120), White);
    EXPECT_EQ(PixelAt(Back(), 120, 400), White);
}

TEST_F(ScreenEffectTest, RiseCopiesUpOneRowAndAveragesBetween) {
    // The first call of a run averages two pixels before its first copy.
    Noise(1);
    elSystem::SeedRandom(77);
    Area before = Read(Back(), 20, 30, 8, 3);
    Area want = before;
    elDraw::RiseCounter counter;
    RiseRule(want, NoFade, counter);
    elSystem::SeedRandom(77);
    EXPECT_EQ(elDraw::RiseRect(20, 30, 8, 3), 1);
    Area got = Read(Back(), 20, 30, 8, 3);
    EXPECT_EQ(got.p, want.p);
    EXPECT_NE(got.At(0, 0), before.At(0, 1));
    EXPECT_NE(got.At(1, 0), before.At(1, 1));
    EXPECT_EQ(got.At(2, 0), before.At(2, 1));  // the first copy, from one row below
    for (int i = 0; i < 8; ++i) EXPECT_EQ(got.At(i, 2), before.At(i, 2));  // the bottom row stays
    EXPECT_EQ(elDraw::RiseSkip.Count, counter.Count);
    EXPECT_EQ(elDraw::RiseSkip.Threshold, counter.Threshold);

    // The counters run on across calls; the fade darkens only averaged pixels.
    for (int call = 0; call < 3; ++call) {
        const bool fade[3] = {true, true, true};
        Area rise = Read(Back(), 3, 100, 71, 9);
        elDraw::RiseCounter c = elDraw::RiseFadeSkip;
        elSystem::SeedRandom(5 + call);
        RiseRule(rise, fade, c);
        elSystem::SeedRandom(5 + call);
        EXPECT_EQ(elDraw::RiseRectFade(1, 2, 3, 3, 100, 71, 9), 1);
        EXPECT_EQ(Read(Back(), 3, 100, 71, 9).p, rise.p);
        EXPECT_EQ(elDraw::RiseFadeSkip.Count, c.Count);
        EXPECT_EQ(elDraw::RiseFadeSkip.Threshold, c.Threshold);
    }

    // One colour stays one colour; a height of 1 changes nothing but still locks.
    Fill(Back(), 0x5555);
    elDraw::RiseRect(0, 0, 640, 480);
    EXPECT_EQ(Read(Back(), 0, 0, 640, 480).p, std::vector<std::uint16_t>(640 * 480, 0x5555));
    pf::FailDisplayCall(pf::DisplayCall::Lock, 1);
    EXPECT_EQ(elDraw::RiseRect(0, 0, 640, 1), 0);
    EXPECT_EQ(elDraw::RiseRect(0, 0, 640, 1), 1);
    EXPECT_EQ(pf::LockedSurfaceCount(), 0);
}

TEST_F(ScreenEffectTest, ZoomsEnlargeIntoObjectZeroAndPutItBack) {
    Noise(3);
    const Area quarter = Read(Back(), 0, 0, 320, 240);
    EXPECT_EQ(elDraw::ZoomRect2(0, 0, 320, 240, 0), 1);
    {
        Locked back(Back()), buffer(Surface(0));
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const std::uint16_t want = quarter.p[std::size_t(y / 2) * 320 + x / 2];
                ASSERT_EQ(back.Pixel16(x, y), want) << x << "," << y;
                ASSERT_EQ(buffer.Pixel16(x, y), want);
            }
    }
    // Sparse over a black object 0: one lit pixel in every 2 x 2 block.
    Fill(Surface(0), 0);
    Fill(Back(), White);
    EXPECT_EQ(elDraw::ZoomRect2(100, 50, 10, 10, 1), 1);
    for (int y = 50; y < 70; ++y)
        for (int x = 100; x < 120; ++x)
            EXPECT_EQ(PixelAt(Back(), x, y), (x % 2 == 0 && y % 2 == 0) ? White : 0) << x << "," << y;
    EXPECT_EQ(PixelAt(Back(), 120, 50), White);
    // 4x: dense cells and, sparse, the top-left quarter of each cell.
    Noise(4);
    const Area small = Read(Back(), 200, 100, 5, 3);
    EXPECT_EQ(elDraw::ZoomRect4(200, 100, 5, 3, 0), 1);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(PixelAt(Back(), 200 + x, 100 + y), small.p[std::size_t(y / 4) * 5 + x / 4]);
    Fill(Surface(0), 0x0F0F);
    Noise(5);
    const Area dots = Read(Back(), 200, 100, 5, 3);
    EXPECT_EQ(elDraw::ZoomRect4(200, 100, 5, 3, 7), 1);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(PixelAt(Back(), 200 + x, 100 + y),
                      (x % 4 < 2 && y % 4 < 2) ? dots.p[std::size_t(y / 4) * 5 + x / 4] : 0x0F0F);
    // The put-back is clipped.
    elDraw::SetClip(0, 0, 210, 480);
    Fill(Back(), 0x1111);
    elDraw::ZoomRect2(200, 0, 8, 8, 0);
    EXPECT_EQ(PixelAt(Back(), 209, 0), 0x1111);
    EXPECT_EQ(PixelAt(Back(), 210, 0), 0x1111);
}

TEST_F(ScreenEffectTest, EnlargementOnEveryInstructionSet) {
    // 37 pixels wide: whole vectors and a rest on every set; object 0 keeps its
    // words between the sparse dots.
    for (auto isa :
         {pf::SimdLevel::Plain, pf::SimdLevel::Sse2, pf::SimdLevel::Avx2, pf::SimdLevel::Avx512}) {
        if (pf::LimitSimdLevel(isa) != isa) continue;
        for (int factor : {2, 4})
            for (int sparse : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "isa " << int(isa) << " factor " << factor << " sparse " << sparse);
                Noise(factor + sparse);
                Fill(Surface(0), 0x0F0F);
                const Area from = Read(Back(), 10, 20, 37, 5);
                const auto zoom = factor == 2 ? elDraw::ZoomRect2 : elDraw::ZoomRect4;
                EXPECT_EQ(zoom(10, 20, 37, 5, sparse), 1);
                const Area got = Read(Surface(0), 0, 0, 37 * factor + 1, 5 * factor + 1);
                for (int y = 0; y <= 5 * factor; ++y)
                    for (int x = 0; x <= 37 * factor; ++x) {
                        const bool inside = x < 37 * factor && y < 5 * factor;
                        const bool lit = !sparse || (x % factor < factor / 2 && y % factor < factor / 2);
                        const std::uint16_t want =
                            inside && lit ? from.p[std::size_t(y / factor) * 37 + x / factor] : 0x0F0F;
                        ASSERT_EQ(got.p[std::size_t(y) * got.w + x], want) << x << "," << y;
                    }
            }
    }
    pf::LimitSimdLevel(pf::SimdLevel::Avx512);
}

TEST_F(ScreenEffectTest, RectanglesAreCutToTheBackBufferAndLocksFailCleanly) {
    // Sizes read as unsigned, rectangles past the edges: the same as the part on the screen.
    struct Case {
        std::function<int()> odd, cut;
    } cases[] = {
        {[] { return elDraw::BlurRect(600, 460, 100, 100); }, [] { return elDraw::BlurRect(600, 460, 40, 20); }},
        {[] { return elDraw::BlurRect(10, 10, -1, -1); }, [] { return elDraw::BlurRect(10, 10, 630, 470); }},
        {[] { return elDraw::ZoomRect4(500, 400, 400, 400, 0); }, [] { return elDraw::ZoomRect4(500, 400, 140, 80, 0); }},
        {[] { return elDraw::ZoomRect2(0, 0, 640, 480, 0); }, [] { return elDraw::ZoomRect2(0, 0, 320, 240, 0); }},
        {[] { return elDraw::ZoomRect2(-10, -10, -1, 5, 1); }, [] { return 1; }},
        {[] { return elDraw::BlurRect(300, 3, 1, 50); }, [] { return 1; }},  // width 1: nothing
        {[] { return elDraw::RiseRect(-50, -50, 80, 80); }, [] { return elDraw::RiseRect(0, 0, 30, 30); }},
    };
    for (const Case& c : cases) {
        Noise(9);
        Fill(Surface(0), 0);
        elSystem::SeedRandom(3);
        EXPECT_EQ(c.odd(), 1);
        const Area odd = Read(Back(), 0, 0, 640, 480);
        Noise(9);
        Fill(Surface(0), 0);
        elSystem::SeedRandom(3);
        elDraw::RiseSkip = elDraw::RiseCounter{};
        EXPECT_EQ(c.cut(), 1);
        EXPECT_EQ(Read(Back(), 0, 0, 640, 480).p, odd.p);
        elDraw::RiseSkip = elDraw::RiseCounter{};
    }

    // A failed lock: 0, nothing changed, nothing left locked.
    const Area before = Read(Back(), 0, 0, 640, 480);
    for (int nth : {1, 2}) {
        pf::FailDisplayCall(pf::DisplayCall::Lock, nth);
        EXPECT_EQ(elDraw::ZoomRect2(0, 0, 100, 100, 0), 0) << nth;
        EXPECT_EQ(pf::LockedSurfaceCount(), 0);
    }
    pf::FailDisplayCall(pf::DisplayCall::Lock, 1);
    EXPECT_EQ(elDraw::BlurRectFade(1, 1, 1, 0, 0, 100, 100), 0);
    EXPECT_EQ(Read(Back(), 0, 0, 640, 480).p, before.p);
    EXPECT_EQ(pf::LockedSurfaceCount(), 0);
}
