// Flip: transitions, the page overlay and both presentation paths.
#include "draw_support.h"
#include "el/app/host_state.h"
#include "el/system/clock.h"
#include "el/system/input.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "tests/support/fade_tile_patterns.h"

using namespace drawtest;
using elDraw::ObjectTable;
using elDraw::Transition;

namespace {

// In 5:6:5, 10 becomes 1, 2 and 1, so Grey is 0x0800 + 0x0040 + 0x0001.
constexpr std::uint32_t White = 0xFFFF, Grey = 0x0841;  // (10, 10, 10) in 5:6:5

// Ten tiles of 64 x 48 lie side by side, each repeating one 8 x 8 pattern. Pixel (130, 9) belongs
// to tile 2, pattern row 1, column 2.
std::uint32_t TileColour(int x, int y) {
    return FadeTilePatterns[x / 64][y % 8][x % 8] == '#' ? 0x0A0A0A : 0;
}

class PresentTest : public DrawTest {
protected:
    // The screen is left closed here, so that a test can change the window or add a display device
    // before it calls Open.
    void SetUp() override {
        DrawTest::SetUp();
        AddBitmapResource("TILES", 640, 48, TileColour);
    }
    void Open(bool fullScreen) {
        OpenScreen(fullScreen);
        ASSERT_GE(elDraw::LoadFadeTiles("TILES"), 2);
    }
    // Grey dots in the 8 x 8 cell at (x, y) of the back buffer.
    static int GreyIn(int x, int y) {
        int count = 0;
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i) count += BackPixel(x + i, y + j) == Grey;
        return count;
    }
    // Object 1 shows its own coordinates: column x + 1 in row 0, and row y in column 0.
    static void FillObjectOne() {
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                SetPixelAt(ObjectTable[1].Surface, x, y, std::uint32_t(1 + x + (y << 10)) & 0xFFFF);
    }
    // x + 1 is at most 640 and stays below bit 10, so it does not run into the row bits. The value
    // is never 0 and cannot be confused with the cleared screen; One(7, 1) is 8 + 1024 = 1032.
    // Rows repeat every 64, as 16 bits leave six for y.
    static std::uint32_t One(int x, int y) { return std::uint32_t(1 + x + (y << 10)) & 0xFFFF; }
    // Sets the state of a single step directly, so a test can look at step n without running those
    // before it. The screen is cleared first, so a pixel of 0 afterwards was not drawn.
    void Step(int style, int steps, int n) {
        elDraw::ClearScreen();
        Transition.Style = style;
        Transition.Steps = steps;
        Transition.Counter = n;
        Transition.Direction = 1;
        elDraw::Flip();
    }
};

TEST_F(PresentTest, FadeOutDrawsTilesOneToTen) {
    Open(false);
    // Dots set in each 8 x 8 cell by tiles 1 to 10; the last covers all 64.
    const int shares[10] = {1, 4, 8, 16, 32, 48, 56, 60, 63, 64};
    elDraw::FadeOut();
    for (int n = 1; n <= 10; ++n) {
        // Painted white before each flip, or the dots of earlier tiles would be counted too.
        elDraw::WhiteScreen();
        elDraw::Flip();
        EXPECT_EQ(GreyIn(0, 0), shares[n - 1]) << n;
        EXPECT_EQ(GreyIn(632, 472), shares[n - 1]) << n;
        // The counter runs from 1 to 10 and then drops to 0, which ends the fade; the eleventh
        // flip below draws no dots.
        EXPECT_EQ(Transition.Counter, n < 10 ? n + 1 : 0);
    }
    EXPECT_EQ(Transition.Direction, 0);
    elDraw::WhiteScreen();
    elDraw::Flip();
    EXPECT_EQ(GreyIn(0, 0), 0);
}

TEST_F(PresentTest, FadeInDrawsTilesTenToOne) {
    Open(false);
    const int shares[10] = {1, 4, 8, 16, 32, 48, 56, 60, 63, 64};
    elDraw::FadeIn();
    // The same tiles in reverse: the first flip covers the whole cell and the tenth leaves one
    // dot.
    for (int n = 10; n >= 1; --n) {
        elDraw::WhiteScreen();
        elDraw::Flip();
        EXPECT_EQ(GreyIn(320, 240), shares[n - 1]) << n;
    }
    EXPECT_EQ(Transition.Counter, 0);
    EXPECT_EQ(Transition.Direction, 0);
}

TEST_F(PresentTest, TileGridStaysSixFortyByFourEighty) {
    elDraw::Display.FullScreen = 0;
    ASSERT_EQ(elDraw::Screen(800, 600, 2), 1);
    ASSERT_GE(elDraw::LoadFadeTiles("TILES"), 2);
    elDraw::WhiteScreen();
    elDraw::FadeOut();
    // Tile 10 is solid, so after ten flips the whole grid is grey. Column 640 and row 480 are the
    // first ones outside it and stay white.
    for (int i = 0; i < 10; ++i) elDraw::Flip();
    EXPECT_EQ(BackPixel(639, 479), Grey);
    EXPECT_EQ(BackPixel(640, 100), White);
    EXPECT_EQ(BackPixel(100, 480), White);
}

TEST_F(PresentTest, RowAndBandWipes) {
    Open(false);
    FillObjectOne();
    Step(1, 10, 1);
    EXPECT_EQ(BackPixel(7, 1), 0u);  // n = 1 draws nothing
    Step(1, 10, 2);
    EXPECT_EQ(BackPixel(7, 0), 0u);
    EXPECT_EQ(BackPixel(7, 1), One(7, 1));
    EXPECT_EQ(BackPixel(7, 478), 0u);
    EXPECT_EQ(BackPixel(7, 479), One(7, 479));
    Step(2, 10, 10);  // bands 11 rows high every 10 rows: all covered
    for (int y = 0; y < 480; ++y) ASSERT_EQ(BackPixel(3, y), One(3, y)) << y;
}

TEST_F(PresentTest, ShakenRowsStayWithinTheirRange) {
    Open(false);
    FillObjectOne();
    Step(3, 10, 2);  // k = 9: rows shifted by -9..8
    for (int y = 1; y < 480; y += 2) {
        bool found = false;
        // The shift of a row is not known beforehand, so each allowed one is tried. A row moved by
        // r shows source column 20 - r here, which is 12 to 29 and so always inside the picture.
        for (int r = -9; r <= 8 && !found; ++r) found = BackPixel(20, y) == One(20 - r, y);
        EXPECT_TRUE(found) << y;
    }
    EXPECT_EQ(BackPixel(20, 2), 0u);
}

TEST_F(PresentTest, SlidesAndStrips) {
    Open(false);
    FillObjectOne();
    Step(5, 10, 1);  // at y = -480: nothing shows
    EXPECT_EQ(BackPixel(0, 0), 0u);
    EXPECT_EQ(BackPixel(0, 479), 0u);
    // The picture moves down 48 rows a step, from -480 to -48 at step 10. Screen row 0 then shows
    // source row 48, and the rows from 432 down are still empty.
    Step(5, 10, 10);  // at y = -48
    EXPECT_EQ(BackPixel(5, 0), One(5, 48));
    EXPECT_EQ(BackPixel(5, 432), 0u);
    Step(8, 10, 10);  // from the right, at x = 64
    EXPECT_EQ(BackPixel(64, 3), One(0, 3));
    EXPECT_EQ(BackPixel(63, 3), 0u);
    // The top half, moved up by 24, ends at row 215 and the bottom half starts at 264, so row 250
    // lies in the gap between them.
    Step(9, 10, 10);  // doors: top half at -24, bottom half at 264
    EXPECT_EQ(BackPixel(2, 0), One(2, 24));
    EXPECT_EQ(BackPixel(2, 264), One(2, 240));
    EXPECT_EQ(BackPixel(2, 250), 0u);
    // Each of the ten steps uncovers 64 columns from the left: step 3 reaches column 191, and step
    // 10 the whole width.
    Step(11, 10, 3);
    EXPECT_EQ(BackPixel(191, 9), One(191, 9));
    EXPECT_EQ(BackPixel(192, 9), 0u);
    // The same from the right: here 9 strips are in place, columns 64 to 639.
    Step(12, 10, 10);
    EXPECT_EQ(BackPixel(63, 9), 0u);
    EXPECT_EQ(BackPixel(64, 9), One(64, 9));
    Step(11, 10, 10);
    EXPECT_EQ(BackPixel(639, 9), One(639, 9));
}

TEST_F(PresentTest, WipesWithTooFewStepsDrawNothing) {
    Open(false);
    FillObjectOne();
    // With 0 steps there is no step size to work out, so these styles must draw nothing rather
    // than divide by it.
    for (int style : {2, 5, 9, 12}) {
        Step(style, 0, 3);
        EXPECT_EQ(BackPixel(0, 0), 0u) << style;
    }
    Step(3, 5, 8);  // k < 1
    EXPECT_EQ(BackPixel(0, 1), 0u);
    Step(13, 10, 3);
    EXPECT_EQ(BackPixel(0, 1), 0u);
}

TEST_F(PresentTest, WindowedPresentationByBltFast) {
    Open(false);
    elDraw::Display.WindowX = 100;
    elDraw::Display.WindowY = 50;
    Program.WindowFlags = 0;
    elDraw::WhiteScreen();
    elDraw::Flip();
    const pf::PresentedFrame* frame = pf::LastPresentedFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Pixel(100, 50), White);
    EXPECT_EQ(frame->Pixel(739, 529), White);
    EXPECT_NE(frame->Pixel(99, 50), White);
    EXPECT_NE(frame->Pixel(740, 529), White);
}

TEST_F(PresentTest, WindowedPresentationByBltHonoursTheClipper) {
    Program.WindowFlags = 5;
    MoveWindow(Program.MainWindow, 100, 50, 320, 240, FALSE);
    Open(false);
    RECT client{};
    GetClientRect(Program.MainWindow, &client);
    POINT origin{0, 0};
    ClientToScreen(Program.MainWindow, &origin);
    elDraw::Display.WindowX = origin.x;
    elDraw::Display.WindowY = origin.y;
    elDraw::WhiteScreen();
    elDraw::Flip();
    const pf::PresentedFrame* frame = pf::LastPresentedFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Pixel(origin.x, origin.y), White);
    EXPECT_EQ(frame->Pixel(origin.x + client.right - 1, origin.y + client.bottom - 1), White);
    EXPECT_NE(frame->Pixel(origin.x + client.right, origin.y), White);  // outside the window
}

TEST_F(PresentTest, FullScreenFlipsTheChain) {
    // Added before Open, because the screen takes its flip chain when it is opened.
    pf::AddDisplayDevice();
    Open(true);
    ASSERT_EQ(elDraw::Display.FlipChain, 1);
    long before = pf::PresentedFrameCount();
    elDraw::WhiteScreen();
    elDraw::Flip();
    EXPECT_EQ(pf::PresentedFrameCount(), before + 1);
    EXPECT_EQ(pf::LastPresentedFrame()->Pixel(639, 479), White);
    pf::LoseAllSurfaces();
    // With a flip chain one call both restores and presents, unlike
    // LostPrimaryRestoresWithoutPresenting, where the frame comes only with the next flip.
    elDraw::Flip();  // restored, then flipped
    EXPECT_EQ(pf::PresentedFrameCount(), before + 2);
    EXPECT_EQ(elDraw::Display.Back->IsLost(), DD_OK);
}

TEST_F(PresentTest, LostPrimaryRestoresWithoutPresenting) {
    Open(true);
    int tiles = elDraw::FadeTiles;
    elDraw::Flip();
    long before = pf::PresentedFrameCount();
    pf::LoseAllSurfaces();
    elDraw::Flip();
    EXPECT_EQ(pf::PresentedFrameCount(), before);
    EXPECT_EQ(elDraw::Display.Primary->IsLost(), DD_OK);
    EXPECT_EQ(PixelAt(ObjectTable[tiles].Surface, 0, 0), Grey);  // reloaded
    elDraw::Flip();
    EXPECT_EQ(pf::PresentedFrameCount(), before + 1);
}

class OverlayTest : public PresentTest {
protected:
    void SetUp() override {
        PresentTest::SetUp();
        // The colour depends on the row alone and differs between neighbouring rows even in 5:6:5:
        // row 100 gives 0x320, stored as 0x0004. A page drawn one row off would show.
        AddBitmapResource("PAGE", 640, 600, [](int, int y) { return std::uint32_t(y) << 3; });
        AddBitmapResource("BACKDROP", 64, 48, [](int, int) { return 0xFFFFFFu; });
        Open(false);
        // A fixed frame time makes the movement of each flip exact enough to check.
        elSystem::FrameDelta = 0.05f;
    }
};

TEST_F(OverlayTest, ToggleNeedsAPage) {
    elDraw::ToggleOverlay();
    EXPECT_EQ(elDraw::Overlay.Shown, 0);
    elDraw::LoadOverlay("PAGE", "BACKDROP", 1000);
    elDraw::ToggleOverlay();
    EXPECT_EQ(elDraw::Overlay.Shown, 1);
    elDraw::ToggleOverlay();
    EXPECT_EQ(elDraw::Overlay.Shown, 0);
}

TEST_F(OverlayTest, ReloadReusesTheObjects) {
    elDraw::LoadOverlay("PAGE", "BACKDROP", 1000);
    int page = elDraw::Overlay.Page, backdrop = elDraw::Overlay.Backdrop;
    elDraw::Overlay.Scroll = 50;
    // The two names are exchanged on purpose: the object numbers stay, the pictures change places,
    // and the scroll position starts again at 0.
    elDraw::LoadOverlay("BACKDROP", "PAGE", 600);
    EXPECT_EQ(elDraw::Overlay.Page, page);
    EXPECT_EQ(elDraw::Overlay.Backdrop, backdrop);
    EXPECT_STREQ(ObjectTable[page].Name, "BACKDROP");
    EXPECT_EQ(elDraw::Overlay.Scroll, 0.0f);
    EXPECT_EQ(elDraw::Overlay.PageHeight, 600);
}

TEST_F(OverlayTest, ScrollsByTheHeldArrow) {
    elDraw::LoadOverlay("PAGE", "BACKDROP", 1000);
    elDraw::ToggleOverlay();
    Input.OverlayKey = VK_RIGHT;
    // Right scrolls 15 rows a flip, 300 a second at 0.05 s, so 20 flips make 300. Twenty more
    // would reach 600 but stop at 520, the page height of 1000 less the 480 rows of the screen.
    for (int i = 0; i < 20; ++i) elDraw::Flip();
    EXPECT_NEAR(elDraw::Overlay.Scroll, 300.0f, 0.01f);
    for (int i = 0; i < 20; ++i) elDraw::Flip();
    EXPECT_EQ(elDraw::Overlay.Scroll, 520.0f);
    Input.OverlayKey = VK_UP;
    elDraw::Flip();
    // Up is slower than left and right: 5 rows a flip.
    EXPECT_NEAR(elDraw::Overlay.Scroll, 515.0f, 0.01f);
    Input.OverlayKey = VK_LEFT;
    // 40 flips of 15 rows would go 600 back, more than the 515 left, so the scroll stops at 0.
    for (int i = 0; i < 40; ++i) elDraw::Flip();
    EXPECT_EQ(elDraw::Overlay.Scroll, 0.0f);
}

TEST_F(OverlayTest, DrawsBackdropAndPageAndDrifts) {
    elDraw::LoadOverlay("PAGE", "BACKDROP", 600);
    elDraw::ToggleOverlay();
    elDraw::SetClip(0, 0, 640, 240);
    elDraw::Overlay.Scroll = 100;
    // One flip moves the drift by -0.5 to -64.4; past the backdrop's width of 64 it wraps by
    // adding 64, which gives -0.4. DriftY goes from 0 to -0.5 without wrapping.
    elDraw::Overlay.DriftX = -63.9f;
    elDraw::ClearScreen();
    elDraw::Flip();
    EXPECT_NEAR(elDraw::Overlay.DriftX, -0.4f, 0.001f);
    EXPECT_NEAR(elDraw::Overlay.DriftY, -0.5f, 0.001f);
    // With a scroll of 100, screen row 0 shows page row 100 and row 239 shows row 339.
    EXPECT_EQ(BackPixel(3, 0), PixelAt(ObjectTable[elDraw::Overlay.Page].Surface, 3, 100));
    EXPECT_EQ(BackPixel(3, 239), PixelAt(ObjectTable[elDraw::Overlay.Page].Surface, 3, 339));
    EXPECT_EQ(BackPixel(3, 240), 0u);  // the backdrop too is cut to the view
}

TEST_F(OverlayTest, ShortPageStaysAtItsTop) {
    // 100 less 480 is negative, so the lower limit of 0 has to win over the limit at the page's
    // end.
    elDraw::LoadOverlay("PAGE", "BACKDROP", 100);
    elDraw::ToggleOverlay();
    Input.OverlayKey = VK_DOWN;
    elDraw::Flip();
    EXPECT_EQ(elDraw::Overlay.Scroll, 0.0f);
}

}  // namespace
