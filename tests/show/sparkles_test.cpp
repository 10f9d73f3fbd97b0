// The sparkle field: the draws of the random source in their order, the
// restart, and the drawing.
#include "el/draw/objects.h"
#include "el/fonts/big_font.h"
#include "el/system/clock.h"
#include "show/sparkles.h"
#include "show_fixture.h"

using namespace screentest;

namespace {

// The library's generator, for the expected draws.
struct Lcg {
    std::uint32_t seed;
    int Next() {
        seed = seed * 214013u + 2531011u;
        return int((seed >> 16) & 0x7FFF);
    }
};

class SparkleTest : public showtest::ShowTest {
protected:
    void SetUp() override {
        showtest::ShowTest::SetUp();
        DigitObject = elDraw::LoadObject("BITMAP3", 2);
        Fill(Back(), 0);
        for (Sparkle& s : SparkleField) s = Sparkle{320, 100, 0};
    }
};

}  // namespace

TEST_F(SparkleTest, InitDrawsInOrder) {
    elSystem::SeedRandom(1);
    InitSparkles();
    Lcg lcg{1};
    for (const Sparkle& s : SparkleField) {
        const int x = lcg.Next() % 540 + 100, y = lcg.Next() % 480, v = lcg.Next() % 50 + 50;
        EXPECT_EQ(s.X, float(x));
        EXPECT_EQ(s.Y, float(y));
        EXPECT_EQ(s.FallSpeed, float(v));
    }
    EXPECT_EQ(SparkleField[0].X, 141.0f);  // 41 mod 540 + 100
}

TEST_F(SparkleTest, RestartInTheSameCallAndDrawnNextFrame) {
    SparkleField[0] = Sparkle{300, 479.5f, 150};
    elSystem::SeedRandom(5);
    elSystem::FrameDelta = 0.02f;
    UpdateSparkles();
    Lcg lcg{5};
    const int x = lcg.Next() % 630 + 10, y = -lcg.Next() % 50, v = lcg.Next() % 100 + 100;
    EXPECT_EQ(SparkleField[0].X, float(x));
    EXPECT_EQ(SparkleField[0].Y, float(y));
    EXPECT_EQ(SparkleField[0].FallSpeed, float(v));
    EXPECT_NE(PixelAt(Back(), 301, 480 - 1), 0);  // drawn at its old place (row 479..481)
    EXPECT_EQ(SparkleField[1].Y, 100.0f);         // speed 0: the others stay
}

TEST_F(SparkleTest, ColumnPastTheRightBoundStartsAgainNextFrame) {
    SparkleField[0] = Sparkle{635, 10, 150};
    elSystem::SeedRandom(9);
    elSystem::FrameDelta = 0.0f;
    UpdateSparkles();  // drawn once at 635, then restarted
    EXPECT_NE(PixelAt(Back(), 636, 11), 0);
    EXPECT_NE(SparkleField[0].Y, 10.0f);
}

TEST_F(SparkleTest, NothingMovesWithZeroDeltaButAllAreDrawn) {
    for (int i = 0; i < SparkleCount; ++i) SparkleField[i] = Sparkle{float(20 + 20 * i), 50, 120};
    SparkleField[29] = Sparkle{638, 200, 100};  // only its left columns are on screen
    elSystem::FrameDelta = 0.0f;
    UpdateSparkles();
    for (int i = 0; i < SparkleCount - 1; ++i) {
        EXPECT_EQ(SparkleField[i].Y, 50.0f);
        // The plus: centre row full, corners empty.
        const int x = 20 + 20 * i;
        EXPECT_NE(PixelAt(Back(), x, 51), 0) << i;
        EXPECT_NE(PixelAt(Back(), x + 1, 50), 0) << i;
        EXPECT_EQ(PixelAt(Back(), x, 50), 0) << i;
    }
    EXPECT_NE(PixelAt(Back(), 638, 201), 0);
    EXPECT_NE(PixelAt(Back(), 639, 200), 0);
}
