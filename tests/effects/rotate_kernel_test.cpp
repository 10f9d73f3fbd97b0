// The rotating blitters' walks against the rule written out pixel by pixel:
// every division by 360 the vector walk can meet, and whole blits over random
// angles, zooms, rectangles and clip rectangles on both instruction sets.
#include <functional>
#include <random>
#include <vector>

#include "effect_fixture.h"
#include "el/draw/rotate_rows.h"
#include "el/draw/soft_blit_kernels.h"
#include "platform/cpu.h"

using namespace effecttest;

namespace {

bool HaveAvx2() { return pf::CpuSimdLevel() >= pf::SimdLevel::Avx2; }

}  // namespace

TEST(RotateRows, TheVectorDivisionBy360IsExactOverItsWholeRange) {
    if (!HaveAvx2()) GTEST_SKIP() << "no AVX2 here";
    constexpr std::int32_t limit = elDraw::VectorPositionLimit - 1;
    // One destination pixel for each position from -limit to limit, so both signs and zero are
    // covered.
    constexpr int n = 2 * limit + 1;
    // Column map: quotient q (from -2048) to q + 2048; one row; source pixel t is t + 1.
    std::vector<std::int32_t> columns(4097), rows{0}, spans{0, n};
    // One element more than the column map can reach; it stays 0.
    std::vector<std::uint16_t> src(4097 + 1);
    // Pixels start at 1, so a destination pixel left unwritten (0) can't pass for a drawn one.
    for (int t = 0; t < 4097; ++t) columns[std::size_t(t)] = t, src[std::size_t(t)] = std::uint16_t(t + 1);
    std::vector<std::uint16_t> scalar(n), vector(n);
    elDraw::RotateRows k;
    k.U = -limit;
    k.DU = 1;
    k.Columns = n;
    k.Rows = 1;
    k.ColumnMap = columns.data();
    // The map's first entry stands for quotient -2048. Position -361 gives quotient -1, entry 2047
    // and pixel 2048.
    k.ColumnStart = -2048;
    k.RowMap = rows.data();
    k.Src = src.data();
    k.Spans = spans.data();
    k.Dst = scalar.data();
    elDraw::RotateRowsScalar(k);
    k.Dst = vector.data();
    elDraw::RotateRowsAvx2(k);
    for (int i = 0; i < n; ++i) {
        const std::int32_t u = -limit + i;
        // C++ division truncates towards zero, so -359 to 359 all share quotient 0; rounding down
        // would fail here for negative positions.
        ASSERT_EQ(scalar[std::size_t(i)], u / 360 + 2048 + 1) << u;
        ASSERT_EQ(vector[std::size_t(i)], scalar[std::size_t(i)]) << u;
    }
}

namespace {

class RotateIsaTest : public EffectTest {
protected:
    // The rule written out pixel by pixel over the whole destination, on a grey screen.
    std::vector<std::uint16_t> Reference(int dl, int dt, int dr, int db, int angle, const float* zoom,
                                         bool tile, int l, int t, int r, int b) {
        std::vector<std::uint16_t> screen(640 * 480, Grey);
        Locked src(Surface(sprite_));
        const RECT clip = elDraw::ClipRect;
        const int W = dr - dl, H = db - dt, sw = r - l, sh = b - t;
        const int a = (angle % 360 + 360) % 360;
        const int SIN = elDraw::SineTable[a], COS = elDraw::SineTable[a + 90];
        const int hw = W / 2, hh = H / 2, ox = (W - sw) / 2, oy = (H - sh) / 2;
        auto map = [&](long long n, int size, long long& out) {
            long long c = zoom ? elDraw::TruncToInt(float(n) / *zoom) : n;
            if (tile) c = (c < 0 ? -c : c) % size;
            out = c;
            return c >= 0 && c < size;
        };
        for (int j = 0; j < H; ++j)
            for (int i = 0; i < W; ++i) {
                const long long U = 360LL * hw + (i - hw) * COS - (j - hh) * SIN;
                const long long V = 360LL * hh + (i - hw) * SIN + (j - hh) * COS;
                long long c, rr;
                if (!map(U / 360 - ox, sw, c) || !map(V / 360 - oy, sh, rr)) continue;
                const int x = dl + i, y = dt + j;
                if (x < clip.left || x >= clip.right || y < clip.top || y >= clip.bottom) continue;
                const std::uint16_t p = src.Pixel16(l + int(c), t + int(rr));
                if (p) screen[std::size_t(y) * 640 + x] = p;
            }
        return screen;
    }
    std::vector<std::uint16_t> Draw(pf::SimdLevel level, const std::function<int()>& draw) {
        pf::LimitSimdLevel(level);
        std::vector<std::uint16_t> pixels = Screen(draw);
        pf::LimitSimdLevel(pf::SimdLevel::Avx512);
        return pixels;
    }
};

}  // namespace

TEST_F(RotateIsaTest, VectorAndPlainWalksDrawWhatTheRuleSays) {
    if (!HaveAvx2()) GTEST_SKIP() << "no AVX2 here";
    {
        // Some black pixels in the sprite, and its very last pixel lit.
        Locked lock(Surface(sprite_));
        for (int y = 0; y < H; y += 3) lock.Pixel16((y * 7) % W, y) = 0;
        lock.Pixel16(W - 1, H - 1) = 0xFFFF;
    }
    std::mt19937 rng(42);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const float zooms[] = {1.0f, 1.5f, 0.3f, -0.7f, 3.0f, 0.01f};
    for (int n = 0; n < 120; ++n) {
        const int angle = pick(-400, 800);
        const float zoom = zooms[n % 6];
        const int l = pick(0, W - 2), t = pick(0, H - 2), r = pick(l + 1, W), b = pick(t + 1, H);
        const int dl = pick(-100, 600), dt = pick(-100, 400);
        const int dr = dl + pick(1, 400), db = dt + pick(1, 300);
        if (n % 4 == 0) elDraw::SetClip(pick(0, 300), pick(0, 200), pick(300, 640), pick(200, 480));
        else elDraw::SetClip(0, 0, 640, 480);
        SCOPED_TRACE(testing::Message() << "case " << n << " angle " << angle << " zoom " << zoom);
        const std::function<int()> blits[] = {
            [&] { return elDraw::PutRotate(dl, dt, dr, db, angle, sprite_, l, t, r, b); },
            [&] { return elDraw::PutRotateTile(dl, dt, dr, db, angle, sprite_, l, t, r, b); },
            [&] { return elDraw::PutRotateZoom(dl, dt, dr, db, angle, zoom, sprite_, l, t, r, b); },
            [&] { return elDraw::PutRotateZoomTile(dl, dt, dr, db, angle, zoom, sprite_, l, t, r, b); },
        };
        for (int v = 0; v < 4; ++v) {
            const auto plain = Draw(pf::SimdLevel::Plain, blits[v]);
            ASSERT_EQ(plain, Reference(dl, dt, dr, db, angle, v >= 2 ? &zoom : nullptr, v % 2 == 1, l, t, r, b))
                << "variant " << v;
            ASSERT_EQ(Draw(pf::SimdLevel::Avx2, blits[v]), plain) << "variant " << v;
        }
    }
    // The whole object, its last pixel included.
    const auto whole = [&] { return elDraw::PutRotate(0, 0, 200, 200, 180, sprite_, 0, 0, W, H); };
    EXPECT_EQ(Draw(pf::SimdLevel::Avx2, whole), Draw(pf::SimdLevel::Plain, whole));
}
