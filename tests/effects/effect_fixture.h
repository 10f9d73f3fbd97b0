// A 640 x 480 display with a patterned sprite object, and checks of where its
// lines landed on the back buffer.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "tests/soft_blit/screen_fixture.h"

namespace effecttest {

using screentest::Fill;
using screentest::PixelAt;
using screentest::SetPixelAt;

constexpr std::uint16_t Grey = 0x8410;

class EffectTest : public screentest::ScreenTest {
protected:
    static constexpr int W = 64, H = 100;

    void SetUp() override {
        ScreenTest::SetUp();
        sprite_ = elDraw::CreateObject(W, H, 2);
        ASSERT_GE(sprite_, 2);
        Locked lock(Surface(sprite_));
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) lock.Pixel16(x, y) = Pattern(x, y);
        Fill(Back(), Grey);
    }
    // Sprite pixel (x, y): never black, different everywhere.
    static std::uint16_t Pattern(int x, int y) { return std::uint16_t(1000 + x + W * y); }

    // Whether back-buffer row `row` shows columns left..right - 1 of sprite line
    // `line` from column x on (the part on the screen).
    ::testing::AssertionResult LineAt(int x, int row, int line, int left = 0, int right = W) {
        Locked back(Back());
        for (int c = left; c < right; ++c) {
            const int bx = x + (c - left);
            if (bx < 0 || bx >= 640) continue;
            if (back.Pixel16(bx, row) != Pattern(c, line))
                return ::testing::AssertionFailure()
                       << "row " << row << " column " << bx << ": " << back.Pixel16(bx, row)
                       << ", line " << line << " wants " << Pattern(c, line);
        }
        return ::testing::AssertionSuccess();
    }
    // The whole back buffer after draw (which returns 1) on a grey one.
    std::vector<std::uint16_t> Screen(const std::function<int()>& draw) {
        Fill(Back(), Grey);
        EXPECT_EQ(draw(), 1);
        Locked back(Back());
        std::vector<std::uint16_t> pixels;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) pixels.push_back(back.Pixel16(x, y));
        return pixels;
    }
    // The sprite line shown at (x, row), or -1.
    int LineShown(int x, int row) {
        const int v = PixelAt(Back(), x, row) - 1000;
        return v >= 0 && v < W * H ? v / W : -1;
    }

    int sprite_ = 0;
};

}  // namespace effecttest
