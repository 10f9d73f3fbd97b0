// Shapes and pixels on the back buffer, and the kept screen context.
#include <functional>

#include "draw_support.h"
#include "el/fonts/big_font.h"
#include "platform/testing.h"
#include "tests/support/locked_surface.h"

using namespace drawtest;

namespace {

// Draws lines, boxes, polygons, curves and single pixels through elDraw and reads them back from
// the back buffer as 5:6:5 values. SetUp opens the screen, drops the context kept in ScreenDC and
// clears the picture, so an untouched pixel reads 0. The drawing calls take the buffer and give it
// back themselves, which BackBufferFree checks; the last test holds it through GetScreenDC
// instead, and drawing is then refused until ReleaseScreenDC.
class ShapesTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        OpenScreen(false);
        elDraw::ScreenDC = nullptr;
        elDraw::ClearScreen();
    }
};

TEST_F(ShapesTest, LinesAndBoxesAreCompleteUnits) {
    EXPECT_EQ(elDraw::DrawLine(10, 10, 20, 10, RGB(255, 0, 0), 1), DD_OK);
    EXPECT_TRUE(BackBufferFree());
    EXPECT_EQ(BackPixel(10, 10), 0xF800u);
    EXPECT_EQ(BackPixel(19, 10), 0xF800u);
    EXPECT_EQ(BackPixel(20, 10), 0u) << "the end point is left out";
    // A pen 3 wide is centred on the line: y 30 covers rows 29 to 31, and row 32 stays black.
    elDraw::DrawLine(10, 30, 40, 30, RGB(0, 255, 0), 3);
    EXPECT_EQ(BackPixel(25, 29), 0x07E0u);
    EXPECT_EQ(BackPixel(25, 31), 0x07E0u);
    EXPECT_EQ(BackPixel(25, 32), 0u);

    // Right and bottom are exclusive, so a box to (110, 106) has its last outline pixel at (109,
    // 105). The fill colour comes before the outline colour.
    EXPECT_EQ(elDraw::DrawBox(100, 100, 110, 106, RGB(0, 0, 255), RGB(255, 255, 255), 1), DD_OK);
    EXPECT_EQ(BackPixel(100, 100), 0xFFFFu);
    EXPECT_EQ(BackPixel(109, 105), 0xFFFFu);
    EXPECT_EQ(BackPixel(105, 103), 0x001Fu);
    EXPECT_EQ(BackPixel(110, 103), 0u);
    EXPECT_TRUE(BackBufferFree());
}

TEST_F(ShapesTest, PolygonHatchModes) {
    const std::int32_t square[] = {200, 200, 240, 200, 240, 240, 200, 240};
    struct Case {
        int hatch;
        std::uint32_t gap;  // a gap pixel inside: (214, 211) is on no hatch line
    } cases[] = {{0, 0x1234}, {1, 0x001F}, {2, 0x1234}, {7, 0x001F}};
    for (const Case& c : cases) {
        // 0x1234 is neither of the colours passed in, so a gap left open can be told from one
        // painted blue.
        FillSurface(elDraw::Display.Back, 0x1234);
        EXPECT_EQ(elDraw::DrawPolygon(square, 4, RGB(255, 0, 0), RGB(0, 0, 255), 1, c.hatch), DD_OK);
        EXPECT_EQ(BackPixel(200, 200), 0xF800u) << "outline, hatch " << c.hatch;
        EXPECT_EQ(BackPixel(240, 220), 0xF800u) << "outline through the corners";
        EXPECT_EQ(BackPixel(214, 211), c.gap) << "hatch " << c.hatch;
        EXPECT_EQ(BackPixel(216, 216), c.hatch == 0 ? 0x1234u : 0xF800u) << "a hatch line, hatch " << c.hatch;
        EXPECT_EQ(BackPixel(250, 220), 0x1234u);
    }
    EXPECT_EQ(elDraw::DrawPolygon(nullptr, 4, 0, 0, 1, 1), DD_OK) << "nothing to draw";
    EXPECT_TRUE(BackBufferFree());
}

TEST_F(ShapesTest, BezierAndPixels) {
    const std::int32_t curve[] = {300, 300, 300, 260, 380, 260, 380, 300};
    EXPECT_EQ(elDraw::DrawBezier(curve, 4, RGB(255, 255, 0), 1), DD_OK);
    EXPECT_EQ(BackPixel(300, 300), 0xFFE0u);
    // The middle of the cubic in x is (300 + 3*300 + 3*380 + 380) / 8 = 340.
    EXPECT_EQ(BackPixel(340, 270), 0xFFE0u) << "the top: 300 - 0.75 * 40";
    EXPECT_EQ(elDraw::DrawBezier(curve, 3, RGB(255, 255, 0), 1), DD_OK) << "3 points draw nothing";

    EXPECT_EQ(elDraw::PutPixel(5, 6, RGB(0x87, 0x43, 0x21)), DD_OK);
    std::int32_t r = -1, g = -1, b = -1;
    elDraw::GetPixelRGB(5, 6, &r, &g, &b);
    // Red 0x87 keeps its top 5 bits, 16, and widens to 16*8 + 16/4 = 132 = 0x84.
    EXPECT_EQ(r, 0x84);  // the 5:6:5 fields widened
    EXPECT_EQ(g, 0x41);
    EXPECT_EQ(b, 0x21);
    // Column 640 is one past the last; such a read gives 255 in each channel, just like a white
    // pixel.
    elDraw::GetPixelRGB(640, 6, &r, &g, &b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 255);
    elDraw::PutPixel(-1, 0, RGB(255, 255, 255));
    EXPECT_TRUE(BackBufferFree());
}

// On a 32-bit back buffer black drawn by a shape or a text is the black a
// clear writes (the unused top byte included), so the black key takes it.
using ThirtyTwoBitShapes = DrawTest;

TEST_F(ThirtyTwoBitShapes, BlackIsKeyedLikeClearedBlack) {
    pf::SetDisplayLayout(pf::PixelLayout::Xrgb8888);
    OpenScreen(false);
    const std::int32_t square[] = {200, 200, 240, 200, 240, 240, 200, 240};
    const std::int32_t curve[] = {300, 300, 300, 260, 380, 260, 380, 300};
    const struct {
        const char* name;
        std::function<void()> draw;
    } cases[] = {
        {"line", [] { elDraw::DrawLine(10, 10, 300, 200, 0, 3); }},
        {"box", [] { elDraw::DrawBox(50, 50, 200, 150, 0, 0, 2); }},
        {"polygon", [&] { elDraw::DrawPolygon(square, 4, 0, 0, 1, 1); }},
        {"bezier", [&] { elDraw::DrawBezier(curve, 4, 0, 2); }},
        {"pixel", [] { elDraw::PutPixel(5, 6, 0); }},
        {"text", [] { FadeLevel = 0.0f; elDraw::FadeText(400, 20, "黒", 24); }},
    };
    const int grabbed = elDraw::CreateObject(640, 480, 2);
    ASSERT_GE(grabbed, 2);
    for (const auto& c : cases) {
        elDraw::ClearScreen();
        c.draw();
        elDraw::GrabScreen(grabbed, 0, 0, 640, 480);
        elDraw::WhiteScreen();
        elDraw::Put(0, 0, grabbed, 0, 0, 640, 480);
        long shown = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) shown += BackPixel(x, y) != 0xFFFFFFu;
        EXPECT_EQ(shown, 0) << c.name;
    }
}

TEST_F(ShapesTest, TheScreenContextIsHeldUntilReleased) {
    EXPECT_EQ(elDraw::GetScreenDC(), DD_OK);
    HDC held = elDraw::ScreenDC;
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(elDraw::GetScreenDC(), DDERR_DCALREADYCREATED);
    EXPECT_EQ(elDraw::ScreenDC, held) << "the held context is not lost";
    // The program draws on it; the library's own units cannot take the back buffer meanwhile.
    SetPixel(elDraw::ScreenDC, 1, 1, RGB(255, 255, 255));
    EXPECT_EQ(elDraw::DrawLine(0, 5, 9, 5, RGB(255, 0, 0), 1), DDERR_NODC);
    EXPECT_EQ(elDraw::ReleaseScreenDC(), DD_OK);
    EXPECT_EQ(elDraw::ScreenDC, nullptr);
    EXPECT_EQ(elDraw::ReleaseScreenDC(), DDERR_NODC);
    EXPECT_EQ(BackPixel(1, 1), 0xFFFFu);
    // The refused line left no trace on its path.
    EXPECT_EQ(BackPixel(3, 5), 0u);
    EXPECT_TRUE(BackBufferFree());
}

}  // namespace
