// Devices, display modes, caps, surface creation, formats, locks, lifetime.
#include <string>
#include <vector>

#include "draw_fixture.h"
#include "platform/window.h"

using namespace draw_test;

namespace {

// Calls the DirectDraw-style interface as a program would and compares result codes, caps bits,
// formats and pixels with expected values. Devices and surfaces mostly come from MakeDevice and
// MakeSurface, while the pf:: hooks force states a real display would rarely give, such as a
// refused depth, a lost surface or a failing creation. Device lists travel from the enumeration
// through a callback into a struct reached by the context pointer. Several tests reuse one device,
// surface or descriptor through successive steps, so the order of the calls matters.
struct Seen {
    std::vector<bool> nullGuid;
    std::vector<std::string> names;
};

// Both vectors grow together, so index i describes one device in each. Returning DDENUMRET_OK
// keeps the enumeration going; a cancel here would hide later devices from the size checks.
BOOL Record(GUID* guid, char* description, char*, void* context) {
    auto* seen = static_cast<Seen*>(context);
    seen->nullGuid.push_back(guid == nullptr);
    seen->names.push_back(description);
    return DDENUMRET_OK;
}

TEST(DisplayDevice, EnumeratesPrimaryDriverThenAddedDevices) {
    Seen alone;
    ASSERT_EQ(DirectDrawEnumerate(Record, &alone), DD_OK);
    // The size check must stop the test on failure, because element 0 is read next.
    ASSERT_EQ(alone.names.size(), 1u);
    EXPECT_TRUE(alone.nullGuid[0]);
    EXPECT_EQ(alone.names[0], "Primary Display Driver");

    pf::AddDisplayDevice();
    // A fresh list keeps the first enumeration's entry out of the count, so 2 means the primary
    // plus the added device.
    Seen both;
    DirectDrawEnumerate(Record, &both);
    ASSERT_EQ(both.names.size(), 2u);
    EXPECT_FALSE(both.nullGuid[1]);
}

// Passes over the primary, which has no GUID, and copies out the first real one. The cancel then
// stops the enumeration, so a further device can't overwrite the result.
BOOL TakeSecond(GUID* guid, char*, char*, void* context) {
    if (!guid) return DDENUMRET_OK;
    *static_cast<GUID*>(context) = *guid;
    return DDENUMRET_CANCEL;
}

TEST(DisplayDevice, AddedDeviceReportsItsCaps) {
    pf::AddDisplayDevice();
    GUID guid{};
    DirectDrawEnumerate(TakeSecond, &guid);
    IDirectDraw* dd = nullptr;
    ASSERT_EQ(DirectDrawCreate(&guid, &dd, nullptr), DD_OK);
    DDCAPS driver{}, hel{};
    driver.dwSize = hel.dwSize = sizeof(DDCAPS);
    ASSERT_EQ(dd->GetCaps(&driver, &hel), DD_OK);
    EXPECT_TRUE(driver.dwCaps & DDCAPS_3D);
    EXPECT_TRUE(driver.ddsCaps.dwCaps & DDSCAPS_TEXTURE);
    EXPECT_TRUE(driver.dwCaps & DDCAPS_BLTSTRETCH);
    // 3D belongs to the driver's caps alone; the second structure describes the software
    // emulation.
    EXPECT_FALSE(hel.dwCaps & DDCAPS_3D);
    dd->Release();

    // The pointer still holds the released device at this point, so the null check shows that a
    // failed creation clears its output.
    GUID unknown{1, 2, 3, {4}};
    EXPECT_EQ(DirectDrawCreate(&unknown, &dd, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(dd, nullptr);
}

TEST(DisplayDevice, StretchCapsFollowTheTestSwitch) {
    IDirectDraw* dd = MakeDevice();
    DDCAPS driver{}, hel{};
    dd->GetCaps(&driver, &hel);
    EXPECT_TRUE(driver.dwCaps & DDCAPS_BLTSTRETCH);
    EXPECT_TRUE(hel.dwCaps & DDCAPS_BLTSTRETCH);
    // The same device is asked again, so the switch has to reach a device that already exists, and
    // both the driver and the emulation caps.
    pf::SetBltStretchCaps(false);
    dd->GetCaps(&driver, &hel);
    EXPECT_FALSE(driver.dwCaps & DDCAPS_BLTSTRETCH);
    EXPECT_FALSE(hel.dwCaps & DDCAPS_BLTSTRETCH);
    dd->Release();
}

LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

// The class is registered once per process, since a second registration under the same name would
// fail. The default size matches the 640 by 480 modes set below.
HWND MakeWindow(int x = 0, int y = 0, int w = 640, int h = 480,
                    DWORD style = WS_POPUP | WS_VISIBLE) {
    static bool registered = false;
    if (!registered) {
        WNDCLASS wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "DRAWTEST";
        RegisterClass(&wc);
        registered = true;
    }
    return CreateWindowEx(0, "DRAWTEST", "t", style, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
}

TEST(DisplayDevice, CooperativeLevelAndModes) {
    IDirectDraw* dd = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);
    // Changing the mode needs exclusive access, which this new device hasn't asked for yet.
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 16), DDERR_NOEXCLUSIVEMODE);
    // Exclusive access is tied to a window, so both requests fail without one, with or without the
    // fullscreen flag.
    EXPECT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE),
              DDERR_INVALIDPARAMS);
    EXPECT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_EXCLUSIVE), DDERR_INVALIDPARAMS);
    HWND hwnd = MakeWindow();
    ASSERT_EQ(dd->SetCooperativeLevel(hwnd, DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE),
              DD_OK);

    // Depth 32 fails because of this hook, whereas 8 fails without being refused here. Depth 24
    // stays available and is accepted.
    pf::RefuseDisplayDepth(32);
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 32), DDERR_INVALIDMODE);
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 8), DDERR_INVALIDMODE);
    ASSERT_EQ(dd->SetDisplayMode(640, 480, 24), DD_OK);
    DDSURFACEDESC mode{};
    ASSERT_EQ(dd->GetDisplayMode(&mode), DD_OK);
    EXPECT_EQ(mode.dwWidth, 640u);
    EXPECT_EQ(mode.ddpfPixelFormat.dwRGBBitCount, 24u);
    // No format is passed to MakeSurface, so the surface takes that of the current mode: 24 bits
    // with red in the top byte.
    IDirectDrawSurface* s = MakeSurface(dd, 8, 8);
    DDPIXELFORMAT f{};
    ASSERT_EQ(s->GetPixelFormat(&f), DD_OK);
    EXPECT_EQ(f.dwRGBBitCount, 24u);
    EXPECT_EQ(f.dwRBitMask, 0xFF0000u);

    pf::RefuseDisplayDepth(16);
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 16), DDERR_INVALIDMODE);
    EXPECT_EQ(dd->RestoreDisplayMode(), DD_OK);
    dd->Release();
}

// A layout with its expected bit count and masks. The 565 masks together cover 0xFFFF, while those
// of 555 cover 0x7FFF and leave the top bit unused.
struct LayoutCase {
    pf::PixelLayout layout;
    DWORD bits, r, g, b;
};

TEST(DisplayDevice, SurfacesTakeTheChosenLayout) {
    const LayoutCase cases[] = {
        {pf::PixelLayout::Rgb565, 16, 0xF800, 0x07E0, 0x001F},
        {pf::PixelLayout::Rgb555, 16, 0x7C00, 0x03E0, 0x001F},
        {pf::PixelLayout::Rgb888, 24, 0xFF0000, 0x00FF00, 0x0000FF},
        {pf::PixelLayout::Xrgb8888, 32, 0xFF0000, 0x00FF00, 0x0000FF},
    };
    IDirectDraw* dd = MakeDevice();
    for (const LayoutCase& c : cases) {
        // The layout is set before the surface is made, because the surface takes its format at
        // creation.
        pf::SetDisplayLayout(c.layout);
        IDirectDrawSurface* s = MakeSurface(dd, 7, 3);
        DDPIXELFORMAT f{};
        ASSERT_EQ(s->GetPixelFormat(&f), DD_OK);
        EXPECT_EQ(f.dwRGBBitCount, c.bits);
        EXPECT_EQ(f.dwRBitMask, c.r);
        EXPECT_EQ(f.dwGBitMask, c.g);
        EXPECT_EQ(f.dwBBitMask, c.b);
        DDSURFACEDESC d{};
        ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
        // Rows are padded to a multiple of 16 bytes. Seven 24-bit pixels take 21 bytes, so the
        // pitch must be at least 32; code that steps by width instead of pitch would land in the
        // wrong place.
        EXPECT_EQ(d.lPitch % 16, 0);
        EXPECT_GE(d.lPitch, LONG(7 * c.bits / 8));
        // A 4-byte read at the last pixel stays inside the memory (checked by the sanitizer run).
        const unsigned char* last = static_cast<unsigned char*>(d.lpSurface) + 2 * d.lPitch + 6 * (c.bits / 8);
        // The volatile reads can't be optimised away, so the sanitizer sees them. At 24 bits they
        // cover bytes 18 to 21 of the last row, one past the final pixel. The zero sum also shows
        // that new memory starts cleared.
        unsigned sum = 0;
        for (int i = 0; i < 4; ++i) sum += static_cast<const volatile unsigned char*>(last)[i];
        EXPECT_EQ(sum, 0u);
        s->Unlock(nullptr);
        // A fill writes the raw value, cut to the pixel's width.
        FillColor(s, 0xFFFFFF);
        // At 16 bits 0xFFFFFF becomes 0xFFFF even for 555, whose masks cover only 0x7FFF, so no
        // colour conversion takes place.
        EXPECT_EQ(Peek(s, 6, 2), c.bits == 16 ? 0xFFFFu : 0xFFFFFFu);
        s->Release();
    }
    dd->Release();
}

TEST(DisplayDevice, SurfaceCreationErrors) {
    IDirectDraw* dd = MakeDevice();
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    d.dwFlags = DDSD_CAPS;
    d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    IDirectDrawSurface* s = nullptr;
    EXPECT_EQ(dd->CreateSurface(&d, &s, nullptr), DDERR_INVALIDPARAMS);  // no size
    d.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
    d.dwWidth = 0;
    d.dwHeight = 4;
    EXPECT_EQ(dd->CreateSurface(&d, &s, nullptr), DDERR_INVALIDPARAMS);
    // The height is still a valid 4, so the width alone causes the refusal.
    d.dwWidth = 100000;
    EXPECT_EQ(dd->CreateSurface(&d, &s, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(s, nullptr);

    IDirectDrawSurface* primary = MakePrimary(dd);
    DDSURFACEDESC p{};
    p.dwSize = sizeof p;
    p.dwFlags = DDSD_CAPS;
    p.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    EXPECT_EQ(dd->CreateSurface(&p, &s, nullptr), DDERR_PRIMARYSURFACEALREADYEXISTS);
    // The first primary has to go, or the next creation could fail for the existing primary
    // instead of the missing exclusive mode.
    primary->Release();
    // A flipping chain needs exclusive mode.
    p.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    p.dwBackBufferCount = 1;
    p.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    EXPECT_EQ(dd->CreateSurface(&p, &s, nullptr), DDERR_NOEXCLUSIVEMODE);

    // The count starts at the next creation: the first succeeds, the second fails, and the third
    // succeeds again because the hook fires once.
    pf::FailDisplayCall(pf::DisplayCall::CreateSurface, 2);
    IDirectDrawSurface* first = MakeSurface(dd, 4, 4);
    EXPECT_NE(first, nullptr);
    // The descriptor still carries the width of 100000 from above. With 4 it is valid, which
    // leaves the hook as the cause of the error.
    d.dwWidth = 4;
    EXPECT_EQ(dd->CreateSurface(&d, &s, nullptr), DDERR_GENERIC);
    EXPECT_NE(MakeSurface(dd, 4, 4), nullptr);
    dd->Release();
}

TEST(DisplayDevice, LockRules) {
    IDirectDraw* dd = MakeDevice();
    IDirectDrawSurface* s = MakeSurface(dd, 10, 10);
    DDSURFACEDESC d{};
    // Right and bottom are exclusive, and the returned pointer addresses the rectangle's corner.
    // The value written there is therefore pixel (2, 3), read back below.
    RECT r{2, 3, 5, 6};
    ASSERT_EQ(s->Lock(&r, &d, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(pf::LockedSurfaceCount(), 1);
    *static_cast<std::uint16_t*>(d.lpSurface) = 0xABCD;
    EXPECT_EQ(s->Lock(nullptr, &d, 0, nullptr), DDERR_SURFACEBUSY);
    HDC dc;
    // A device context reaches the same memory, so it is refused while a lock is held.
    EXPECT_EQ(s->GetDC(&dc), DDERR_SURFACEBUSY);
    EXPECT_EQ(s->Unlock(nullptr), DD_OK);
    EXPECT_EQ(pf::LockedSurfaceCount(), 0);
    EXPECT_EQ(s->Unlock(nullptr), DDERR_NOTLOCKED);
    // Peek takes its own lock and so has to wait for the unlock.
    EXPECT_EQ(Peek(s, 2, 3), 0xABCDu);

    // The right edge of 11 passes the width of 10 by one pixel; such a rectangle is refused, not
    // clipped.
    RECT outside{8, 8, 11, 9};
    EXPECT_EQ(s->Lock(&outside, &d, 0, nullptr), DDERR_INVALIDRECT);
    // The next two locks report a busy surface and the third succeeds. They pass no DDLOCK_WAIT,
    // so the state comes back to the caller.
    pf::SetLockStillDrawing(2);
    EXPECT_EQ(s->Lock(nullptr, &d, 0, nullptr), DDERR_WASSTILLDRAWING);
    EXPECT_EQ(s->Lock(nullptr, &d, 0, nullptr), DDERR_WASSTILLDRAWING);
    EXPECT_EQ(s->Lock(nullptr, &d, 0, nullptr), DD_OK);
    s->Unlock(nullptr);
    pf::LoseAllSurfaces();
    EXPECT_EQ(s->Lock(nullptr, &d, 0, nullptr), DDERR_SURFACELOST);
    dd->Release();
}

TEST(DisplayDevice, ColourKeys) {
    IDirectDraw* dd = MakeDevice();
    IDirectDrawSurface* s = MakeSurface(dd, 4, 4);
    DDCOLORKEY k{};
    EXPECT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &k), DDERR_NOCOLORKEY);
    DDCOLORKEY set{0x12345, 0x12345};  // bits above the pixel are dropped
    ASSERT_EQ(s->SetColorKey(DDCKEY_SRCBLT, &set), DD_OK);
    ASSERT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &k), DD_OK);
    // On this 16-bit surface 0x12345 keeps its low 16 bits, 0x2345.
    EXPECT_EQ(k.dwColorSpaceLowValue, 0x2345u);
    EXPECT_EQ(k.dwColorSpaceHighValue, 0x2345u);
    // A null key removes the one that was set.
    ASSERT_EQ(s->SetColorKey(DDCKEY_SRCBLT, nullptr), DD_OK);
    EXPECT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &k), DDERR_NOCOLORKEY);
    dd->Release();
}

TEST(DisplayDevice, ReleasingTheDeviceDetachesWhatIsStillHeld) {
    IDirectDraw* dd = MakeDevice();
    IDirectDrawSurface* s = MakeSurface(dd, 4, 4);
    IDirectDrawSurface* sprite = MakeSurface(dd, 4, 4);
    // With a key set, the keyed blit below has what it needs, so its error comes from the released
    // device.
    SetKey(sprite, 0);
    IDirectDrawClipper* c = nullptr;
    ASSERT_EQ(dd->CreateClipper(0, &c, nullptr), DD_OK);
    EXPECT_EQ(pf::LiveSurfaceCount(), 2);
    // The count reaches zero although two surfaces and a clipper exist, so they hold no reference
    // on the device.
    EXPECT_EQ(dd->Release(), 0u);
    // Detached surfaces leave the live count at once, even though the test still holds their
    // pointers.
    EXPECT_EQ(pf::LiveSurfaceCount(), 0);
    DDSURFACEDESC d{};
    RECT small{0, 0, 3, 3};
    EXPECT_EQ(s->BltFast(0, 0, sprite, &small, DDBLTFAST_SRCCOLORKEY), DDERR_INVALIDOBJECT);
    EXPECT_EQ(s->Lock(nullptr, &d, 0, nullptr), DDERR_INVALIDOBJECT);
    EXPECT_EQ(s->IsLost(), DDERR_INVALIDOBJECT);
    EXPECT_EQ(c->SetHWnd(0, nullptr), DDERR_INVALIDOBJECT);
    // Detached objects stay callable and keep their own count, so each still needs its release.
    EXPECT_EQ(s->Release(), 0u);
    EXPECT_EQ(sprite->Release(), 0u);
    EXPECT_EQ(c->Release(), 0u);
}

TEST(DisplayDevice, ReferenceCounts) {
    IDirectDraw* dd = MakeDevice();
    IDirectDrawSurface* s = MakeSurface(dd, 4, 4);
    EXPECT_EQ(s->AddRef(), 2u);
    EXPECT_EQ(s->Release(), 1u);
    // The device is still alive here, so the drop in the live count below comes from the surface's
    // own last release.
    EXPECT_EQ(s->Release(), 0u);
    EXPECT_EQ(pf::LiveSurfaceCount(), 0);
    EXPECT_EQ(dd->AddRef(), 2u);
    EXPECT_EQ(dd->Release(), 1u);
    EXPECT_EQ(dd->Release(), 0u);
}

}  // namespace
