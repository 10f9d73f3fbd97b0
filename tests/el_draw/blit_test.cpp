// Placed blits and their clipping, fills, grab and inversion.
#include "draw_support.h"
#include "el/draw/draw_internal.h"
#include "platform/testing.h"

using namespace drawtest;
using elDraw::ObjectTable;

namespace {

// Neither value can be mistaken for a sprite pixel: the sprite holds 100 to 3699 plus the black
// key, while Grey is 33808 and White 65535.
constexpr std::uint32_t White = 0xFFFF, Grey = 0x8410;

// Each test starts with a windowed screen, an all-grey back buffer and one sprite whose pixels
// tell where they came from, so a single pixel read shows both whether a blit landed and which
// source pixel it took.
class BlitTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        OpenScreen(false);
        // 60 x 60 sprite: value 100 + x + 60 * y, except a black (key) column at x = 5.
        sprite_ = elDraw::CreateObject(60, 60, 2);
        // Rows step by 60 and x stays below 60, so no two values coincide; the largest, 100 + 59 +
        // 3540 = 3699, fits a 16-bit pixel.
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                SetPixelAt(ObjectTable[sprite_].Surface, x, y, x == 5 ? 0 : Value(x, y));
        FillSurface(elDraw::Display.Back, Grey);
    }
    // Does not know about the key column: for x = 5 it gives a number that the sprite does not
    // hold, so expectations on that column use 0 or the backdrop.
    static std::uint32_t Value(int x, int y) { return std::uint32_t(100 + x + 60 * y); }
    int sprite_ = 0;
};

// A placement and its source rectangle, then the values expected after clipping. Right and bottom
// are exclusive, and the c fields count only when drawn is true.
struct ClipCase {
    int x, y, left, top, right, bottom;
    bool drawn;
    int cx, cy, cl, ct, cr, cb;
};

TEST_F(BlitTest, ClippingRule) {
    // Source edges move by as much as the placement overhangs. At x 630 the right end is 690, 50
    // too far, so right drops from 60 to 10; at x -20 left rises to 20 and x becomes 0. At x -70
    // left would be 70, past right 60, hence refused. The values near the int limits would
    // overflow in a plain x + width.
    const ClipCase cases[] = {
        {630, 10, 0, 0, 60, 60, true, 630, 10, 0, 0, 10, 60},
        {-20, -5, 0, 0, 60, 60, true, 0, 0, 20, 5, 60, 60},
        {640, 0, 0, 0, 60, 60, true, 640, 0, 0, 0, 0, 60},     // empty, handed on
        {641, 0, 0, 0, 60, 60, false, 0, 0, 0, 0, 0, 0},  // right < left
        {0, 481, 0, 0, 60, 60, false, 0, 0, 0, 0, 0, 0},
        {0x7FFFFFF0, 0, 0, 0, 60, 60, false, 0, 0, 0, 0, 0, 0},
        {10, 470, 0, 0, 60, 60, true, 10, 470, 0, 0, 60, 10},
        {-70, 0, 0, 0, 60, 60, false, 0, 0, 0, 0, 0, 0},
        {-0x7FFFFFF0, 0, 0, 0, 60, 60, false, 0, 0, 0, 0, 0, 0},
        {600, 450, 10, 10, 60, 60, true, 600, 450, 10, 10, 50, 40},
    };
    for (const ClipCase& c : cases) {
        // ClipToView changes its arguments in place, so it gets copies and the table row stays
        // intact for the comparison.
        int x = c.x, y = c.y, l = c.left, t = c.top, r = c.right, b = c.bottom;
        EXPECT_EQ(elDraw::ClipToView(x, y, l, t, r, b), c.drawn) << c.x << "," << c.y;
        if (!c.drawn) continue;
        EXPECT_EQ((std::vector<int>{x, y, l, t, r, b}),
                  (std::vector<int>{c.cx, c.cy, c.cl, c.ct, c.cr, c.cb}))
            << c.x << "," << c.y;
    }
}

TEST_F(BlitTest, KeyedAndSolidPutsAtTheRightEdge) {
    // Ten of the 60 columns fit: screen column 639 shows source column 9, and row 69 shows source
    // row 59.
    elDraw::Put(630, 10, sprite_, 0, 0, 60, 60);
    EXPECT_EQ(BackPixel(630, 10), Value(0, 0));
    EXPECT_EQ(BackPixel(639, 69), Value(9, 59));
    EXPECT_EQ(BackPixel(635, 20), Grey);  // key column leaves the frame
    EXPECT_EQ(BackPixel(630, 70), Grey);
    elDraw::PutSolid(630, 10, sprite_, 0, 0, 60, 60);
    EXPECT_EQ(BackPixel(635, 20), 0u);
    EXPECT_EQ(elDraw::Put(640, 0, sprite_, 0, 0, 60, 60), DD_OK);
}

TEST_F(BlitTest, PutAboveTheTopLeft) {
    elDraw::Put(-20, -5, sprite_, 0, 0, 60, 60);
    EXPECT_EQ(BackPixel(0, 0), Value(20, 5));
    EXPECT_EQ(BackPixel(39, 54), Value(59, 59));
    EXPECT_EQ(BackPixel(40, 0), Grey);
}

TEST_F(BlitTest, ClipRectCutsEveryPlacedBlit) {
    elDraw::SetClip(100, 100, 110, 110);
    // Source coordinates are screen coordinates minus 95, so the first pixel inside the window,
    // (100, 100), falls on source (5, 5).
    elDraw::Put(95, 95, sprite_, 0, 0, 60, 60);
    EXPECT_EQ(BackPixel(100, 100), Grey);  // the key column
    EXPECT_EQ(BackPixel(101, 100), Value(6, 5));
    EXPECT_EQ(BackPixel(109, 109), Value(14, 14));
    EXPECT_EQ(BackPixel(110, 105), Grey);
    EXPECT_EQ(BackPixel(99, 105), Grey);
}

TEST_F(BlitTest, PutToClipsAgainstTheScreenNotTheTarget) {
    int small = elDraw::CreateObject(20, 20, 2);
    FillSurface(ObjectTable[small].Surface, Grey);
    // This solid put must come first: it leaves Value(x + 3, y + 2) in the target, which is what
    // shows through the key column of the keyed put below, (5, 0) giving Value(8, 2).
    elDraw::PutSolidTo(small, -3, -2, sprite_, 0, 0, 10, 10);
    EXPECT_EQ(PixelAt(ObjectTable[small].Surface, 0, 0), Value(3, 2));
    elDraw::PutTo(small, 0, 0, sprite_, 0, 0, 10, 10);
    EXPECT_EQ(PixelAt(ObjectTable[small].Surface, 4, 0), Value(4, 0));
    EXPECT_EQ(PixelAt(ObjectTable[small].Surface, 5, 0), Value(8, 2));  // under the key
    // 60 wide at x 15 overruns the 20-wide target but not ClipRect: refused by the device.
    EXPECT_NE(elDraw::PutTo(small, 15, 0, sprite_, 0, 0, 60, 10), DD_OK);
}

TEST_F(BlitTest, Fills) {
    elDraw::WhiteScreen();
    EXPECT_EQ(BackPixel(0, 0), White);
    EXPECT_EQ(BackPixel(639, 479), White);
    elDraw::ClearRect(10, 10, 20, 20);
    EXPECT_EQ(BackPixel(10, 10), 0u);
    EXPECT_EQ(BackPixel(20, 20), White);
    elDraw::ClearScreen();
    EXPECT_EQ(BackPixel(639, 479), 0u);
    elDraw::WhiteRect(0, 0, 2, 2);
    EXPECT_EQ(BackPixel(1, 1), White);
    elDraw::SetClip(0, 0, 1, 1);  // fills ignore ClipRect
    elDraw::WhiteRect(5, 5, 6, 6);
    EXPECT_EQ(BackPixel(5, 5), White);
}

TEST_F(BlitTest, ClearObjectUsesTheScreenSize) {
    EXPECT_NE(elDraw::ClearObject(sprite_), DD_OK);  // 60 x 61 object: rejected
    EXPECT_EQ(PixelAt(ObjectTable[sprite_].Surface, 1, 1), Value(1, 1));
    // Object 1 is as large as the screen, so the call refused above succeeds here; the white fill
    // makes the clearing visible.
    FillSurface(ObjectTable[1].Surface, White);
    EXPECT_EQ(elDraw::ClearObject(1), DD_OK);
    EXPECT_EQ(PixelAt(ObjectTable[1].Surface, 639, 479), 0u);
}

TEST_F(BlitTest, GrabCopiesToTheObjectOrigin) {
    elDraw::PutSolid(100, 50, sprite_, 0, 0, 60, 60);
    int grab = elDraw::CreateObject(640, 480, 2);
    elDraw::SetClip(0, 0, 1, 1);  // the grab is not clipped
    elDraw::GrabScreen(grab, 100, 50, 160, 110);
    EXPECT_EQ(PixelAt(ObjectTable[grab].Surface, 0, 0), Value(0, 0));
    EXPECT_EQ(PixelAt(ObjectTable[grab].Surface, 59, 59), Value(59, 59));
}

TEST_F(BlitTest, InvertFlipsEveryBit) {
    elDraw::Invert(0, 0, 4, 4);
    // The complement is taken in 32 bits, so it is masked to the 16 bits a pixel holds: 0x8410
    // becomes 0x7BEF.
    EXPECT_EQ(BackPixel(3, 3), (~Grey) & 0xFFFF);
    EXPECT_EQ(BackPixel(4, 4), Grey);
}

TEST_F(BlitTest, LostBackBufferRestoresAndDropsTheBlit) {
    // The failing put restores the surface but does not repeat the blit. Pixel (0, 0) then reads
    // 0, which is neither the old grey nor Value(0, 0) = 100.
    pf::LoseSurface(elDraw::Display.Back);
    EXPECT_EQ(elDraw::Put(0, 0, sprite_, 0, 0, 60, 60), DDERR_SURFACELOST);
    EXPECT_EQ(elDraw::Display.Back->IsLost(), DD_OK);
    EXPECT_EQ(BackPixel(0, 0), 0u);
}

}  // namespace
