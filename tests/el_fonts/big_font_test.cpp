// The big font's glyph cells, its pen, the glyph rule and the fade level.
#include <cmath>
#include <string>

#include "el/fonts/big_font.h"
#include "el/fonts/fonts_internal.h"
#include "tests/show/show_fixture.h"

using namespace screentest;

namespace {

// Every pixel of a cell holds its number (1-based, in the top bits) and a mark
// for the cell's top-left (1) and bottom-right (2) corners, 3 elsewhere.
std::uint16_t CellValue(int cell, int mark) { return std::uint16_t((cell + 1) << 8 | mark); }

class BigFontTest : public showtest::ShowTest {
protected:
    void SetUp() override {
        showtest::ShowTest::SetUp();
        LetterObject = MakePicture(360, 300, 60, 60, 6);
        DigitObject = MakePicture(440, 64, 40, 60, 11);
        Fill(Back(), 0);
    }
    static int MakePicture(int w, int h, int cellW, int cellH, int perRow) {
        const int object = elDraw::CreateObject(w, h, 2);
        Locked lock(elDraw::ObjectTable[object].Surface);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int cx = x % cellW, cy = y % cellH;
                const int mark = cx == 0 && cy == 0 ? 1 : cx == cellW - 1 && cy == cellH - 1 ? 2 : 3;
                lock.Pixel16(x, y) = CellValue(y / cellH * perRow + x / cellW, mark);
            }
        return object;
    }
    // The cell drawn with its top-left at (x, y).
    static void ExpectCell(int x, int y, int cell, int w = 60, int h = 60) {
        EXPECT_EQ(PixelAt(Back(), x, y), CellValue(cell, 1)) << "cell " << cell << " at " << x;
        EXPECT_EQ(PixelAt(Back(), x + w - 1, y + h - 1), CellValue(cell, 2)) << "cell " << cell;
    }
};

}  // namespace

TEST_F(BigFontTest, LettersBlanksAndThePen) {
    FadeLevel = 10.0f;
    BigFont(100, 210, "AB C", 4);
    ExpectCell(100, 210, 0);
    ExpectCell(160, 210, 1);
    EXPECT_EQ(PixelAt(Back(), 250, 240), 0);  // the blank
    ExpectCell(280, 210, 2);
    EXPECT_EQ(FadeLevel, 10.0f);
}

TEST_F(BigFontTest, LetterCellsOfTheLastRows) {
    BigFont(0, 0, "Z", 1);
    ExpectCell(0, 0, 25);  // (60, 240)-(120, 300): row 4, column 1
    BigFont(0, 100, "G", 1);
    ExpectCell(0, 100, 6);  // (0, 60)-(60, 120)
    BigFont(0, 200, "L", 1);
    ExpectCell(0, 200, 11);
}

TEST_F(BigFontTest, DigitsAreFortyWide) {
    BigFont(0, 0, "12", 2);
    ExpectCell(0, 0, 1, 40, 60);
    ExpectCell(40, 0, 2, 40, 60);
    BigFont(0, 100, "9A", 2);
    ExpectCell(0, 100, 9, 40, 60);
    ExpectCell(40, 100, 0);
}

TEST_F(BigFontTest, CountAndEndOfText) {
    BigFont(0, 0, "ABCDEFGH", 3);
    ExpectCell(120, 0, 2);
    EXPECT_EQ(PixelAt(Back(), 180, 0), 0);
    BigFont(0, 100, "ABCD", 10);
    ExpectCell(180, 100, 3);
    EXPECT_EQ(PixelAt(Back(), 240, 100), 0);
    BigFont(0, 200, nullptr, 5);
    EXPECT_EQ(PixelAt(Back(), 0, 200), 0);
}

// A character without a glyph is drawn as a blank.
TEST_F(BigFontTest, CharactersWithoutGlyphAdvanceLikeABlank) {
    BigFont(0, 0, "Aa.B", 4);
    ExpectCell(0, 0, 0);
    EXPECT_EQ(PixelAt(Back(), 60, 0), 0);
    EXPECT_EQ(PixelAt(Back(), 120, 0), 0);
    ExpectCell(180, 0, 1);
}

TEST_F(BigFontTest, LongTextsAreCutTo31Characters) {
    const std::string forty(40, 'A');
    BigFont(-1800, 0, forty.c_str(), 40);  // character 30 lands at x 0, 31 would at 60
    ExpectCell(0, 0, 0);
    EXPECT_EQ(PixelAt(Back(), 60, 0), 0);
    EXPECT_EQ(std::string(FontText), std::string(31, 'A'));
    CopyFontText((std::string(30, 'A') + "\x82\xA0").c_str());  // a two-byte character is not split
    EXPECT_EQ(std::string(FontText), std::string(30, 'A'));
}

// 10.0 uses the keyed blit (the object's key, here white, is skipped); any
// other level the brightness blit (only black is transparent).
TEST_F(BigFontTest, ExactlyTenDrawsWithTheKeyedBlit) {
    {
        Locked lock(elDraw::ObjectTable[LetterObject].Surface);
        lock.Pixel16(0, 0) = 0xFFFF;
    }
    elDraw::SetObjectKey(LetterObject, 0xFFFFFF);
    const struct {
        float level;
        std::uint16_t want;
    } cases[] = {{10.0f, 0x0000}, {10.0001f, 0xFFFF}, {9.9999f, 0xF7DE}, {5.0f, 0x7BEF}};
    for (const auto& c : cases) {
        SetPixelAt(Back(), 0, 0, 0);
        FadeLevel = c.level;
        BigFont(0, 0, "A", 1);
        EXPECT_EQ(PixelAt(Back(), 0, 0), c.want) << c.level;
        EXPECT_EQ(FadeLevel, 10.0f);
    }
}

TEST(FadeLevelTest, ClampFadeLevel) {
    const struct {
        float in, out;
    } cases[] = {{12.5f, 10}, {-3, 0}, {4.5f, 4.5f}, {10, 10}, {0, 0}, {NAN, 0}, {INFINITY, 10},
                 {-INFINITY, 0}};
    for (const auto& c : cases) {
        FadeLevel = c.in;
        elDraw::ClampFadeLevel();
        EXPECT_EQ(FadeLevel, c.out) << c.in;
    }
}
