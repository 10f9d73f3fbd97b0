// The rotating and rippling blitters: the listed placements, the mirrored
// tiling, the zoom and tint equivalences, angles outside 0..359, clipping and
// the lock bracket.
#include <functional>
#include <limits>
#include <vector>

#include "effect_fixture.h"
#include "platform/testing.h"

using namespace effecttest;

namespace {

class RotateTest : public EffectTest {
protected:
    // A 3 x 3 object whose pixel (x, y) is 10 * (x + 1) + y + 1.
    int Small() {
        const int o = elDraw::CreateObject(3, 3, 2);
        Locked lock(Surface(o));
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) lock.Pixel16(x, y) = std::uint16_t(10 * (x + 1) + y + 1);
        return o;
    }
    static std::uint16_t SmallAt(int x, int y) { return std::uint16_t(10 * (x + 1) + y + 1); }
};

}  // namespace

TEST_F(RotateTest, AngleZeroCentresTheSpriteWithBlackTransparent) {
    SetPixelAt(Surface(sprite_), 3, 4, 0);
    EXPECT_EQ(elDraw::PutRotate(100, 50, 100 + W, 50 + H, 0, sprite_, 0, 0, W, H), 1);
    for (int y = 0; y < H; y += 9) EXPECT_TRUE(LineAt(100, 50 + y, y));
    EXPECT_EQ(PixelAt(Back(), 103, 54), Grey);
    EXPECT_EQ(PixelAt(Back(), 100 + W, 50), Grey);
    // Ten pixels more each way: five in from the left and top.
    Fill(Back(), Grey);
    EXPECT_EQ(elDraw::PutRotate(100, 50, 110 + W, 60 + H, 0, sprite_, 0, 0, W, H), 1);
    EXPECT_EQ(PixelAt(Back(), 104, 55), Grey);
    EXPECT_TRUE(LineAt(105, 55, 0));
    EXPECT_TRUE(LineAt(105, 55 + H - 1, H - 1));
    EXPECT_EQ(PixelAt(Back(), 105 + W, 55), Grey);
}

TEST_F(RotateTest, ZeroAndNinetyDegreesOnThreeByThree) {
    const int small = Small();
    EXPECT_EQ(elDraw::PutRotate(200, 100, 203, 103, 0, small, 0, 0, 3, 3), 1);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) EXPECT_EQ(PixelAt(Back(), 200 + i, 100 + j), SmallAt(i, j));
    EXPECT_EQ(elDraw::PutRotate(200, 100, 203, 103, 90, small, 0, 0, 3, 3), 1);
    EXPECT_EQ(PixelAt(Back(), 202, 101), SmallAt(1, 2));
    EXPECT_EQ(PixelAt(Back(), 201, 100), SmallAt(2, 1));
    // Every pixel: destination (i, j) shows source (2 - j, i).
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) EXPECT_EQ(PixelAt(Back(), 200 + i, 100 + j), SmallAt(2 - j, i));
    // Angles are taken modulo 360.
    const auto at = [&](int angle) {
        return Screen([&] { return elDraw::PutRotate(200, 100, 203, 103, angle, small, 0, 0, 3, 3); });
    };
    EXPECT_EQ(at(-270), at(90));
    EXPECT_EQ(at(450), at(90));
    EXPECT_EQ(at(-90), at(270));
    EXPECT_EQ(at(720), at(0));
}

TEST_F(RotateTest, TilingMirrorsAboutTheLeftEdge) {
    // Three source widths wide, one high: left third column 0 then W-1 down to 1.
    EXPECT_EQ(elDraw::PutRotateTile(0, 50, 3 * W, 50 + H, 0, sprite_, 0, 0, W, H), 1);
    for (int row : {0, 37, H - 1}) {
        EXPECT_TRUE(LineAt(W, 50 + row, row));       // the middle third unchanged
        EXPECT_TRUE(LineAt(2 * W, 50 + row, row));   // the right third repeats it
        EXPECT_EQ(PixelAt(Back(), 0, 50 + row), Pattern(0, row));
        for (int i = 1; i < W; ++i) ASSERT_EQ(PixelAt(Back(), i, 50 + row), Pattern(W - i, row)) << i;
    }
    // The tile fills the destination above and below the source too (rows mirrored the same way).
    Fill(Back(), Grey);
    EXPECT_EQ(elDraw::PutRotateTile(0, 0, W, 3 * H, 0, sprite_, 0, 0, W, H), 1);
    EXPECT_TRUE(LineAt(0, 0, 0));
    EXPECT_TRUE(LineAt(0, 1, H - 1));
    EXPECT_TRUE(LineAt(0, 2 * H, 0));
}

TEST_F(RotateTest, ZoomOneIsRotateAndStepZeroTintOneIsZoomTile) {
    for (int angle : {0, 30, 90, 137, 211, 359}) {
        SCOPED_TRACE(angle);
        const auto rotate = Screen([&] {
            return elDraw::PutRotate(300, 100, 460, 300, angle, sprite_, 0, 0, W, H);
        });
        const auto zoom1 = Screen([&] {
            return elDraw::PutRotateZoom(300, 100, 460, 300, angle, 1.0f, sprite_, 0, 0, W, H);
        });
        EXPECT_EQ(rotate, zoom1);
        EXPECT_NE(rotate, Screen([] { return 1; }));
        for (float zoom : {1.0f, 0.75f, 2.5f}) {
            const auto tile = Screen([&] {
                return elDraw::PutRotateZoomTile(300, 100, 460, 300, angle, zoom, sprite_, 0, 0, W, H);
            });
            const auto tinted = Screen([&] {
                return elDraw::PutRotateZoomTileRGB(300, 100, 460, 300, angle, zoom, 0.0f, zoom, 0.0f,
                                                    1.0f, 1.0f, 1.0f, sprite_, 0, 0, W, H);
            });
            EXPECT_EQ(tile, tinted) << zoom;
        }
    }
}

TEST_F(RotateTest, ZoomIsAnchoredAtTheSourcesTopLeftAndStepsGrowPerRow) {
    // Zoom 2 at angle 0 into a source-sized rectangle: its top-left quarter, doubled.
    EXPECT_EQ(elDraw::PutRotateZoom(100, 50, 100 + W, 50 + H, 0, 2.0f, sprite_, 0, 0, W, H), 1);
    for (int j : {0, 1, 2, 51, 99})
        for (int i : {0, 1, 2, 33, 63})
            EXPECT_EQ(PixelAt(Back(), 100 + i, 50 + j), Pattern(i / 2, j / 2)) << i << "," << j;
    // A vertical zoom of 1 growing by 1 a row: row j divides by 1 + j, so every row shows row 0.
    Fill(Back(), Grey);
    EXPECT_EQ(elDraw::PutRotateZoomTileRGB(100, 50, 100 + W, 50 + H, 0, 1.0f, 0.0f, 1.0f, 1.0f,
                                           1.0f, 1.0f, 1.0f, sprite_, 0, 0, W, H), 1);
    for (int j : {0, 1, 5, 99}) EXPECT_TRUE(LineAt(100, 50 + j, 0)) << j;
    // The tint scales each field and does not clamp.
    Fill(Surface(sprite_), 0xFFFF);
    struct Case { float r, g, b; std::uint16_t want; } cases[] = {
        {1.0f, 0.5f, 0.0f, 0xFBE0}, {2.0f, 0.0f, 0.0f, 0xF000}, {0.0f, 0.0f, 0.0f, 0x0000}};
    for (const Case& c : cases) {
        elDraw::PutRotateZoomTileRGB(0, 0, 4, 4, 0, 1.0f, 0.0f, 1.0f, 0.0f, c.r, c.g, c.b, sprite_,
                                     0, 0, W, H);
        EXPECT_EQ(PixelAt(Back(), 2, 2), c.want);
    }
}

TEST_F(RotateTest, ClipWindowsLocksAndBadArguments) {
    // Cut to ClipRect: only the part inside is written.
    elDraw::SetClip(110, 60, 120, 70);
    EXPECT_EQ(elDraw::PutRotate(100, 50, 100 + W, 50 + H, 0, sprite_, 0, 0, W, H), 1);
    EXPECT_EQ(PixelAt(Back(), 110, 60), Pattern(10, 10));
    EXPECT_EQ(PixelAt(Back(), 119, 69), Pattern(19, 19));
    EXPECT_EQ(PixelAt(Back(), 109, 60), Grey);
    EXPECT_EQ(PixelAt(Back(), 120, 69), Grey);
    EXPECT_EQ(PixelAt(Back(), 119, 70), Grey);
    elDraw::SetClip(0, 0, 640, 480);

    // Ending left of the left edge: 1 without locking; a failed lock: 0, nothing held.
    pf::FailDisplayCall(pf::DisplayCall::Lock, 1);
    EXPECT_EQ(elDraw::PutRotate(-70, 0, -1, 60, 45, sprite_, 0, 0, W, H), 1);
    EXPECT_EQ(elDraw::PutRotateTile(0, 0, 10, 10, 45, sprite_, 0, 0, W, H), 0);
    pf::FailDisplayCall(pf::DisplayCall::Lock, 2);
    EXPECT_EQ(elDraw::PutWave(0, 0, 3, 2, 1, 1.0f, 0.0f, sprite_, 0, 0, W, H), 0);
    EXPECT_EQ(pf::LockedSurfaceCount(), 0);

    // Nothing drawn and no fault: a source outside its object, an empty source,
    // zooms of 0 and not-a-number, a far-off or enormous destination, a free slot.
    const auto grey = Screen([] { return 1; });
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Screen([&] { return elDraw::PutRotate(0, 0, 99, 99, 10, sprite_, 0, 0, W + 1, H); }), grey);
    EXPECT_EQ(Screen([&] { return elDraw::PutRotate(0, 0, 99, 99, 10, sprite_, 5, 5, 5, 9); }), grey);
    EXPECT_EQ(Screen([&] { return elDraw::PutRotateZoom(0, 0, 99, 99, 10, 0.0f, sprite_, 0, 0, W, H); }),
              grey);
    EXPECT_EQ(Screen([&] { return elDraw::PutRotateZoom(0, 0, 99, 99, 10, nan, sprite_, 0, 0, W, H); }),
              grey);
    EXPECT_EQ(Screen([&] {
                  return elDraw::PutRotate(-2000000000, -2000000000, 2000000000, 2000000000, 10,
                                           sprite_, 0, 0, W, H);
              }),
              grey);
    Screen([&] { return elDraw::PutRotateZoomTile(0, 0, 99, 99, 10, 0.0f, sprite_, 0, 0, W, H); });
    Screen([&] { return elDraw::PutRotateZoomTileRGB(0, 0, 99, 99, 10, nan, 0.0f, 1e-30f, 0.0f, 1.0f,
                                                     1.0f, 1.0f, sprite_, 0, 0, W, H); });
    EXPECT_EQ(elDraw::PutRotate(0, 0, 9, 9, 0, 900, 0, 0, 3, 3), 0);
    EXPECT_EQ(elDraw::PutRotate(0, 0, 9, 9, 0, -1, 0, 0, 3, 3), 0);
    EXPECT_EQ(pf::LockedSurfaceCount(), 0);
}

TEST_F(RotateTest, WaveAtAmplitudeZeroCopiesAndThinsBySteps) {
    SetPixelAt(Surface(sprite_), 2, 3, 0);
    // Step 1, scale 1: the area unchanged, black included.
    EXPECT_EQ(elDraw::PutWave(100, 50, 0, 5, 1, 1.0f, 0.0f, sprite_, 0, 0, W, H), 1);
    for (int y = 0; y < H; y += 7) EXPECT_TRUE(LineAt(100, 50 + y, y));
    EXPECT_EQ(PixelAt(Back(), 102, 53), 0);
    EXPECT_EQ(PixelAt(Back(), 100 + W, 50), Grey);
    // Step 2, scale 1: only even offsets.
    Fill(Back(), Grey);
    elDraw::PutWave(100, 50, 0, 5, 2, 1.0f, 0.0f, sprite_, 0, 0, 8, 8);
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(PixelAt(Back(), 100 + i, 50 + j), i % 2 == 0 && j % 2 == 0 ? Pattern(i, j) : Grey);
    // Step 1, scale 2: every second column of every second row of a 16 x 16 footprint.
    Fill(Back(), Grey);
    elDraw::PutWave(100, 50, 0, 5, 1, 2.0f, 0.0f, sprite_, 0, 0, 8, 8);
    for (int j = 0; j < 16; ++j)
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(PixelAt(Back(), 100 + i, 50 + j),
                      i % 2 || j % 2 ? Grey : i / 2 == 2 && j / 2 == 3 ? 0 : Pattern(i / 2, j / 2));
}

TEST_F(RotateTest, WaveMovesTheCentreDownByTheAmplitudeAndShears) {
    // 64 x 64: the sample at (32, 32) has u = v = 0 and moves down by A (step 2,
    // so that no later row lands on it).
    EXPECT_EQ(elDraw::PutWave(100, 50, 8, 3, 2, 1.0f, 0.0f, sprite_, 0, 0, 64, 64), 1);
    EXPECT_EQ(PixelAt(Back(), 132, 90), Pattern(32, 32));
    // With frequency 0 the top-left corner (u = v = -1) moves by A too.
    Fill(Back(), Grey);
    elDraw::PutWave(100, 50, 8, 0, 2, 1.0f, 0.0f, sprite_, 0, 0, 64, 64);
    EXPECT_EQ(PixelAt(Back(), 100, 58), Pattern(0, 0));
    // Shear 0.5: row r starts r / 2 to the right.
    Fill(Back(), Grey);
    elDraw::PutWave(100, 50, 0, 0, 1, 1.0f, 0.5f, sprite_, 0, 0, 64, 64);
    EXPECT_EQ(PixelAt(Back(), 100 + 10, 50 + 20), Pattern(0, 20));
    EXPECT_EQ(PixelAt(Back(), 100 + 10 + 5, 50 + 21), Pattern(5, 21));
    // Samples that land outside ClipRect are dropped.
    Fill(Back(), Grey);
    elDraw::SetClip(0, 0, 640, 100);
    elDraw::PutWave(100, 50, 60, 0, 1, 1.0f, 0.0f, sprite_, 0, 0, 64, 64);
    for (int x = 100; x < 164; ++x) EXPECT_EQ(PixelAt(Back(), x, 100), Grey);
    EXPECT_EQ(elDraw::PutWave(100, 50, 0, 0, 0, 1.0f, 0.0f, sprite_, 0, 0, 64, 64), 1);  // step 0
}
