// The raster effects on the back buffer: where each line lands and which line
// it shows, their animation state, and the stretched and mirrored blits on
// both paths.
#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "effect_fixture.h"
#include "el/system/clock.h"
#include "platform/testing.h"

using namespace effecttest;
using elDraw::RasterState;

namespace {

class RasterTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        elSystem::FrameDelta = 0.0f;
    }
};

}  // namespace

TEST_F(RasterTest, WobbleOffsetsFollowTheCosineOfTheLine) {
    elDraw::PutWobble(100, 50, 10, 0, 0.0f, sprite_, 0, 0, W, H, 0);
    EXPECT_TRUE(LineAt(110, 50, 0));       // trunc(10 cos 0) = 10
    EXPECT_TRUE(LineAt(107, 50 + 45, 45));  // 7.07
    EXPECT_TRUE(LineAt(105, 50 + 60, 60));  // 5.000000000000001
    EXPECT_TRUE(LineAt(100, 50 + 90, 90));  // cos 90 is a tiny positive number
    EXPECT_TRUE(LineAt(100 + 9, 50 + 1, 1));
    EXPECT_TRUE(LineAt(100 - 1, 50 + 99, 99));  // -1.56

    // A period of 3 holds each angle for three lines.
    Fill(Back(), Grey);
    elDraw::PutWobble(100, 50, 10, 3, 0.0f, sprite_, 0, 0, W, 9, 0);
    for (int i : {0, 1, 2}) EXPECT_TRUE(LineAt(110, 50 + i, i));
    EXPECT_TRUE(LineAt(109, 53, 3));

    // Amplitude 0: the rectangle unchanged; the line below it is not drawn.
    Fill(Back(), Grey);
    elDraw::PutWobble(100, 50, 0, 0, 0.0f, sprite_, 0, 10, W, 30, 0);
    for (int i = 10; i < 30; ++i) EXPECT_TRUE(LineAt(100, 50 + i - 10, i));
    EXPECT_EQ(PixelAt(Back(), 100, 70), Grey);
}

TEST_F(RasterTest, WobblePhaseAndAlternateSign) {
    // The angle uses the phase's whole degrees; the phase wraps once past 360.
    RasterState.WobblePhase = 359.5f;
    elSystem::FrameDelta = 0.5f;
    elDraw::PutWobble(100, 50, 10, 0, 2.0f, sprite_, 0, 0, W, 1, 0);
    EXPECT_TRUE(LineAt(109, 50, 0));  // angle 359
    EXPECT_EQ(RasterState.WobblePhase, 0.5f);
    RasterState.WobblePhase = -30.0f;  // a negative phase stays negative
    elDraw::PutWobble(100, 50, 10, 0, 2.0f, sprite_, 0, 0, W, 1, 0);
    EXPECT_EQ(RasterState.WobblePhase, -29.0f);

    // Three lines a call: the sign of line 0 flips from call to call.
    RasterState.WobblePhase = 0.0f;
    elSystem::FrameDelta = 0.0f;
    const int first[3] = {10, -9, 9}, second[3] = {-10, 9, -9};
    for (const int* want : {first, second}) {
        Fill(Back(), Grey);
        elDraw::PutWobble(100, 50, 10, 0, 0.0f, sprite_, 0, 0, W, 3, 1);
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(LineAt(100 + want[i], 50 + i, i));
    }
    EXPECT_EQ(RasterState.WobbleSign, 1);
}

TEST_F(RasterTest, WobbleScrollWrapsTheLinesAndPlacesLineIAtRowYPlusI) {
    RasterState.WobbleScrollLines = 10.0f;
    elDraw::PutWobbleScroll(100, 50, 0, 0, 0.0f, 0.0f, sprite_, 0, 0, W, H);
    for (int i = 0; i < H; ++i) EXPECT_TRUE(LineAt(100, 50 + i, (i + 10) % H)) << i;

    // A rectangle from line 20: rows start 20 below y; lines wrap within 20..59.
    Fill(Back(), Grey);
    elDraw::PutWobbleScroll(100, 50, 0, 0, 0.0f, 0.0f, sprite_, 0, 20, W, 60);
    EXPECT_EQ(PixelAt(Back(), 100, 69), Grey);
    EXPECT_TRUE(LineAt(100, 70, 30));
    EXPECT_TRUE(LineAt(100, 70 + 29, 59));
    EXPECT_TRUE(LineAt(100, 70 + 30, 20));
    EXPECT_TRUE(LineAt(100, 70 + 39, 29));

    // The scroll runs down by the speed and wraps into 0..H.
    elSystem::FrameDelta = 0.5f;
    RasterState.WobbleScrollLines = 10.0f;
    elDraw::PutWobbleScroll(100, 50, 0, 0, 0.0f, 30.0f, sprite_, 0, 0, W, H);
    EXPECT_EQ(RasterState.WobbleScrollLines, 95.0f);
    elDraw::PutWobbleScroll(100, 50, 0, 0, 0.0f, -20.0f, sprite_, 0, 0, W, H);
    EXPECT_EQ(RasterState.WobbleScrollLines, 5.0f);
}

TEST_F(RasterTest, WaveTilesFillTheRowsWithShiftedTiles) {
    RasterState.WaveTileScroll = 3.0f;
    elDraw::WaveTiles(0, 120, 8, 0, 0.0f, 0.0f, sprite_, 0, 0, W, H);
    // Row k shows line k mod H + 3 (wrapped), tiles from o - 8 on.
    auto check = [&](int k, int shift) {
        const int line = (k % H + 3) % H;
        auto column = [&](int x) { return ((x - shift) % W + W) % W; };
        for (int x = 0; x < 640; x += 37)
            ASSERT_EQ(PixelAt(Back(), x, k), Pattern(column(x), line)) << k << " " << x;
        ASSERT_EQ(PixelAt(Back(), 639, k), Pattern(column(639), line));
    };
    check(0, 0);     // o = 8
    check(90, -8);   // o = 0
    check(110, -2 - 8);  // o = trunc(8 cos 110) = -2
    EXPECT_EQ(PixelAt(Back(), 0, 120), Grey);
}

TEST_F(RasterTest, ScrollTilesCoverTheScreenAndCountWidthOverWPlusTwo) {
    // 64 x 48 tiles scrolled by (-10, -20): every screen pixel shows its tile pixel.
    RasterState.TileScrollX = -10.5f;
    RasterState.TileScrollY = -20.0f;
    elDraw::ScrollTiles(0.0f, 0.0f, sprite_, 0, 0, 64, 48);
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 5)
            ASSERT_EQ(PixelAt(Back(), x, y), Pattern((x + 10) % 64, (y + 20) % 48)) << x << "," << y;
    EXPECT_EQ(PixelAt(Back(), 639, 479), Pattern((639 + 10) % 64, (479 + 20) % 48));

    // 300-wide tiles: 640 / 300 + 2 = 4 columns, the fourth at 630 still on screen.
    const int wide = elDraw::CreateObject(300, 10, 2);
    Fill(Surface(wide), 0);
    SetPixelAt(Surface(wide), 0, 0, 0xFFFF);  // one marker, the rest keyed
    Fill(Back(), Grey);
    RasterState.TileScrollX = -270.0f;
    RasterState.TileScrollY = 0.0f;
    elDraw::ScrollTiles(0.0f, 0.0f, wide, 0, 0, 300, 10);
    std::vector<int> markers;
    for (int x = 0; x < 640; ++x)
        if (PixelAt(Back(), x, 0) == 0xFFFF) markers.push_back(x);
    EXPECT_EQ(markers, (std::vector<int>{30, 330, 630}));

    // The scroll stays within -size..0.
    elSystem::FrameDelta = 1.0f;
    RasterState.TileScrollX = 0.0f;
    elDraw::ScrollTiles(-70.0f, 10.0f, sprite_, 0, 0, 64, 48);
    EXPECT_EQ(RasterState.TileScrollX, -6.0f);
    EXPECT_EQ(RasterState.TileScrollY, -38.0f);
}

TEST_F(RasterTest, MosaicScanlinesAndJitterChooseTheirLines) {
    // Mosaic, step 3 on 10 lines: 0, 3, 6, 9 each on three rows, the last past the rectangle.
    elDraw::PutMosaic(100, 50, 3, sprite_, 0, 0, W, 10);
    for (int row = 0; row < 12; ++row) EXPECT_TRUE(LineAt(100, 50 + row, row / 3 * 3)) << row;
    EXPECT_EQ(PixelAt(Back(), 100, 62), Grey);

    // Scanlines, step 2 on lines 0..9: lines 2, 4, 6, 8 at their own rows.
    Fill(Back(), Grey);
    elDraw::PutScanlines(100, 50, 2, sprite_, 0, 0, W, 10);
    for (int row = 0; row < 10; ++row) {
        if (row % 2 == 0 && row > 0) EXPECT_TRUE(LineAt(100, 50 + row, row));
        else EXPECT_EQ(PixelAt(Back(), 100, 50 + row), Grey) << row;
    }

    // Random gaps of 1..3 lines, one draw per gap.
    Fill(Back(), Grey);
    elSystem::SeedRandom(1234);
    std::set<int> lines;
    for (int j = elSystem::Random() % 3 + 1; j < H; j += elSystem::Random() % 3 + 1) lines.insert(j);
    elSystem::SeedRandom(1234);
    elDraw::PutScanlines(100, 50, -3, sprite_, 0, 0, W, H);
    for (int row = 0; row < H; ++row) {
        if (lines.count(row)) EXPECT_TRUE(LineAt(100, 50 + row, row));
        else EXPECT_EQ(PixelAt(Back(), 100, 50 + row), Grey) << row;
    }
    elDraw::PutScanlines(100, 50, 0, sprite_, 0, 0, W, H);  // nothing

    // Jitter: amount 0 is the whole rectangle at (x, y); otherwise -4..3 per line.
    Fill(Back(), Grey);
    elDraw::PutJitter(100, 50, 0, sprite_, 0, 0, W, H);
    for (int row = 0; row < H; ++row) EXPECT_TRUE(LineAt(100, 50 + row, row));
    Fill(Back(), Grey);
    elSystem::SeedRandom(99);
    std::vector<int> offsets;
    for (int i = 0; i < H; ++i) offsets.push_back(elSystem::Random() % 8 - 4);
    elSystem::SeedRandom(99);
    elDraw::PutJitter(100, 50, 4, sprite_, 0, 0, W, H);
    for (int row = 0; row < H; ++row) EXPECT_TRUE(LineAt(100 + offsets[row], 50 + row, row));
}

TEST_F(RasterTest, RollSpreadsRisingLinesAndCarriesTheNextRow) {
    // Four lines of the rectangle from line 10: targets 4, 1, 0, 4, showing
    // the object's lines 0..3 (counted from its top, not from line 10). The
    // first call starts at row 0.
    SetPixelAt(Surface(sprite_), 5, 3, 0);  // a black pixel is drawn (no key)
    elDraw::PutRoll(100, 50, 0, 0.0f, sprite_, 0, 10, W, 14);
    EXPECT_TRUE(LineAt(100, 50, 0));
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(LineShown(100, 50 + row), 3) << row;
        EXPECT_EQ(PixelAt(Back(), 105, 50 + row), 0);
    }
    EXPECT_EQ(PixelAt(Back(), 100, 55), Grey);
    EXPECT_EQ(RasterState.RollNextRow, 5);

    // The next call goes on from row 5: line 0 is hidden, line 3 rises from row 1.
    Fill(Back(), Grey);
    elDraw::PutRoll(100, 50, 0, 0.0f, sprite_, 0, 10, W, 14);
    EXPECT_EQ(PixelAt(Back(), 100, 50), Grey);
    for (int row = 1; row <= 4; ++row) EXPECT_EQ(LineShown(100, 50 + row), 3);

    // Direction 0 runs the phase down, any other up, each wrapping within 0..H.
    elSystem::FrameDelta = 0.5f;
    elDraw::PutRoll(100, 50, 0, 2.0f, sprite_, 0, 10, W, 14);
    EXPECT_EQ(RasterState.RollPhase, 3.0f);
    elDraw::PutRoll(100, 50, 7, 2.0f, sprite_, 0, 10, W, 14);
    EXPECT_EQ(RasterState.RollPhase, 0.0f);
}

// Arguments that would divide by zero draw nothing, and the animated state
// still moves as each effect's last step says (FrameDelta 0.5 here).
TEST_F(RasterTest, DegenerateArgumentsDrawNothingButTheStateMoves) {
    using State = elDraw::RasterEffectState;
    const struct {
        const char* name;
        std::function<void(int object)> draw;
        std::function<bool(const State&)> moved;
    } cases[] = {
        {"roll of one line", [](int o) { elDraw::PutRoll(100, 50, 0, 1.0f, o, 0, 10, W, 11); },
         [](const State& s) { return s.RollPhase == 0.5f && s.RollNextRow == 0; }},
        {"roll of no line", [](int o) { elDraw::PutRoll(100, 50, 3, 4.0f, o, 0, 10, W, 10); },
         [](const State& s) { return s.RollPhase == 2.0f; }},
        {"tiles of no width", [](int o) { elDraw::ScrollTiles(10.0f, 20.0f, o, 5, 0, 5, 48); },
         [](const State& s) { return s.TileScrollX == 5.0f && s.TileScrollY == -38.0f; }},
        {"wave tiles of no width", [](int o) { elDraw::WaveTiles(0, 100, 8, 0, 20.0f, 10.0f, o, 5, 0, 5, H); },
         [](const State& s) { return s.WaveTilePhase == 10.0f && s.WaveTileScroll == 95.0f; }},
        {"wave tiles of no height", [](int o) { elDraw::WaveTiles(0, 100, 8, 0, 20.0f, -10.0f, o, 0, 7, W, 7); },
         [](const State& s) { return s.WaveTilePhase == 10.0f && s.WaveTileScroll == 5.0f; }},
        {"wobble scroll of no width", [](int o) { elDraw::PutWobbleScroll(100, 50, 8, 0, 20.0f, 10.0f, o, 5, 0, 5, H); },
         [](const State& s) { return s.WobbleScrollPhase == 10.0f && s.WobbleScrollLines == 95.0f; }},
    };
    elSystem::FrameDelta = 0.5f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RasterState = State{};
        const std::vector<std::uint16_t> shown = Screen([&] {
            c.draw(sprite_);
            return 1;
        });
        EXPECT_EQ(std::count(shown.begin(), shown.end(), Grey), long(shown.size()));
        EXPECT_TRUE(c.moved(RasterState));
    }
}

namespace {

// Source (0, 0)-(4, 2) of the sprite with pixel (1, 0) black, scaled 2 x 3.
struct StretchCase {
    const char* name;
    int hardware;
    int x, y, width, height;
    int left, top;    // where the picture lands
    bool mirrorX, mirrorY;
};

}  // namespace

TEST_F(RasterTest, StretchScalesKeyedOnBothPaths) {
    SetPixelAt(Surface(sprite_), 1, 0, 0);
    ASSERT_EQ(elDraw::Display.HardwareStretch, 1);
    const StretchCase cases[] = {
        {"blt", 1, 100, 50, 8, 6, 100, 50, false, false},
        {"device contexts", 0, 100, 50, 8, 6, 100, 50, false, false},
        {"blt, off the left edge", 1, -2, 50, 8, 6, -2, 50, false, false},
    };
    for (const StretchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(Back(), Grey);
        elDraw::Display.HardwareStretch = c.hardware;
        EXPECT_EQ(elDraw::PutStretch(c.x, c.y, sprite_, 0, 0, 4, 2, c.width, c.height), DD_OK);
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 8; ++i) {
                const int sx = (c.mirrorX ? 7 - i : i) / 2, sy = (c.mirrorY ? 5 - j : j) / 3;
                const int bx = c.left + i, by = c.top + j;
                if (bx < 0) continue;
                const std::uint16_t want = sx == 1 && sy == 0 ? Grey : Pattern(sx, sy);
                ASSERT_EQ(PixelAt(Back(), bx, by), want) << i << "," << j;
            }
        EXPECT_EQ(PixelAt(Back(), c.left + 8, c.top), Grey);
        EXPECT_EQ(PixelAt(Back(), c.left + 1, c.top + 6), Grey);
    }
    // The device-context path leaves the scaled copy, black included, in object 0's corner.
    EXPECT_EQ(PixelAt(Surface(0), 2, 0), 0);
    EXPECT_EQ(PixelAt(Surface(0), 7, 5), Pattern(3, 1));

    // A negative extent draws nothing on either path, and object 0 keeps what it holds.
    const struct {
        int hardware, width, height;
        HRESULT status;
    } inverted[] = {{1, -8, -6, DDERR_INVALIDRECT}, {1, -8, 6, DDERR_INVALIDRECT}, {0, -8, 6, DD_OK},
                    {0, 8, -6, DD_OK}, {0, -8, -6, DD_OK}};
    for (const auto& c : inverted) {
        Fill(Back(), Grey);
        Fill(Surface(0), 0x1234);
        elDraw::Display.HardwareStretch = c.hardware;
        EXPECT_EQ(elDraw::PutStretch(108, 56, sprite_, 0, 0, 4, 2, c.width, c.height), c.status);
        Locked back(Back()), buffer(Surface(0));
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                ASSERT_EQ(back.Pixel16(x, y), Grey) << c.hardware << " " << c.width << " " << c.height;
                ASSERT_EQ(buffer.Pixel16(x, y), 0x1234) << c.hardware << " " << c.width << " " << c.height;
            }
    }

    // A lost surface on the Blt path restores the surfaces; the blit is not repeated.
    elDraw::Display.HardwareStretch = 1;
    pf::LoseAllSurfaces();
    EXPECT_EQ(elDraw::PutStretch(100, 50, sprite_, 0, 0, 4, 2, 8, 6), DDERR_SURFACELOST);
    EXPECT_EQ(elDraw::PutStretch(100, 50, sprite_, 0, 0, 4, 2, 8, 6), DD_OK);
}

TEST_F(RasterTest, MirrorTurnsTheRectangleThroughObjectZero) {
    SetPixelAt(Surface(sprite_), 0, 0, 0);  // keyed black when put back
    struct Case {
        int mirror;
        bool flipX, flipY;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mirror);
        Fill(Back(), Grey);
        elDraw::PutMirror(200, 100, c.mirror, sprite_, 0, 0, 3, 2);
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 3; ++i) {
                const int sx = c.flipX ? 2 - i : i, sy = c.flipY ? 1 - j : j;
                EXPECT_EQ(PixelAt(Back(), 200 + i, 100 + j),
                          sx == 0 && sy == 0 ? Grey : Pattern(sx, sy)) << i << "," << j;
            }
        EXPECT_EQ(PixelAt(Back(), 203, 100), Grey);
    }
    // Any other value draws what object 0 holds.
    Fill(Surface(0), 0x1234);
    Fill(Back(), Grey);
    elDraw::PutMirror(200, 100, 5, sprite_, 0, 0, 3, 2);
    EXPECT_EQ(PixelAt(Back(), 202, 101), 0x1234);
    EXPECT_EQ(PixelAt(Back(), 203, 101), Grey);
    EXPECT_EQ(pf::LockedSurfaceCount(), 0);
}
