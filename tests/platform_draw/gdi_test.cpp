// Device contexts over surfaces, bitmaps and windows.
#include "draw_fixture.h"
#include "platform/gdi.h"

using namespace draw_test;

namespace {

// Checks drawing through device contexts by comparing pixels, read with GetPixel while a context
// is held or with Peek once it has been released. Each test gets a fresh device from SetUp, and
// TearDown releases it. A surface that has lent out its context refuses Lock, so the tests give
// the context back before they look at the stored values. Bitmaps are reached through a memory
// context, and must be selected out of it before they can be deleted.
class Gdi : public ::testing::Test {
protected:
    void SetUp() override { dd = MakeDevice(); }
    void TearDown() override { dd->Release(); }
    IDirectDraw* dd = nullptr;
};

TEST_F(Gdi, PixelsOnA565Surface) {
    IDirectDrawSurface* s = MakeSurface(dd, 4, 4);
    HDC dc = nullptr;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    HDC second = nullptr;
    // A surface lends one context at a time, and Lock is refused as well until ReleaseDC.
    EXPECT_EQ(s->GetDC(&second), DDERR_DCALREADYCREATED);
    DDSURFACEDESC d{};
    EXPECT_EQ(s->Lock(nullptr, &d, 0, nullptr), DDERR_SURFACEBUSY);
    // Truncation into the fields; reading back widens with repeated high bits.
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(255, 255, 255)), RGB(255, 255, 255));
    // Worked for red: 0x87 >> 3 is 0x10, and widening gives 0x10 << 3 | 0x10 >> 2 = 0x84. Green
    // keeps six bits: 0x43 >> 2 is 0x10, which widens to 0x41. SetPixel returns the colour as
    // stored, not as asked for.
    EXPECT_EQ(SetPixel(dc, 1, 0, RGB(0x87, 0x43, 0x21)), RGB(0x84, 0x41, 0x21));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0x84, 0x41, 0x21));
    // Column 4 is one past the last of a surface four wide.
    EXPECT_EQ(GetPixel(dc, 4, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(dc, -1, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 16);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 4);
    ASSERT_EQ(s->ReleaseDC(dc), DD_OK);
    EXPECT_EQ(s->ReleaseDC(dc), DDERR_NODC);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);  // the handle is stale
    EXPECT_EQ(Peek(s, 0, 0), 0xFFFFu);
    // The fields are 0x10, 0x10 and 4, so the stored word is 0x8204.
    EXPECT_EQ(Peek(s, 1, 0), DWORD((0x87 >> 3) << 11 | (0x43 >> 2) << 5 | (0x21 >> 3)));
}

TEST_F(Gdi, InvertAndFillRect) {
    IDirectDrawSurface* s = MakeSurface(dd, 8, 8);
    FillColor(s, 0x1234);
    HDC dc;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    // Right and bottom are exclusive: this covers (2, 2) and (3, 2), and (4, 2) must keep its
    // value.
    RECT r{2, 2, 4, 3};
    EXPECT_TRUE(InvertRect(dc, &r));
    RECT big{6, 6, 20, 20};  // cut to the surface
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    EXPECT_EQ(FillRect(dc, &big, red), 1);
    // A null brush counts as success but paints nothing; had it painted, the inverted pixels
    // checked below would be lost.
    EXPECT_EQ(FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 1);
    s->ReleaseDC(dc);
    EXPECT_EQ(Peek(s, 2, 2), 0x1234u ^ 0xFFFFu);
    EXPECT_EQ(Peek(s, 3, 2), 0x1234u ^ 0xFFFFu);
    EXPECT_EQ(Peek(s, 4, 2), 0x1234u);
    EXPECT_EQ(Peek(s, 7, 7), 0xF800u);
    EXPECT_EQ(Peek(s, 5, 7), 0x1234u);
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_FALSE(DeleteObject(red));
}

// StretchBlt from a 3 x 2 bitmap with each mirror form, into a 565 surface.
TEST_F(Gdi, StretchBltMirrorsWithNegativeExtents) {
    HBITMAP bitmap = CreateCompatibleBitmap(nullptr, 3, 2);
    HDC mem = CreateCompatibleDC(nullptr);
    // The bitmap selected before is kept, because putting it back is what frees ours for deletion.
    HGDIOBJ old = SelectObject(mem, bitmap);
    ASSERT_NE(old, nullptr);
    // Components are multiples of 8 up to 24, which survive the trip through five bits unchanged
    // (24 >> 3 is 3, widened to 24), so the comparisons can be exact.
    const COLORREF c[2][3] = {{RGB(8, 0, 0), RGB(16, 0, 0), RGB(24, 0, 0)},
                                  {RGB(0, 0, 8), RGB(0, 0, 16), RGB(0, 0, 24)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) SetPixel(mem, x, y, c[y][x]);

    struct Case {
        int sx, sy, sw, sh;
        bool flipX, flipY;
    };
    // A negative extent starts at the last source pixel and runs backwards: sx 2 with sw -3 reads
    // columns 2, 1, 0.
    const Case cases[] = {{0, 0, 3, 2, false, false}, {2, 0, -3, 2, true, false},
                          {0, 1, 3, -2, false, true}, {2, 1, -3, -2, true, true}};
    IDirectDrawSurface* s = MakeSurface(dd, 3, 2);
    for (const Case& k : cases) {
        HDC dc;
        ASSERT_EQ(s->GetDC(&dc), DD_OK);
        EXPECT_TRUE(StretchBlt(dc, 0, 0, 3, 2, mem, k.sx, k.sy, k.sw, k.sh, SRCCOPY));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                COLORREF want = c[k.flipY ? 1 - y : y][k.flipX ? 2 - x : x];
                EXPECT_EQ(GetPixel(dc, x, y), want) << k.sw << "," << k.sh << " at " << x << "," << y;
            }
        s->ReleaseDC(dc);
    }
    // A doubled copy: each source pixel covers two destination pixels.
    IDirectDrawSurface* wide = MakeSurface(dd, 6, 4);
    HDC dc;
    ASSERT_EQ(wide->GetDC(&dc), DD_OK);
    EXPECT_TRUE(StretchBlt(dc, 0, 0, 6, 4, mem, 0, 0, 3, 2, SRCCOPY));
    // Halving the destination position gives the source: (5, 3) comes from (2, 1), and (2, 1) from
    // (1, 0).
    EXPECT_EQ(GetPixel(dc, 5, 3), c[1][2]);
    EXPECT_EQ(GetPixel(dc, 2, 1), c[0][1]);
    wide->ReleaseDC(dc);

    EXPECT_FALSE(DeleteObject(bitmap));  // still selected
    SelectObject(mem, old);
    EXPECT_TRUE(DeleteDC(mem));
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST_F(Gdi, BitBltBetweenSurfacesAndBitmaps) {
    IDirectDrawSurface* s = MakeSurface(dd, 5, 5);
    FillColor(s, 0xF800);
    HDC sdc;
    ASSERT_EQ(s->GetDC(&sdc), DD_OK);
    HDC mem = CreateCompatibleDC(sdc);
    EXPECT_EQ(GetDeviceCaps(mem, BITSPIXEL), 16);
    HBITMAP bitmap = CreateCompatibleBitmap(sdc, 5, 5);
    SelectObject(mem, bitmap);
    // From (1, 1) there is room for 4 x 4 pixels, so row 0 and column 0 of the bitmap stay black.
    EXPECT_TRUE(BitBlt(mem, 1, 1, 10, 10, sdc, 0, 0, SRCCOPY));  // cut at both edges
    EXPECT_EQ(GetPixel(mem, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(mem, 4, 4), RGB(255, 0, 0));
    // BLACKNESS reads no source, so a null source context is accepted.
    EXPECT_TRUE(BitBlt(sdc, 0, 0, 2, 2, nullptr, 0, 0, BLACKNESS));
    EXPECT_EQ(GetPixel(sdc, 1, 1), RGB(0, 0, 0));
    EXPECT_FALSE(BitBlt(sdc, 0, 0, 2, 2, mem, 0, 0, 0x00BB0226));  // an operation not offered
    s->ReleaseDC(sdc);

    BITMAP info{};
    ASSERT_EQ(GetObject(bitmap, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 5);
    EXPECT_EQ(info.bmHeight, 5);
    // The bitmap stores 32 bits even though the context it was made for reports 16.
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_NE(info.bmBits, nullptr);
    // Four bytes cannot hold a BITMAP, so nothing is reported.
    EXPECT_EQ(GetObject(bitmap, 4, &info), 0);
    DeleteDC(mem);
    DeleteObject(bitmap);
}

TEST_F(Gdi, WindowContextReportsTheDisplayDepth) {
    HDC dc = GetDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);  // the desktop of the headless backend
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);   // no pixels behind it
    EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
    // The first release ended the handle, so a second one reports failure.
    EXPECT_EQ(ReleaseDC(nullptr, dc), 0);
}

}  // namespace
