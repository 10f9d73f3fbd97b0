// The text pass, the font record, the debug and faded texts and the frame-rate meter.
#include <cstring>
#include <set>
#include <string>

#include "draw_support.h"
#include "el/fonts/big_font.h"
#include "platform/system.h"
#include "platform/testing.h"
#include "tests/support/ink.h"
#include "tests/support/locked_surface.h"

using namespace drawtest;

namespace {

// Checks text output by copying the whole 640x480 back buffer into a Shot and either comparing two
// Shots or reducing one to the box and colours of its ink. BeginText fills the shared FontRecord
// and opens the context in TextPass, the colour, text and measuring calls work inside that pass,
// and EndText closes it; pictures are taken only once the pass is closed. DebugText, DebugPrint,
// FadeText and ShowFps need no pass around them. The frame-rate tests run on a virtual clock, so
// Sleep moves the tick count without real waiting.
constexpr const char* Paragraph =
    "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所で"
    "ニャーニャー泣いていた事だけは記憶している。";

struct Shot {
    std::vector<std::uint16_t> pixels;
    // Pixels lie row by row, so (3, 2) is at 2 * 640 + 3 = 1283. TakeBack must push them in the
    // same order, y outside and x inside.
    std::uint16_t At(int x, int y) const { return pixels[std::size_t(y) * 640 + std::size_t(x)]; }
    bool operator==(const Shot&) const = default;
};

Shot TakeBack() {
    // The surface stays locked until the function returns, so no text pass may be open here.
    Locked lock(elDraw::Display.Back);
    Shot shot;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) shot.pixels.push_back(lock.Pixel16(x, y));
    return shot;
}

Ink InkOf(const Shot& shot, std::uint16_t background) {
    // The leading :: is needed: without it the name would find this function and hide the shared
    // one, which takes a size and a pixel reader.
    return ::InkOf(640, 480, background, [&](int x, int y) { return DWORD(shot.At(x, y)); });
}

class TextTest : public DrawTest {
protected:
    void SetUp() override {
        pf::Options options;
        options.virtualClock = true;
        options.tickStart = 5000;
        Start(options);
        OpenScreen(false);
        elDraw::TextPass = {};
        elDraw::FpsMeter = {};
        // With the period's end set to the current tick, the first ShowFps closes a period at
        // once.
        elDraw::FpsMeter.NextUpdate = GetTickCount();
        FadeLevel = 10.0f;
    }
    // FontRecord is a memory handle, and GlobalLock turns it into an address. The reference is to
    // the live record, so tests can write fields before BeginText; it must not be used after
    // FreeFont.
    static LOGFONT& Record() { return *static_cast<LOGFONT*>(GlobalLock(elDraw::FontRecord)); }
};

TEST_F(TextTest, BeginTextFillsTheFontRecord) {
    ASSERT_NE(elDraw::FontRecord, nullptr);
    Record().lfOrientation = 77;
    Record().lfStrikeOut = 1;
    Record().lfQuality = 3;
    // The rows depend on their order, because a face other than 0 or 1 leaves the name of the row
    // before it. Weight 0 gives 400, 1 gives 700, and the other values tried give 0.
    struct Case {
        int face, height, angle, weight, italic, underline;
        const char* name;
        LONG lfWeight;
    } cases[] = {
        {2, 12, 0, 0, 0, 0, "", 400},            // face 2 first: no name yet
        {1, 12, 0, 0, 0, 0, "標準ゴシック", 400},
        {2, 20, 90, 2, 1, 1, "標準ゴシック", 0},  // face 2 keeps the last name; weight 2 is 0
        {0, -16, 0, 1, 0, 0, "標準明朝", 700},
        {5, 8, -45, 9, 0, 0, "標準明朝", 0},
    };
    for (const Case& c : cases) {
        elDraw::BeginText(c.face, c.height, c.angle, c.weight, c.italic, c.underline);
        const LOGFONT& r = Record();
        EXPECT_EQ(r.lfHeight, c.height);
        EXPECT_EQ(r.lfWidth, 0);
        // The record holds tenths of a degree: 90 becomes 900 and -45 becomes -450.
        EXPECT_EQ(r.lfEscapement, c.angle * 10);
        EXPECT_EQ(r.lfWeight, c.lfWeight) << c.weight;
        EXPECT_EQ(r.lfItalic, c.italic);
        EXPECT_EQ(r.lfUnderline, c.underline);
        EXPECT_EQ(r.lfCharSet, 128);
        EXPECT_STREQ(r.lfFaceName, c.name) << c.face;
        EXPECT_EQ(r.lfOrientation, 77) << "fields not written keep their values";
        EXPECT_EQ(r.lfStrikeOut, 1);
        EXPECT_EQ(r.lfQuality, 3);
        EXPECT_NE(elDraw::TextPass.Dc, nullptr);
        EXPECT_EQ(elDraw::EndText(), DD_OK);
        EXPECT_TRUE(BackBufferFree());
    }
}

TEST_F(TextTest, AWrappedJapaneseParagraphIsTallerThanALineAndStaysInItsBox) {
    elDraw::ClearScreen();
    Shot before = TakeBack();
    elDraw::BeginText(1, 16, 0, 0, 0, 0);
    int height = elDraw::MeasureText(100, 60, 260, 400, Paragraph);
    elDraw::EndText();
    EXPECT_EQ(TakeBack(), before) << "measuring draws nothing";
    elDraw::BeginText(1, 16, 0, 0, 0, 0);
    elDraw::TextColor(0xFFFFFF, 0, 1);
    elDraw::TextBox(100, 60, 260, 400, Paragraph, 0);
    elDraw::EndText();
    EXPECT_GT(height, 16);
    // The measured height is a whole number of lines, each as high as the font.
    EXPECT_EQ(height % 16, 0);
    Ink ink = InkOf(TakeBack(), 0);
    EXPECT_GE(ink.box.left, 100);
    EXPECT_LE(ink.box.right, 260) << "no line overflows the rectangle";
    EXPECT_GE(ink.box.top, 60);
    EXPECT_LE(ink.box.bottom, 60 + height);
    // Some ink must lie in the last measured line. With a height of 64, the bottom must be above
    // 108 and at most 124.
    EXPECT_GT(ink.box.bottom, 60 + height - 16);
    EXPECT_EQ(ink.values, (std::set<DWORD>{0xFFFF}));
}

// The underline lies inside the text's cell at every height: a box exactly
// as high as the measured text keeps it, and in a box of two lines the first
// line's underline stays above the second line's cell.
TEST_F(TextTest, TheUnderlineStaysInsideTheCell) {
    auto drawn = [](int height, int underline, int lines) {
        elDraw::ClearScreen();
        elDraw::BeginText(1, height, 0, 0, 0, underline);
        elDraw::TextColor(0xFFFFFF, 0, 1);
        const char* text = lines == 1 ? "ago" : "ago\nago";
        const int measured = elDraw::MeasureText(50, 40, 600, 400, text);
        elDraw::TextBox(50, 40, 600, 40 + measured, text, 0);
        elDraw::EndText();
        Locked lock(elDraw::Display.Back);
        std::vector<std::uint16_t> rows;  // rows 0..139, from x 40 to 199
        for (int y = 0; y < 140; ++y)
            for (int x = 40; x < 200; ++x) rows.push_back(lock.Pixel16(x, y));
        return rows;
    };
    for (int height = 12; height <= 40; ++height) {
        for (int lines : {1, 2}) {
            const std::vector<std::uint16_t> plain = drawn(height, 0, lines), underlined = drawn(height, 1, lines);
            std::set<int> rows;  // rows the underline added
            for (std::size_t i = 0; i < plain.size(); ++i)
                if (underlined[i] != plain[i]) rows.insert(int(i / 160));
            EXPECT_FALSE(rows.empty()) << "cut away: " << height << " " << lines;
            if (rows.empty()) continue;
            for (int line = 0; line < lines; ++line) {
                const int top = 40 + line * height;
                EXPECT_EQ(rows.count(top + height), 0u) << "below the cell: " << height << " " << line;
                bool inside = false;
                for (int y = top; y < top + height; ++y) inside = inside || rows.count(y);
                EXPECT_TRUE(inside) << height << " " << line;
            }
            EXPECT_LT(*rows.rbegin(), 40 + lines * height) << height;
        }
    }
}

TEST_F(TextTest, TextBoxAlignsLeftCentredOrRightAndAlignThreeDrawsNothing) {
    int lefts[3] = {};
    for (int align = 0; align < 3; ++align) {
        elDraw::ClearScreen();
        elDraw::BeginText(1, 20, 0, 0, 0, 0);
        elDraw::TextColor(0xFFFFFF, 0x0000FF, 0);
        elDraw::TextBox(40, 100, 600, 200, "揃えの確認", align);
        elDraw::EndText();
        Ink ink = InkOf(TakeBack(), 0);
        ASSERT_GT(ink.count, 0) << align;
        lefts[align] = ink.box.left;
        EXPECT_EQ(ink.box.top, 100);
        // The expected left edge follows from the ink's own width. In the box of 560, ink 100 wide
        // would start at 40, at 40 + 460 / 2 = 270 or at 600 - 100 = 500.
        const int wantLeft[3] = {40, 40 + (560 - (ink.box.right - ink.box.left)) / 2,
                                 600 - (ink.box.right - ink.box.left)};
        EXPECT_EQ(ink.box.left, wantLeft[align]) << align;
    }
    // Strict order also shows that the text is narrower than the box; at full width all three
    // edges would be 40.
    EXPECT_LT(lefts[0], lefts[1]);
    EXPECT_LT(lefts[1], lefts[2]);
    for (int align : {3, -1, 100}) {
        elDraw::ClearScreen();
        elDraw::BeginText(1, 20, 0, 0, 0, 0);
        elDraw::TextColor(0xFFFFFF, 0x0000FF, 0);
        elDraw::TextBox(40, 100, 600, 200, "揃えの確認", align);
        elDraw::EndText();
        EXPECT_EQ(InkOf(TakeBack(), 0).count, 0) << align;
    }
}

TEST_F(TextTest, DebugTextIsWhiteOnNavyTwelveHigh) {
    elDraw::ClearScreen();
    EXPECT_EQ(elDraw::DebugText(30, 40, "デバッグ表示 debug 123"), DD_OK);
    EXPECT_TRUE(BackBufferFree());
    Ink ink = InkOf(TakeBack(), 0);
    // 0x0010 is a blue of 128 cut to 5 bits: 128 / 8 = 16.
    EXPECT_EQ(ink.values, (std::set<DWORD>{0xFFFF, 0x0010}));
    EXPECT_EQ(ink.box.left, 30);
    EXPECT_EQ(ink.box.top, 40);
    EXPECT_EQ(ink.box.bottom, 52);
}

TEST_F(TextTest, DebugPrintFormatsIntoAtMost255Characters) {
    elDraw::ClearScreen();
    elDraw::DebugPrint(0, 0, "%d/%s", 42, "abc");
    Shot printed = TakeBack();
    elDraw::ClearScreen();
    elDraw::DebugText(0, 0, "42/abc");
    EXPECT_EQ(TakeBack(), printed);

    // 254 blanks and a two-byte character: the cut at 255 drops its first byte.
    std::string blanks(254, ' ');
    elDraw::ClearScreen();
    elDraw::DebugPrint(0, 0, "%s%s", blanks.c_str(), "字字字字");
    Shot cut = TakeBack();
    elDraw::ClearScreen();
    elDraw::DebugText(0, 0, blanks.c_str());
    EXPECT_EQ(TakeBack(), cut);
    std::string longer(1000, 'x');
    // Far more than the limit: the call must still come back with the buffer released.
    elDraw::DebugPrint(0, 100, "%s", longer.c_str());
    EXPECT_TRUE(BackBufferFree());
}

TEST_F(TextTest, FadeTextTakesItsGreyFromTheFadeLevel) {
    struct Case {
        float level;
        // Full level 10 is 255, so 5 gives 127 after truncation: fields 15, 31 and 15, packed as
        // 0x7BEF. For -1, 231 gives 28, 57 and 28, which is 0xE73C.
        std::uint16_t grey;  // 565 of g, g, g
    } cases[] = {{10, 0xFFFF}, {5, 0x7BEF}, {0, 0x0000}, {-1, 0xE73C}};  // -1: 231 = -25 mod 256
    for (const Case& c : cases) {
        elDraw::ClearScreen();
        // A white ground makes the black cell visible, so the box can be measured at level 0 too.
        elDraw::WhiteRect(0, 0, 640, 480);
        FadeLevel = c.level;
        EXPECT_EQ(elDraw::FadeText(50, 60, "フェード", 24), DD_OK);
        // FadeText uses the level up: it is back at 10 after each call.
        EXPECT_EQ(FadeLevel, 10.0f);
        Ink ink = InkOf(TakeBack(), 0xFFFF);
        std::set<DWORD> want{0x0000};
        want.insert(c.grey);
        if (c.grey == 0xFFFF) want = {0x0000};  // white on white is not seen
        EXPECT_EQ(ink.values, want) << c.level;
        EXPECT_EQ(ink.box.left, 50);
        EXPECT_EQ(ink.box.top, 60);
        EXPECT_EQ(ink.box.bottom, 84) << "a black cell 24 high";
    }
}

TEST_F(TextTest, WithoutTheFontRecordTheTextOperationsDoNothing) {
    elDraw::BeginText(1, 12, 0, 0, 0, 0);  // a pass open when the record goes
    elDraw::FreeFont();
    elDraw::Text(0, 0, "abc");
    EXPECT_EQ(elDraw::EndText(), DD_OK) << "the open pass is still ended";
    EXPECT_TRUE(BackBufferFree());

    elDraw::ClearScreen();
    Shot before = TakeBack();
    elDraw::BeginText(1, 12, 0, 0, 0, 0);
    EXPECT_EQ(elDraw::TextPass.Dc, nullptr);
    elDraw::TextColor(0xFFFFFF, 0x800000, 0);
    elDraw::Text(0, 0, "abc");
    elDraw::TextBox(0, 0, 100, 100, "abc", 0);
    EXPECT_EQ(elDraw::MeasureText(0, 0, 100, 100, "abc"), 0);
    elDraw::EndText();
    elDraw::DebugText(0, 0, "abc");
    elDraw::DebugPrint(0, 0, "%d", 5);
    FadeLevel = 3;
    elDraw::FadeText(0, 0, "abc", 12);
    EXPECT_EQ(FadeLevel, 3.0f) << "not even the fade level is touched";
    elDraw::ShowFps();
    EXPECT_EQ(TakeBack(), before);
    EXPECT_TRUE(BackBufferFree());
}

TEST_F(TextTest, ASecondBeginTextEndsTheFirstPass) {
    elDraw::BeginText(1, 12, 0, 0, 0, 0);
    elDraw::BeginText(0, 30, 0, 0, 0, 0);
    EXPECT_NE(elDraw::TextPass.Dc, nullptr);
    EXPECT_EQ(elDraw::EndText(), DD_OK);
    EXPECT_TRUE(BackBufferFree());
    EXPECT_EQ(elDraw::EndText(), DDERR_NODC) << "nothing left open";
}

TEST_F(TextTest, ALostBackBufferDrawsNothing) {
    elDraw::ClearScreen();
    pf::LoseSurface(elDraw::Display.Back);
    elDraw::DebugText(0, 0, "lost");
    // A lost surface cannot be locked, so it is restored before TakeBack reads it.
    elDraw::Display.Back->Restore();
    EXPECT_EQ(InkOf(TakeBack(), 0).count, 0);
}

TEST_F(TextTest, ShowFpsCountsFramesOverEachPeriod) {
    // Compares the meter with the same words drawn by DebugText at (0, 0). It leaves those words
    // on the screen, so callers clear before the next ShowFps.
    auto shows = [](const char* text) {
        Shot meter = TakeBack();
        elDraw::ClearScreen();
        elDraw::DebugText(0, 0, text);
        return TakeBack() == meter;
    };
    // The first call ends a period at once.
    elDraw::ClearScreen();
    elDraw::ShowFps();
    EXPECT_TRUE(shows("0.0 fps ( max 0.0 / min 99.9 )"));
    EXPECT_EQ(elDraw::FpsMeter.NextUpdate, GetTickCount() + 2000);
    // The call that opened the period counts as its first frame: 1 + 119 = 120 frames in 2 seconds
    // make 60.
    for (int i = 0; i < 119; ++i) elDraw::ShowFps();
    EXPECT_EQ(elDraw::FpsMeter.Fps, 0.0f) << "no change within the period";
    Sleep(2000);
    elDraw::ClearScreen();
    elDraw::ShowFps();
    EXPECT_EQ(elDraw::FpsMeter.Fps, 60.0f);
    EXPECT_TRUE(shows("60.0 fps ( max 60.0 / min 60.0 )"));
    for (int i = 0; i < 1500; ++i) elDraw::ShowFps();
    // The count stops at 999 although 1501 calls were made, so the rate tops out at 999 / 2 =
    // 499.5.
    EXPECT_EQ(elDraw::FpsMeter.FrameCount, 999);
    Sleep(2000);
    elDraw::ClearScreen();
    elDraw::ShowFps();
    EXPECT_TRUE(shows("499.5 fps ( max 499.5 / min 60.0 )"));
    // A period of one frame (the call that began it) is the new minimum.
    Sleep(2000);
    elDraw::ClearScreen();
    elDraw::ShowFps();
    EXPECT_TRUE(shows("0.5 fps ( max 499.5 / min 0.5 )"));
}

TEST_F(TextTest, ShowFpsPeriodsRunAcrossTheTickCountsWrap) {
    elDraw::FpsMeter.NextUpdate = 0xFFFFFFFFu - 500;  // the period ends just before the wrap
    elDraw::FpsMeter.Fps = 30;
    elDraw::FpsMeter.Maximum = 30;
    elDraw::FpsMeter.Minimum = 30;
    DWORD now = GetTickCount();
    Sleep(0xFFFFFFFFu - 500 - now);  // to the end of the period
    // The next end is 0xFFFFFFFF - 500 + 2000, which wraps to 1499. That is numerically below the
    // current tick, so a plain comparison of the two would end a period at every call.
    elDraw::ShowFps();  // ends it; the next end lies past the wrap
    for (int i = 0; i < 9; ++i) elDraw::ShowFps();
    EXPECT_EQ(elDraw::FpsMeter.FrameCount, 10) << "not a new period at every call";
    Sleep(2000);
    elDraw::ShowFps();
    // Ten frames over 2 seconds.
    EXPECT_EQ(elDraw::FpsMeter.Fps, 5.0f);
}

}  // namespace
