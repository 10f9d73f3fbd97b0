// The ten software blitters on a 5:6:5 display: their listed values, the cut
// to ClipRect, the lock bracket and its failures, and bad arguments.
#include <functional>
#include <string>

#include "platform/testing.h"
#include "screen_fixture.h"

using namespace screentest;

namespace {

// Grey has the fields 16, 32, 16. Being neither black nor white, it tells an untouched back buffer
// pixel from one drawn as either.
constexpr std::uint16_t White = 0xFFFF, Grey = 0x8410;

class PutTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        sprite_ = elDraw::CreateObject(64, 64, 2);
        ASSERT_GE(sprite_, 2);
        // A black source pixel is not drawn, so with the sprite cleared only the pixels a test
        // sets can change the grey back buffer.
        Fill(Surface(sprite_), 0);
        Fill(Back(), Grey);
    }
    // Source pixel value at (x, y) of the patterned sprite: 1000 + x + 64 y.
    void Pattern() {
        // The values run from 1000 to 5095, so they fit in 16 bits, differ from each other and are
        // never the black that blitters skip. The lock ends with this function, before a blitter
        // needs the surface.
        Locked lock(Surface(sprite_));
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) lock.Pixel16(x, y) = std::uint16_t(1000 + x + 64 * y);
    }
    // Repeats the formula in Pattern; the two must change together.
    static std::uint16_t PatternAt(int x, int y) { return std::uint16_t(1000 + x + 64 * y); }
    int sprite_ = 0;
};

struct ListedCase {
    const char* name;
    // Takes the slot as an argument because the sprite is created anew in SetUp, while the table's
    // functions capture nothing.
    std::function<int(int slot)> put;  // draws source (0, 0)-(1, 1) at (10, 10)
    std::uint16_t src, dst, want;
};

}  // namespace

TEST_F(PutTest, ListedValues) {
    // The wanted values follow from the fields. Bright rgb turns 31, 63, 31 into 31, 31, 0, which
    // is 0xFBE0; sub takes red 31 from each field of white and leaves only green 32, 0x0400. In
    // "bright 0" a white source comes out black and is still written, since only the source is
    // tested for black.
    const ListedCase cases[] = {
        {"bright 0.5",
         [](int s) { return elDraw::PutBright(10, 10, 0.5f, s, 0, 0, 1, 1); },
         White, Grey, 0x7BEF},
        {"bright 0",
         [](int s) { return elDraw::PutBright(10, 10, 0.0f, s, 0, 0, 1, 1); },
         White, Grey, 0},
        {"bright 1",
         [](int s) { return elDraw::PutBright(10, 10, 1.0f, s, 0, 0, 1, 1); },
         White, Grey, White},
        {"bright black",
         [](int s) { return elDraw::PutBright(10, 10, 0.5f, s, 0, 0, 1, 1); },
         0, 0x1234, 0x1234},
        {"bright rgb",
         [](int s) { return elDraw::PutBrightRGB(10, 10, 1.0f, 0.5f, 0.0f, s, 0, 0, 1, 1); },
         White, Grey, 0xFBE0},
        {"half white/black",
         [](int s) { return elDraw::PutHalf(10, 10, s, 0, 0, 1, 1); },
         White, 0, 0x7BEF},
        {"half white/white",
         [](int s) { return elDraw::PutHalf(10, 10, s, 0, 0, 1, 1); },
         White, White, 0xF7DE},
        {"add",
         [](int s) { return elDraw::PutAdd(10, 10, s, 0, 0, 1, 1); },
         0x8410, 0x8410, 0xFFFF},
        {"sub", [](int s) { return elDraw::PutSub(10, 10, s, 0, 0, 1, 1); }, 0xF800, White, 0x0400},
        {"mask none",
         [](int s) { return elDraw::PutMask(10, 10, 0, 0, 0, s, 0, 0, 1, 1); },
         0x1234, Grey, 0},
        {"mask green",
         [](int s) { return elDraw::PutMask(10, 10, 0, 5, 0, s, 0, 0, 1, 1); },
         White, Grey, 0x07E0},
        {"gray green",
         [](int s) { return elDraw::PutGray(10, 10, s, 0, 0, 1, 1); },
         0x07E0, Grey, 0x528A},
        {"gray white",
         [](int s) { return elDraw::PutGray(10, 10, s, 0, 0, 1, 1); },
         White, Grey, 0xFFDF},
        {"alpha 0.5",
         [](int s) { return elDraw::PutAlpha(10, 10, 0.5f, s, 0, 0, 1, 1); },
         White, 0, 0x7BEF},
        {"alpha rgb",
         [](int s) { return elDraw::PutAlphaRGB(10, 10, 1.0f, 0.0f, 0.5f, s, 0, 0, 1, 1); },
         White, 0, 0xF80F},
        {"blur 1",
         [](int s) { return elDraw::PutBlur(10, 10, 1, s, 0, 0, 1, 1); },
         0x1234, Grey, 0x1234},
    };
    for (const ListedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both pixels are set again for each case, so no case depends on what the one before it
        // drew.
        SetPixelAt(Surface(sprite_), 0, 0, c.src);
        SetPixelAt(Back(), 10, 10, c.dst);
        EXPECT_EQ(c.put(sprite_), 1);
        EXPECT_EQ(PixelAt(Back(), 10, 10), c.want);
        EXPECT_EQ(pf::LockedSurfaceCount(), 0);
    }
}

TEST_F(PutTest, BlurOfSizeTwoAveragesTheBoxToTheRightAndBelow) {
    // Red values in a 3 x 2 area; green and blue 0.
    const int red[2][3] = {{4, 8, 16}, {12, 20, 31}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) SetPixelAt(Surface(sprite_), x, y, std::uint16_t(red[y][x] << 11));
    EXPECT_EQ(elDraw::PutBlur(100, 50, 2, sprite_, 0, 0, 3, 2), 1);
    // The boxes sum to 44 and 75, giving 11 and 18. The box stops at the 3 x 2 area being drawn,
    // not at the sprite's edge: if it reached the black column beyond, the last column would be
    // (16 + 31) / 4 = 11 instead of 18.
    const int box0 = (4 + 8 + 12 + 20) / 4, box1 = (8 + 16 + 20 + 31) / 4;
    const int want[2][3] = {{box0, box1, box1}, {box0, box1, box1}};  // last column and row pulled back
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(PixelAt(Back(), 100 + x, 50 + y), want[y][x] << 11) << x << "," << y;
}

TEST_F(PutTest, CutToClipRect) {
    Pattern();
    // 5 pixels left of the left edge: drawing starts at the edge with column 5.
    EXPECT_EQ(elDraw::PutBright(-5, 0, 1.0f, sprite_, 0, 0, 64, 64), 1);
    // Brightness 1.0 copies the pixels unchanged, so the pattern value found at a place tells
    // which source pixel landed there. Sprite column 63 lands at 63 - 5 = 58, and column 59 stays
    // grey.
    EXPECT_EQ(PixelAt(Back(), 0, 0), PatternAt(5, 0));
    EXPECT_EQ(PixelAt(Back(), 58, 63), PatternAt(63, 63));
    EXPECT_EQ(PixelAt(Back(), 59, 0), Grey);
    // The right and bottom edges: only the top-left 10 x 10 of the sprite lands.
    Fill(Back(), 0);
    // PutAdd sums with what is already there, so the buffer was cleared to 0 to make the result
    // equal the source.
    EXPECT_EQ(elDraw::PutAdd(630, 470, sprite_, 0, 0, 64, 64), 1);
    EXPECT_EQ(PixelAt(Back(), 639, 479), PatternAt(9, 9));
    EXPECT_EQ(PixelAt(Back(), 630, 470), PatternAt(0, 0));
    Fill(Back(), Grey);
    // A smaller clip rectangle.
    elDraw::SetClip(200, 200, 210, 205);
    // The right and bottom of the clip rectangle are exclusive: 209 and 204 are the last column
    // and row drawn. Pixel (200, 200) comes from source (200 - 195, 200 - 198) = (5, 2).
    EXPECT_EQ(elDraw::PutBright(195, 198, 1.0f, sprite_, 0, 0, 64, 64), 1);
    EXPECT_EQ(PixelAt(Back(), 200, 200), PatternAt(5, 2));
    EXPECT_EQ(PixelAt(Back(), 209, 204), PatternAt(14, 6));
    EXPECT_EQ(PixelAt(Back(), 210, 204), Grey);
    EXPECT_EQ(PixelAt(Back(), 209, 205), Grey);
    EXPECT_EQ(PixelAt(Back(), 199, 200), Grey);
}

// Which calls lock: an injected failure of the next lock shows whether one was tried.
TEST_F(PutTest, NegativeWidthReturnsWithoutLockingAndZeroWidthLocks) {
    // What decides is the size left after the cut: x = -64 leaves width 0 and still locks, while x
    // = -65 leaves -1 and returns 1 at once. At the right edge 640 leaves 0 and 641 leaves -1;
    // height works the same way.
    struct Case {
        const char* name;
        int x, y;
        bool locks;
    } cases[] = {
        {"ends left of the left edge", -65, 0, false},
        {"ends at the left edge", -64, 0, true},
        {"starts at the right edge", 640, 0, true},
        {"starts past the right edge", 641, 0, false},
        {"ends at the top edge", 0, -64, true},
        {"starts past the bottom edge", 0, 481, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pf::FailDisplayCall(pf::DisplayCall::Lock, 1);
        EXPECT_EQ(elDraw::PutHalf(c.x, c.y, sprite_, 0, 0, 64, 64), c.locks ? 0 : 1);
        // Disarms the failure. A case that does not lock leaves it pending, and it would otherwise
        // hit the next call, which must succeed.
        pf::FailDisplayCall(pf::DisplayCall::Lock, 0);
        EXPECT_EQ(elDraw::PutHalf(c.x, c.y, sprite_, 0, 0, 64, 64), 1);
        EXPECT_EQ(pf::LockedSurfaceCount(), 0);
    }
    EXPECT_EQ(PixelAt(Back(), 0, 0), Grey);
}

TEST_F(PutTest, LockFailuresUnlockWhatWasLocked) {
    SetPixelAt(Surface(sprite_), 0, 0, White);
    ::testing::internal::CaptureStderr();  // no message box is shown
    // With the second lock failing, the object's surface is already locked and has to be released,
    // which the count of 0 shows. A white source at 0.5 would have turned the grey pixel into
    // 0x7BEF.
    for (int nth : {1, 2}) {  // the object's surface, then the back buffer
        SCOPED_TRACE(nth);
        pf::FailDisplayCall(pf::DisplayCall::Lock, nth);
        EXPECT_EQ(elDraw::PutBright(0, 0, 0.5f, sprite_, 0, 0, 1, 1), 0);
        EXPECT_EQ(pf::LockedSurfaceCount(), 0);
        EXPECT_EQ(PixelAt(Back(), 0, 0), Grey);
    }
    // A back buffer that is busy (locked elsewhere) fails the same way.
    {
        Locked held(Back());
        EXPECT_EQ(elDraw::PutGray(0, 0, sprite_, 0, 0, 1, 1), 0);
        EXPECT_EQ(pf::LockedSurfaceCount(), 1);  // only the one held here
    }
    // A lost surface is not restored here.
    pf::LoseSurface(Surface(sprite_));
    EXPECT_EQ(elDraw::PutAdd(0, 0, sprite_, 0, 0, 1, 1), 0);
    EXPECT_EQ(pf::LockedSurfaceCount(), 0);
    // The capture spans the injected, busy and lost failures, so the empty text covers the three
    // kinds; reading it also ends the capture.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(PutTest, BadArgumentsDrawNothingOutsideTheSurfaces) {
    Pattern();
    // The first two slots lie just outside the table on either side.
    EXPECT_EQ(elDraw::PutHalf(0, 0, -1, 0, 0, 8, 8), 0);
    EXPECT_EQ(elDraw::PutHalf(0, 0, elDraw::ObjectCount, 0, 0, 8, 8), 0);
    EXPECT_EQ(elDraw::PutHalf(0, 0, 900, 0, 0, 8, 8), 0);  // a slot with no surface
    // A source rectangle running past the object: only its part inside is drawn.
    EXPECT_EQ(elDraw::PutBright(100, 100, 1.0f, sprite_, 60, -3, 200, 10), 1);
    // The part cut from the source leaves a gap and does not move the rest: rows -3 to -1 leave
    // 100 to 102 grey and row 0 lands at 103. Columns 60 to 63 land at 100 to 103.
    EXPECT_EQ(PixelAt(Back(), 100, 103), PatternAt(60, 0));
    EXPECT_EQ(PixelAt(Back(), 103, 109), PatternAt(63, 6));
    EXPECT_EQ(PixelAt(Back(), 104, 105), Grey);
    EXPECT_EQ(PixelAt(Back(), 100, 102), Grey);
    // A clip rectangle larger than the back buffer: writes stop at its edges.
    elDraw::SetClip(-100, -100, 5000, 5000);
    EXPECT_EQ(elDraw::PutAdd(620, 470, sprite_, 0, 0, 64, 64), 1);
    EXPECT_EQ(elDraw::PutBlur(-30, -30, 3, sprite_, 0, 0, 64, 64), 1);
    EXPECT_EQ(elDraw::PutBlur(0, 0, 0, sprite_, 0, 0, 64, 64), 1);  // size 0 draws nothing
    // This pixel lies inside the 64 x 64 area of the size 0 call but beyond the blur before it,
    // which ends at 63 - 30 = 33, so grey here speaks for the size 0 call.
    EXPECT_EQ(PixelAt(Back(), 40, 40), Grey);
    EXPECT_EQ(elDraw::PutBlur(0, 0, 1000, sprite_, 0, 0, 64, 64), 1);  // a box cut to the area
    // 0x7FFFFFF0 + 64 does not fit in a 32-bit int. The next call pairs a far negative x with a
    // huge source extent, whose sum is only 15. Both must return 1 and leave no lock.
    EXPECT_EQ(elDraw::PutAlpha(0x7FFFFFF0, 0x7FFFFFF0, 0.5f, sprite_, 0, 0, 64, 64), 1);
    EXPECT_EQ(elDraw::PutAlpha(-0x7FFFFFF0, 0, 0.5f, sprite_, 0, 0, 0x7FFFFFFF, 64), 1);
    EXPECT_EQ(pf::LockedSurfaceCount(), 0);
}

// A 32-bit display: the blitters draw nothing and report 0.
TEST(PutOnOtherDisplays, ThirtyTwoBitDisplayIsRefused) {
    StartWithWindow(pf::Options{});
    // The mode and depth are set before Screen opens the display with them. These tests use no
    // fixture, so each one also closes the screen and shuts down itself.
    elDraw::Display.FullScreen = 1;
    elDraw::SetDepth32();
    ASSERT_EQ(elDraw::Screen(640, 480, 2), 1);
    const int sprite = elDraw::CreateObject(8, 8, 2);
    Fill(elDraw::ObjectTable[sprite].Surface, 0xFFFFFF);
    Fill(elDraw::Display.Back, 0x123456);
    EXPECT_EQ(elDraw::PutBright(0, 0, 0.5f, sprite, 0, 0, 8, 8), 0);
    EXPECT_EQ(elDraw::PutHalf(0, 0, sprite, 0, 0, 8, 8), 0);
    EXPECT_EQ(pf::LockedSurfaceCount(), 0);
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    ASSERT_EQ(elDraw::Display.Back->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    // Read through a 32-bit pointer, with the top byte masked off because it holds no colour. (0,
    // 0) is where both refused calls would have drawn. A failed EXPECT carries on, so the Unlock
    // below still runs.
    EXPECT_EQ(*static_cast<std::uint32_t*>(desc.lpSurface) & 0xFFFFFF, 0x123456u);
    elDraw::Display.Back->Unlock(desc.lpSurface);
    elDraw::CloseScreen();
    pf::Shutdown();
}

TEST(PutOnOtherDisplays, FiveFiveFiveLayout) {
    StartWithWindow(pf::Options{});
    // The layout has to be chosen before Screen, as the ASSERT on HalfMask after it confirms; with
    // another layout the values below would not apply.
    pf::SetDisplayLayout(pf::PixelLayout::Rgb555);
    elDraw::Display.FullScreen = 0;
    ASSERT_EQ(elDraw::Screen(640, 480, 2), 1);
    ASSERT_EQ(elDraw::PixelFormat.HalfMask, 0x3DEFu);
    const int sprite = elDraw::CreateObject(8, 8, 2);
    SetPixelAt(elDraw::ObjectTable[sprite].Surface, 0, 0, 0x7FFF);
    SetPixelAt(elDraw::ObjectTable[sprite].Surface, 1, 0, 0x03E0);
    Fill(elDraw::Display.Back, 0x7FFF);
    EXPECT_EQ(elDraw::PutHalf(0, 0, sprite, 0, 0, 1, 1), 1);
    // Each field is 15 + 15 = 30, and 30, 30, 30 packs to 0x7BDE.
    EXPECT_EQ(PixelAt(elDraw::Display.Back, 0, 0), 0x7BDE);
    // Drawn one row down, clear of the pixel PutHalf wrote. With three fields of equal width green
    // enters the mean unhalved, so pure green 31 gives 10 in each field.
    EXPECT_EQ(elDraw::PutGray(0, 1, sprite, 0, 0, 2, 1), 1);
    EXPECT_EQ(PixelAt(elDraw::Display.Back, 0, 1), 0x7FFF);               // (31 + 31 + 31) / 3
    EXPECT_EQ(PixelAt(elDraw::Display.Back, 1, 1), (10 << 10) | (10 << 5) | 10);  // 31 / 3
    elDraw::CloseScreen();
    pf::Shutdown();
}
