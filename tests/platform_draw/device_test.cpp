// Devices, display modes, caps, surface creation, formats, locks, lifetime.
#include <string>
#include <vector>

#include "draw_fixture.h"
#include "platform/window.h"

using namespace draw_test;

namespace {

struct Seen {
    std::vector<bool> nullGuid;
    std::vector<std::string> names;
};

pf::BOOL Record(pf::GUID* guid, char* description, char*, void* context) {
    auto* seen = static_cast<Seen*>(context);
    seen->nullGuid.push_back(guid == nullptr);
    seen->names.push_back(description);
    return pf::DDENUMRET_OK;
}

TEST(DisplayDevice, EnumeratesPrimaryDriverThenAddedDevices) {
    Seen alone;
    ASSERT_EQ(pf::DirectDrawEnumerate(Record, &alone), pf::DD_OK);
    ASSERT_EQ(alone.names.size(), 1u);
    EXPECT_TRUE(alone.nullGuid[0]);
    EXPECT_EQ(alone.names[0], "Primary Display Driver");

    pf::AddDisplayDevice();
    Seen both;
    pf::DirectDrawEnumerate(Record, &both);
    ASSERT_EQ(both.names.size(), 2u);
    EXPECT_FALSE(both.nullGuid[1]);
}

pf::BOOL TakeSecond(pf::GUID* guid, char*, char*, void* context) {
    if (!guid) return pf::DDENUMRET_OK;
    *static_cast<pf::GUID*>(context) = *guid;
    return pf::DDENUMRET_CANCEL;
}

TEST(DisplayDevice, AddedDeviceReportsItsCaps) {
    pf::AddDisplayDevice();
    pf::GUID guid{};
    pf::DirectDrawEnumerate(TakeSecond, &guid);
    pf::IDirectDraw* dd = nullptr;
    ASSERT_EQ(pf::DirectDrawCreate(&guid, &dd, nullptr), pf::DD_OK);
    pf::DDCAPS driver{}, hel{};
    driver.dwSize = hel.dwSize = sizeof(pf::DDCAPS);
    ASSERT_EQ(dd->GetCaps(&driver, &hel), pf::DD_OK);
    EXPECT_TRUE(driver.dwCaps & pf::DDCAPS_3D);
    EXPECT_TRUE(driver.ddsCaps.dwCaps & pf::DDSCAPS_TEXTURE);
    EXPECT_TRUE(driver.dwCaps & pf::DDCAPS_BLTSTRETCH);
    EXPECT_FALSE(hel.dwCaps & pf::DDCAPS_3D);
    dd->Release();

    pf::GUID unknown{1, 2, 3, {4}};
    EXPECT_EQ(pf::DirectDrawCreate(&unknown, &dd, nullptr), pf::DDERR_INVALIDPARAMS);
    EXPECT_EQ(dd, nullptr);
}

TEST(DisplayDevice, StretchCapsFollowTheTestSwitch) {
    pf::IDirectDraw* dd = MakeDevice();
    pf::DDCAPS driver{}, hel{};
    dd->GetCaps(&driver, &hel);
    EXPECT_TRUE(driver.dwCaps & pf::DDCAPS_BLTSTRETCH);
    EXPECT_TRUE(hel.dwCaps & pf::DDCAPS_BLTSTRETCH);
    pf::SetBltStretchCaps(false);
    dd->GetCaps(&driver, &hel);
    EXPECT_FALSE(driver.dwCaps & pf::DDCAPS_BLTSTRETCH);
    EXPECT_FALSE(hel.dwCaps & pf::DDCAPS_BLTSTRETCH);
    dd->Release();
}

pf::LRESULT Proc(pf::HWND h, pf::UINT m, pf::WPARAM w, pf::LPARAM l) { return pf::DefWindowProc(h, m, w, l); }

pf::HWND MakeWindow(int x = 0, int y = 0, int w = 640, int h = 480,
                    pf::DWORD style = pf::WS_POPUP | pf::WS_VISIBLE) {
    static bool registered = false;
    if (!registered) {
        pf::WNDCLASS wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "DRAWTEST";
        pf::RegisterClass(&wc);
        registered = true;
    }
    return pf::CreateWindowEx(0, "DRAWTEST", "t", style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
}

TEST(DisplayDevice, CooperativeLevelAndModes) {
    pf::IDirectDraw* dd = nullptr;
    ASSERT_EQ(pf::DirectDrawCreate(nullptr, &dd, nullptr), pf::DD_OK);
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 16), pf::DDERR_NOEXCLUSIVEMODE);
    EXPECT_EQ(dd->SetCooperativeLevel(nullptr, pf::DDSCL_FULLSCREEN | pf::DDSCL_EXCLUSIVE),
              pf::DDERR_INVALIDPARAMS);
    EXPECT_EQ(dd->SetCooperativeLevel(nullptr, pf::DDSCL_EXCLUSIVE), pf::DDERR_INVALIDPARAMS);
    pf::HWND hwnd = MakeWindow();
    ASSERT_EQ(dd->SetCooperativeLevel(hwnd, pf::DDSCL_FULLSCREEN | pf::DDSCL_ALLOWREBOOT | pf::DDSCL_EXCLUSIVE),
              pf::DD_OK);

    pf::RefuseDisplayDepth(32);
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 32), pf::DDERR_INVALIDMODE);
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 8), pf::DDERR_INVALIDMODE);
    ASSERT_EQ(dd->SetDisplayMode(640, 480, 24), pf::DD_OK);
    pf::DDSURFACEDESC mode{};
    ASSERT_EQ(dd->GetDisplayMode(&mode), pf::DD_OK);
    EXPECT_EQ(mode.dwWidth, 640u);
    EXPECT_EQ(mode.ddpfPixelFormat.dwRGBBitCount, 24u);
    pf::IDirectDrawSurface* s = MakeSurface(dd, 8, 8);
    pf::DDPIXELFORMAT f{};
    ASSERT_EQ(s->GetPixelFormat(&f), pf::DD_OK);
    EXPECT_EQ(f.dwRGBBitCount, 24u);
    EXPECT_EQ(f.dwRBitMask, 0xFF0000u);

    pf::RefuseDisplayDepth(16);
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 16), pf::DDERR_INVALIDMODE);
    EXPECT_EQ(dd->RestoreDisplayMode(), pf::DD_OK);
    dd->Release();
}

struct LayoutCase {
    pf::PixelLayout layout;
    pf::DWORD bits, r, g, b;
};

TEST(DisplayDevice, SurfacesTakeTheChosenLayout) {
    const LayoutCase cases[] = {
        {pf::PixelLayout::Rgb565, 16, 0xF800, 0x07E0, 0x001F},
        {pf::PixelLayout::Rgb555, 16, 0x7C00, 0x03E0, 0x001F},
        {pf::PixelLayout::Rgb888, 24, 0xFF0000, 0x00FF00, 0x0000FF},
        {pf::PixelLayout::Xrgb8888, 32, 0xFF0000, 0x00FF00, 0x0000FF},
    };
    pf::IDirectDraw* dd = MakeDevice();
    for (const LayoutCase& c : cases) {
        pf::SetDisplayLayout(c.layout);
        pf::IDirectDrawSurface* s = MakeSurface(dd, 7, 3);
        pf::DDPIXELFORMAT f{};
        ASSERT_EQ(s->GetPixelFormat(&f), pf::DD_OK);
        EXPECT_EQ(f.dwRGBBitCount, c.bits);
        EXPECT_EQ(f.dwRBitMask, c.r);
        EXPECT_EQ(f.dwGBitMask, c.g);
        EXPECT_EQ(f.dwBBitMask, c.b);
        pf::DDSURFACEDESC d{};
        ASSERT_EQ(s->Lock(nullptr, &d, pf::DDLOCK_WAIT, nullptr), pf::DD_OK);
        EXPECT_EQ(d.lPitch % 16, 0);
        EXPECT_GE(d.lPitch, pf::LONG(7 * c.bits / 8));
        // A 4-byte read at the last pixel stays inside the memory (checked by the sanitizer run).
        const unsigned char* last = static_cast<unsigned char*>(d.lpSurface) + 2 * d.lPitch + 6 * (c.bits / 8);
        unsigned sum = 0;
        for (int i = 0; i < 4; ++i) sum += static_cast<const volatile unsigned char*>(last)[i];
        EXPECT_EQ(sum, 0u);
        s->Unlock(nullptr);
        // A fill writes the raw value, cut to the pixel's width.
        FillColor(s, 0xFFFFFF);
        EXPECT_EQ(Peek(s, 6, 2), c.bits == 16 ? 0xFFFFu : 0xFFFFFFu);
        s->Release();
    }
    dd->Release();
}

TEST(DisplayDevice, SurfaceCreationErrors) {
    pf::IDirectDraw* dd = MakeDevice();
    pf::DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    d.dwFlags = pf::DDSD_CAPS;
    d.ddsCaps.dwCaps = pf::DDSCAPS_OFFSCREENPLAIN;
    pf::IDirectDrawSurface* s = nullptr;
    EXPECT_EQ(dd->CreateSurface(&d, &s, nullptr), pf::DDERR_INVALIDPARAMS);  // no size
    d.dwFlags |= pf::DDSD_WIDTH | pf::DDSD_HEIGHT;
    d.dwWidth = 0;
    d.dwHeight = 4;
    EXPECT_EQ(dd->CreateSurface(&d, &s, nullptr), pf::DDERR_INVALIDPARAMS);
    d.dwWidth = 100000;
    EXPECT_EQ(dd->CreateSurface(&d, &s, nullptr), pf::DDERR_INVALIDPARAMS);
    EXPECT_EQ(s, nullptr);

    pf::IDirectDrawSurface* primary = MakePrimary(dd);
    pf::DDSURFACEDESC p{};
    p.dwSize = sizeof p;
    p.dwFlags = pf::DDSD_CAPS;
    p.ddsCaps.dwCaps = pf::DDSCAPS_PRIMARYSURFACE;
    EXPECT_EQ(dd->CreateSurface(&p, &s, nullptr), pf::DDERR_PRIMARYSURFACEALREADYEXISTS);
    primary->Release();
    // A flipping chain needs exclusive mode.
    p.dwFlags = pf::DDSD_CAPS | pf::DDSD_BACKBUFFERCOUNT;
    p.dwBackBufferCount = 1;
    p.ddsCaps.dwCaps = pf::DDSCAPS_PRIMARYSURFACE | pf::DDSCAPS_FLIP | pf::DDSCAPS_COMPLEX;
    EXPECT_EQ(dd->CreateSurface(&p, &s, nullptr), pf::DDERR_NOEXCLUSIVEMODE);

    pf::FailDisplayCall(pf::DisplayCall::CreateSurface, 2);
    pf::IDirectDrawSurface* first = MakeSurface(dd, 4, 4);
    EXPECT_NE(first, nullptr);
    d.dwWidth = 4;
    EXPECT_EQ(dd->CreateSurface(&d, &s, nullptr), pf::DDERR_GENERIC);
    EXPECT_NE(MakeSurface(dd, 4, 4), nullptr);
    dd->Release();
}

TEST(DisplayDevice, LockRules) {
    pf::IDirectDraw* dd = MakeDevice();
    pf::IDirectDrawSurface* s = MakeSurface(dd, 10, 10);
    pf::DDSURFACEDESC d{};
    pf::RECT r{2, 3, 5, 6};
    ASSERT_EQ(s->Lock(&r, &d, pf::DDLOCK_WAIT, nullptr), pf::DD_OK);
    EXPECT_EQ(pf::LockedSurfaceCount(), 1);
    *static_cast<std::uint16_t*>(d.lpSurface) = 0xABCD;
    EXPECT_EQ(s->Lock(nullptr, &d, 0, nullptr), pf::DDERR_SURFACEBUSY);
    pf::HDC dc;
    EXPECT_EQ(s->GetDC(&dc), pf::DDERR_SURFACEBUSY);
    EXPECT_EQ(s->Unlock(nullptr), pf::DD_OK);
    EXPECT_EQ(pf::LockedSurfaceCount(), 0);
    EXPECT_EQ(s->Unlock(nullptr), pf::DDERR_NOTLOCKED);
    EXPECT_EQ(Peek(s, 2, 3), 0xABCDu);

    pf::RECT outside{8, 8, 11, 9};
    EXPECT_EQ(s->Lock(&outside, &d, 0, nullptr), pf::DDERR_INVALIDRECT);
    pf::SetLockStillDrawing(2);
    EXPECT_EQ(s->Lock(nullptr, &d, 0, nullptr), pf::DDERR_WASSTILLDRAWING);
    EXPECT_EQ(s->Lock(nullptr, &d, 0, nullptr), pf::DDERR_WASSTILLDRAWING);
    EXPECT_EQ(s->Lock(nullptr, &d, 0, nullptr), pf::DD_OK);
    s->Unlock(nullptr);
    pf::LoseAllSurfaces();
    EXPECT_EQ(s->Lock(nullptr, &d, 0, nullptr), pf::DDERR_SURFACELOST);
    dd->Release();
}

TEST(DisplayDevice, ColourKeys) {
    pf::IDirectDraw* dd = MakeDevice();
    pf::IDirectDrawSurface* s = MakeSurface(dd, 4, 4);
    pf::DDCOLORKEY k{};
    EXPECT_EQ(s->GetColorKey(pf::DDCKEY_SRCBLT, &k), pf::DDERR_NOCOLORKEY);
    pf::DDCOLORKEY set{0x12345, 0x12345};  // bits above the pixel are dropped
    ASSERT_EQ(s->SetColorKey(pf::DDCKEY_SRCBLT, &set), pf::DD_OK);
    ASSERT_EQ(s->GetColorKey(pf::DDCKEY_SRCBLT, &k), pf::DD_OK);
    EXPECT_EQ(k.dwColorSpaceLowValue, 0x2345u);
    EXPECT_EQ(k.dwColorSpaceHighValue, 0x2345u);
    ASSERT_EQ(s->SetColorKey(pf::DDCKEY_SRCBLT, nullptr), pf::DD_OK);
    EXPECT_EQ(s->GetColorKey(pf::DDCKEY_SRCBLT, &k), pf::DDERR_NOCOLORKEY);
    dd->Release();
}

TEST(DisplayDevice, ReleasingTheDeviceDetachesWhatIsStillHeld) {
    pf::IDirectDraw* dd = MakeDevice();
    pf::IDirectDrawSurface* s = MakeSurface(dd, 4, 4);
    pf::IDirectDrawClipper* c = nullptr;
    ASSERT_EQ(dd->CreateClipper(0, &c, nullptr), pf::DD_OK);
    EXPECT_EQ(pf::LiveSurfaceCount(), 1);
    EXPECT_EQ(dd->Release(), 0u);
    EXPECT_EQ(pf::LiveSurfaceCount(), 0);
    pf::DDSURFACEDESC d{};
    EXPECT_EQ(s->Lock(nullptr, &d, 0, nullptr), pf::DDERR_INVALIDOBJECT);
    EXPECT_EQ(s->IsLost(), pf::DDERR_INVALIDOBJECT);
    EXPECT_EQ(c->SetHWnd(0, nullptr), pf::DDERR_INVALIDOBJECT);
    EXPECT_EQ(s->Release(), 0u);
    EXPECT_EQ(c->Release(), 0u);
}

TEST(DisplayDevice, ReferenceCounts) {
    pf::IDirectDraw* dd = MakeDevice();
    pf::IDirectDrawSurface* s = MakeSurface(dd, 4, 4);
    EXPECT_EQ(s->AddRef(), 2u);
    EXPECT_EQ(s->Release(), 1u);
    EXPECT_EQ(s->Release(), 0u);
    EXPECT_EQ(pf::LiveSurfaceCount(), 0);
    EXPECT_EQ(dd->AddRef(), 2u);
    EXPECT_EQ(dd->Release(), 1u);
    EXPECT_EQ(dd->Release(), 0u);
}

}  // namespace
