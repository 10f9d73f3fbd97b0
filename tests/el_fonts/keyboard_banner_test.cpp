// The keyboard banner: the halves' slides, the blanked key and its pulse.
#include <vector>

#include "el/fonts/big_font.h"
#include "el/fonts/keyboard_banner.h"
#include "el/fonts/prop_font.h"
#include "prop_picture.h"
#include "tests/show/show_fixture.h"

using namespace screentest;

namespace {

class KeyboardTest : public showtest::ShowTest {
protected:
    void SetUp() override {
        showtest::ShowTest::SetUp();
        showtest::MakePropPicture();
        KeyboardLeftY = KeyboardRightY = -120;
        KeyboardCounter = 0;
        FadeLevel = 10.0f;
    }
    // Offsets after each of n calls.
    static std::vector<std::pair<int, int>> Run(int n, int step, int key) {
        std::vector<std::pair<int, int>> offsets;
        for (int i = 0; i < n; ++i) {
            KeyboardBanner(step, 0, key);
            offsets.push_back({KeyboardLeftY, KeyboardRightY});
        }
        return offsets;
    }
    // The top-left pixel of letter ch's glyph centred in the 40-pixel cell at
    // (cellX, y): 1 plain, 2 dimmed, 0 nothing.
    static int CellShows(int cellX, int y, char ch) {
        const int left = PropLetterEdges[ch - 'A'], width = PropLetterEdges[ch - 'A' + 1] - left;
        const std::uint16_t v = PixelAt(Back(), cellX + (40 - width) / 2, y);
        return v == showtest::PropPattern(left, 0) ? 1 : v != 0 ? 2 : 0;
    }
    using Offsets = std::vector<std::pair<int, int>>;
};

TEST_F(KeyboardTest, KeyASlidesTheLeftHalfDownAndStops) {
    EXPECT_EQ(Run(8, 20, 'A'), (Offsets{{-100, -120}, {-80, -120}, {-60, -120}, {-40, -120},
                                        {-20, -120}, {0, -120}, {0, -120}, {0, -120}}));
    EXPECT_EQ(HighlightKey, 5);
    // Then P: the right half comes down while the left goes back up, until at or past -120.
    EXPECT_EQ(Run(8, 20, 'P'), (Offsets{{-20, -100}, {-40, -80}, {-60, -60}, {-80, -40},
                                        {-100, -20}, {-120, 0}, {-120, 0}, {-120, 0}}));
    EXPECT_EQ(HighlightKey, 19);
}

TEST_F(KeyboardTest, ANegativeStepSendsBothHalvesAwayOnePastTheBound) {
    KeyboardLeftY = 0;
    EXPECT_EQ(Run(4, -40, 'Q'), (Offsets{{-40, -120}, {-80, -120}, {-120, -120}, {-120, -120}}));
    KeyboardLeftY = -100;
    KeyboardRightY = -90;
    EXPECT_EQ(Run(2, -30, 'Q'), (Offsets{{-130, -120}, {-130, -120}}));
}

TEST_F(KeyboardTest, AKeyNotOnTheBannerMovesNothingAndBlanksNothing) {
    KeyboardLeftY = KeyboardRightY = 0;
    Fill(Back(), 0);
    KeyboardBanner(20, 0, '7');
    EXPECT_EQ(HighlightKey, 31);
    EXPECT_EQ(KeyboardLeftY, 0);
    EXPECT_EQ(KeyboardRightY, 0);
    const char* rows[6] = {"QWERT", "ASDFG", "ZXCVB", "YUIOP", "HJKL", "NM"};
    for (int r = 0; r < 6; ++r) {
        const int x0 = r < 3 ? 10 * r : 410 + 10 * r, y = 40 * (r % 3);
        for (int c = 0; rows[r][c]; ++c) EXPECT_EQ(CellShows(x0 + 40 * c, y, rows[r][c]), 1) << rows[r][c];
    }
}

TEST_F(KeyboardTest, TheKeyIsBlankedAndDrawnAloneInItsPlace) {
    KeyboardLeftY = 0;
    KeyboardCounter = 4;  // the next call pulses at level 6
    Fill(Back(), 0);
    KeyboardBanner(20, 0, 'S');
    EXPECT_EQ(CellShows(10, 40, 'A'), 1);
    EXPECT_EQ(CellShows(50, 40, 'S'), 2) << "S dimmed in the gap";
    EXPECT_EQ(CellShows(90, 40, 'D'), 1);
    EXPECT_EQ(FadeLevel, 10.0f);
    // Only the half that holds the key draws it; nothing below the left half.
    for (int y = 80 + PropGlyphHeight; y < 240; ++y)
        for (int x = 0; x < 400; x += 3) ASSERT_EQ(PixelAt(Back(), x, y), 0) << x << "," << y;
}

TEST_F(KeyboardTest, TheBlankKeyIsTheEndOfTheHjklRow) {
    KeyboardRightY = 0;
    Fill(Back(), 0);
    KeyboardBanner(0, 0, ' ');
    EXPECT_EQ(HighlightKey, 24);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(CellShows(450 + 40 * c, 40, "HJKL"[c]), 1);
    EXPECT_EQ(PixelAt(Back(), 620, 60), 0) << "no fifth glyph";
}

TEST_F(KeyboardTest, TheHighlightPulsesOverFifteenCalls) {
    KeyboardRightY = 0;
    std::vector<int> seen, want;
    for (int i = 1; i <= 15; ++i) {
        Fill(Back(), 0);
        KeyboardBanner(0, 0, 'P');
        seen.push_back(CellShows(600, 0, 'P'));
        want.push_back(KeyboardPulse[i % 15] == 10 ? 1 : 2);
    }
    EXPECT_EQ(seen, want);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 3);
}

}  // namespace
