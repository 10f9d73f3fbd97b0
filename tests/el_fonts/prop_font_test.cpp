// The proportional font: its spans, pen, spacing modes, centring and scaled form.
#include <string>

#include "el/fonts/big_font.h"
#include "el/fonts/prop_font.h"
#include "prop_picture.h"
#include "tests/show/show_fixture.h"

using namespace screentest;

namespace {

using showtest::PropPattern;
// SourceColumn takes a pixel modulo this width to get back the picture column, so it has to match
// the width the pattern was built with.
constexpr int PictureWidth = showtest::PropPictureWidth;

// Every test starts from a fresh picture, a black back surface, full fade level and no scale. The
// fade level and the scale are globals that outlive a test, so SetUp sets both again.
class PropFontTest : public showtest::ShowTest {
protected:
    void SetUp() override {
        showtest::ShowTest::SetUp();
        showtest::MakePropPicture();
        // The pattern starts at 1 and its largest value, 57060, fits in 16 bits, so 0 on the
        // surface can only mean that nothing was drawn there.
        Fill(Back(), 0);
        FadeLevel = 10.0f;
        PropFontScale = 0;
    }
    // The source span left..right of the row at top shown at (x, y).
    static ::testing::AssertionResult GlyphAt(int x, int y, int left, int right, int top) {
        Locked back(Back());
        for (int j = 0; j < PropGlyphHeight; ++j)
            for (int i = 0; i < right - left; ++i)
                if (back.Pixel16(x + i, y + j) != PropPattern(left + i, top + j))
                    return ::testing::AssertionFailure() << "at " << x + i << "," << y + j;
        return ::testing::AssertionSuccess();
    }
    static ::testing::AssertionResult Letter(int x, int y, char ch) {
        // Takes capitals only. A letter ends where the next one begins, so 26 letters need 27
        // edges and Z is closed by the last.
        return GlyphAt(x, y, PropLetterEdges[ch - 'A'], PropLetterEdges[ch - 'A' + 1], 0);
    }
    static long Lit() {
        // The whole 640 x 480 surface is counted, so a stray pixel far from the glyphs also spoils
        // an exact total.
        Locked back(Back());
        long n = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) n += back.Pixel16(x, y) != 0;
        return n;
    }
};

TEST_F(PropFontTest, SpansOfTheTables) {
    EXPECT_EQ(PropLetterEdges['I' - 'A'], 200);
    EXPECT_EQ(PropLetterEdges['W' - 'A' + 1] - PropLetterEdges['W' - 'A'], 37);
    EXPECT_EQ(PropLetterEdges[26], 634);
    // Punctuation is indexed from the comma, code 44. The question mark, code 63, is thus entry
    // 19, the last glyph, and entry 20 only closes it: 411 - 386 = 25 pixels wide.
    EXPECT_EQ(PropPunctuationEdges['?' - 44], 386);
    EXPECT_EQ(PropPunctuationEdges[20], 411);
    for (int k = 0; k < 26; ++k) EXPECT_LT(PropLetterEdges[k], PropLetterEdges[k + 1]);
    for (int k = 0; k < 20; ++k) EXPECT_LT(PropPunctuationEdges[k], PropPunctuationEdges[k + 1]);
}

TEST_F(PropFontTest, ProportionalAndFixedPitch) {
    PropFont(100, 10, "IW", 2, 0);
    EXPECT_TRUE(Letter(100, 10, 'I'));
    EXPECT_TRUE(Letter(112, 10, 'W'));
    EXPECT_EQ(Lit(), (12 + 37) * PropGlyphHeight) << "nothing else";
    PropFont(100, 70, "IW", 2, 1);
    EXPECT_TRUE(Letter(114, 70, 'I')) << "(40 - 12) / 2";
    // The division drops the half: 3 / 2 = 1, so W lands at 100 + 40 + 1.
    EXPECT_TRUE(Letter(141, 70, 'W')) << "40 + (40 - 37) / 2";
    PropFont(100, 130, "IW", 2, 50);
    EXPECT_TRUE(Letter(114, 130, 'I')) << "centred as in a 40-pixel cell";
    // The mode replaces only the pitch and leaves the centring alone: 100 + 50 + 1.
    EXPECT_TRUE(Letter(151, 130, 'W')) << "a pitch of 50";
    EXPECT_EQ(FadeLevel, 10.0f);
}

TEST_F(PropFontTest, PunctuationRowAndTheQuestionMark) {
    PropFont(10, 10, "?A", 2, 0);
    EXPECT_TRUE(GlyphAt(10, 10, 386, 411, 45));
    EXPECT_TRUE(Letter(35, 10, 'A')) << "the question mark advances 25";
    PropFont(10, 100, ",5", 2, 0);
    EXPECT_TRUE(GlyphAt(10, 100, 0, 6, 45));
    // The comma is 6 wide, which puts the pen at 16. The digit 5 is code 53, entry 9 of the
    // punctuation row.
    EXPECT_TRUE(GlyphAt(16, 100, 166, 192, 45));
}

// A character without a glyph is drawn as a blank; a negative mode is mode 0.
TEST_F(PropFontTest, BlanksCharactersWithoutAGlyphAndNegativeModes) {
    struct Case {
        const char* text;
        // A blank moves the pen 20 in mode 0 and a full cell or pitch otherwise. With the I's own
        // centring of 14 that gives 100 + 40 + 14 = 154 and 100 + 60 + 14 = 174. Each byte of the
        // two-byte character is a blank of its own: 100 + 2 * 20 = 140.
        int mode, wantX;  // where the I lands, from x 100
    } cases[] = {{" I", 0, 120}, {" I", 1, 154}, {" I", 60, 174}, {"aI", 0, 120}, {"!I", 1, 154},
                 {"\x8E\x9AI", 0, 140}, {"IW", -5, 100}};
    for (const Case& c : cases) {
        Fill(Back(), 0);
        PropFont(100, 200, c.text, 3, c.mode);
        EXPECT_TRUE(Letter(c.wantX, 200, 'I')) << c.text << " mode " << c.mode;
        if (c.mode < 0) EXPECT_TRUE(Letter(112, 200, 'W'));
        else EXPECT_EQ(Lit(), 12 * PropGlyphHeight) << c.text << " mode " << c.mode;
    }
}

TEST_F(PropFontTest, CountAndTheEndOfTheText) {
    // The count ends the drawing before the text does. Below, the terminator ends it before a
    // count of 10 is used up.
    PropFont(0, 0, "IIIII", 2, 0);
    EXPECT_EQ(Lit(), 2 * 12 * PropGlyphHeight);
    Fill(Back(), 0);
    PropFont(0, 0, "II", 10, 0);
    EXPECT_EQ(Lit(), 2 * 12 * PropGlyphHeight);
    PropFont(0, 100, nullptr, 3, 0);
    // Nothing was cleared since the last call, so an unchanged total means the null text drew
    // nothing.
    EXPECT_EQ(Lit(), 2 * 12 * PropGlyphHeight);
}

// The source column shown at (x, y), or -1 for nothing.
int SourceColumn(int x, int y) {
    // Taking off 1 undoes the pattern's offset: black becomes -1, and the remainder by the width
    // drops the row.
    int v = PixelAt(elDraw::Display.Back, x, y) - 1;
    return v < 0 ? -1 : v % PictureWidth;
}

TEST_F(PropFontTest, ScaledGlyphsKeepTheUnscaledPen) {
    // M: e = ((40 - 34) / 2) * 80 / 40 = 6, drawn 68 x 80.
    PropFontScale = 80;
    PropFont(100, 100, "M", 1, 0);
    // The scale and the fade level serve one call only, and the call itself puts back 0 and 10.
    EXPECT_EQ(PropFontScale, 0);
    EXPECT_EQ(FadeLevel, 10.0f);
    for (int y = 100; y < 180; y += 13) {
        // Columns 105 and 174 lie just outside the 68 drawn ones, 106 to 173. The two inside them
        // must show the first and last source columns of M, 274 and 307.
        EXPECT_EQ(SourceColumn(105, y), -1) << y;
        EXPECT_EQ(SourceColumn(106, y), 274) << y;
        EXPECT_EQ(SourceColumn(173, y), 307) << y;
        EXPECT_EQ(SourceColumn(174, y), -1) << y;
    }
    EXPECT_EQ(SourceColumn(120, 99), -1);
    EXPECT_EQ(SourceColumn(120, 180), -1);
    EXPECT_EQ(Lit(), 68 * 80);
    // The pen moves 34, so the I after it (e = 28, 24 x 80) lands at 100 + 34 + 28.
    Fill(Back(), 0);
    PropFontScale = 80;
    PropFont(100, 100, "MI", 2, 0);
    EXPECT_EQ(SourceColumn(161, 140), 274 + 55 * 34 / 68);
    EXPECT_EQ(SourceColumn(162, 140), 200);
    EXPECT_EQ(SourceColumn(185, 140), 211);
    EXPECT_EQ(SourceColumn(186, 140), -1);
    // Unscaled again on the next call.
    Fill(Back(), 0);
    PropFont(100, 100, "M", 1, 0);
    EXPECT_TRUE(Letter(100, 100, 'M'));
}

TEST_F(PropFontTest, FadeLevelDimsAndIsReset) {
    FadeLevel = 5.0f;
    PropFont(100, 10, "I", 1, 0);
    // One differing pixel is enough for this to hold, so the next check makes sure that the glyph
    // was drawn at all.
    EXPECT_FALSE(Letter(100, 10, 'I')) << "dimmed, not the plain copy";
    EXPECT_NE(PixelAt(Back(), 100, 10), 0);
    EXPECT_EQ(FadeLevel, 10.0f);
}

}  // namespace
