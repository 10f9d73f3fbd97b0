// Device contexts over surfaces, bitmaps and windows.
#include "draw_fixture.h"
#include "platform/gdi.h"

using namespace draw_test;

namespace {

class Gdi : public ::testing::Test {
protected:
    void SetUp() override { dd = MakeDevice(); }
    void TearDown() override { dd->Release(); }
    pf::IDirectDraw* dd = nullptr;
};

TEST_F(Gdi, PixelsOnA565Surface) {
    pf::IDirectDrawSurface* s = MakeSurface(dd, 4, 4);
    pf::HDC dc = nullptr;
    ASSERT_EQ(s->GetDC(&dc), pf::DD_OK);
    pf::HDC second = nullptr;
    EXPECT_EQ(s->GetDC(&second), pf::DDERR_DCALREADYCREATED);
    pf::DDSURFACEDESC d{};
    EXPECT_EQ(s->Lock(nullptr, &d, 0, nullptr), pf::DDERR_SURFACEBUSY);
    // Truncation into the fields; reading back widens with repeated high bits.
    EXPECT_EQ(pf::SetPixel(dc, 0, 0, pf::RGB(255, 255, 255)), pf::RGB(255, 255, 255));
    EXPECT_EQ(pf::SetPixel(dc, 1, 0, pf::RGB(0x87, 0x43, 0x21)), pf::RGB(0x84, 0x41, 0x21));
    EXPECT_EQ(pf::GetPixel(dc, 1, 0), pf::RGB(0x84, 0x41, 0x21));
    EXPECT_EQ(pf::GetPixel(dc, 4, 0), pf::CLR_INVALID);
    EXPECT_EQ(pf::SetPixel(dc, -1, 0, 0), pf::CLR_INVALID);
    EXPECT_EQ(pf::GetDeviceCaps(dc, pf::BITSPIXEL), 16);
    EXPECT_EQ(pf::GetDeviceCaps(dc, pf::HORZRES), 4);
    ASSERT_EQ(s->ReleaseDC(dc), pf::DD_OK);
    EXPECT_EQ(s->ReleaseDC(dc), pf::DDERR_NODC);
    EXPECT_EQ(pf::GetPixel(dc, 0, 0), pf::CLR_INVALID);  // the handle is stale
    EXPECT_EQ(Peek(s, 0, 0), 0xFFFFu);
    EXPECT_EQ(Peek(s, 1, 0), pf::DWORD((0x87 >> 3) << 11 | (0x43 >> 2) << 5 | (0x21 >> 3)));
}

TEST_F(Gdi, InvertAndFillRect) {
    pf::IDirectDrawSurface* s = MakeSurface(dd, 8, 8);
    FillColor(s, 0x1234);
    pf::HDC dc;
    ASSERT_EQ(s->GetDC(&dc), pf::DD_OK);
    pf::RECT r{2, 2, 4, 3};
    EXPECT_TRUE(pf::InvertRect(dc, &r));
    pf::RECT big{6, 6, 20, 20};  // cut to the surface
    pf::HBRUSH red = pf::CreateSolidBrush(pf::RGB(255, 0, 0));
    EXPECT_EQ(pf::FillRect(dc, &big, red), 1);
    EXPECT_EQ(pf::FillRect(dc, &r, pf::GetStockObject(pf::NULL_BRUSH)), 1);
    s->ReleaseDC(dc);
    EXPECT_EQ(Peek(s, 2, 2), 0x1234u ^ 0xFFFFu);
    EXPECT_EQ(Peek(s, 3, 2), 0x1234u ^ 0xFFFFu);
    EXPECT_EQ(Peek(s, 4, 2), 0x1234u);
    EXPECT_EQ(Peek(s, 7, 7), 0xF800u);
    EXPECT_EQ(Peek(s, 5, 7), 0x1234u);
    EXPECT_TRUE(pf::DeleteObject(red));
    EXPECT_FALSE(pf::DeleteObject(red));
}

// StretchBlt from a 3 x 2 bitmap with each mirror form, into a 565 surface.
TEST_F(Gdi, StretchBltMirrorsWithNegativeExtents) {
    pf::HBITMAP bitmap = pf::CreateCompatibleBitmap(nullptr, 3, 2);
    pf::HDC mem = pf::CreateCompatibleDC(nullptr);
    pf::HGDIOBJ old = pf::SelectObject(mem, bitmap);
    ASSERT_NE(old, nullptr);
    const pf::COLORREF c[2][3] = {{pf::RGB(8, 0, 0), pf::RGB(16, 0, 0), pf::RGB(24, 0, 0)},
                                  {pf::RGB(0, 0, 8), pf::RGB(0, 0, 16), pf::RGB(0, 0, 24)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) pf::SetPixel(mem, x, y, c[y][x]);

    struct Case {
        int sx, sy, sw, sh;
        bool flipX, flipY;
    };
    const Case cases[] = {{0, 0, 3, 2, false, false}, {2, 0, -3, 2, true, false},
                          {0, 1, 3, -2, false, true}, {2, 1, -3, -2, true, true}};
    pf::IDirectDrawSurface* s = MakeSurface(dd, 3, 2);
    for (const Case& k : cases) {
        pf::HDC dc;
        ASSERT_EQ(s->GetDC(&dc), pf::DD_OK);
        EXPECT_TRUE(pf::StretchBlt(dc, 0, 0, 3, 2, mem, k.sx, k.sy, k.sw, k.sh, pf::SRCCOPY));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                pf::COLORREF want = c[k.flipY ? 1 - y : y][k.flipX ? 2 - x : x];
                EXPECT_EQ(pf::GetPixel(dc, x, y), want) << k.sw << "," << k.sh << " at " << x << "," << y;
            }
        s->ReleaseDC(dc);
    }
    // A doubled copy: each source pixel covers two destination pixels.
    pf::IDirectDrawSurface* wide = MakeSurface(dd, 6, 4);
    pf::HDC dc;
    ASSERT_EQ(wide->GetDC(&dc), pf::DD_OK);
    EXPECT_TRUE(pf::StretchBlt(dc, 0, 0, 6, 4, mem, 0, 0, 3, 2, pf::SRCCOPY));
    EXPECT_EQ(pf::GetPixel(dc, 5, 3), c[1][2]);
    EXPECT_EQ(pf::GetPixel(dc, 2, 1), c[0][1]);
    wide->ReleaseDC(dc);

    EXPECT_FALSE(pf::DeleteObject(bitmap));  // still selected
    pf::SelectObject(mem, old);
    EXPECT_TRUE(pf::DeleteDC(mem));
    EXPECT_TRUE(pf::DeleteObject(bitmap));
}

TEST_F(Gdi, BitBltBetweenSurfacesAndBitmaps) {
    pf::IDirectDrawSurface* s = MakeSurface(dd, 5, 5);
    FillColor(s, 0xF800);
    pf::HDC sdc;
    ASSERT_EQ(s->GetDC(&sdc), pf::DD_OK);
    pf::HDC mem = pf::CreateCompatibleDC(sdc);
    EXPECT_EQ(pf::GetDeviceCaps(mem, pf::BITSPIXEL), 16);
    pf::HBITMAP bitmap = pf::CreateCompatibleBitmap(sdc, 5, 5);
    pf::SelectObject(mem, bitmap);
    EXPECT_TRUE(pf::BitBlt(mem, 1, 1, 10, 10, sdc, 0, 0, pf::SRCCOPY));  // cut at both edges
    EXPECT_EQ(pf::GetPixel(mem, 0, 0), pf::RGB(0, 0, 0));
    EXPECT_EQ(pf::GetPixel(mem, 4, 4), pf::RGB(255, 0, 0));
    EXPECT_TRUE(pf::BitBlt(sdc, 0, 0, 2, 2, nullptr, 0, 0, pf::BLACKNESS));
    EXPECT_EQ(pf::GetPixel(sdc, 1, 1), pf::RGB(0, 0, 0));
    EXPECT_FALSE(pf::BitBlt(sdc, 0, 0, 2, 2, mem, 0, 0, 0x00BB0226));  // an operation not offered
    s->ReleaseDC(sdc);

    pf::BITMAP info{};
    ASSERT_EQ(pf::GetObject(bitmap, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 5);
    EXPECT_EQ(info.bmHeight, 5);
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_NE(info.bmBits, nullptr);
    EXPECT_EQ(pf::GetObject(bitmap, 4, &info), 0);
    pf::DeleteDC(mem);
    pf::DeleteObject(bitmap);
}

TEST_F(Gdi, WindowContextReportsTheDisplayDepth) {
    pf::HDC dc = pf::GetDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(pf::GetDeviceCaps(dc, pf::BITSPIXEL), 32);  // the desktop of the headless backend
    EXPECT_EQ(pf::GetPixel(dc, 0, 0), pf::CLR_INVALID);   // no pixels behind it
    EXPECT_EQ(pf::ReleaseDC(nullptr, dc), 1);
    EXPECT_EQ(pf::ReleaseDC(nullptr, dc), 0);
}

}  // namespace
