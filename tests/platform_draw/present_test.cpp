// Presentation: flipping chains, blits to the primary, clippers, lost surfaces.
#include "draw_fixture.h"
#include "platform/run.h"
#include "platform/window.h"

using namespace draw_test;

namespace {

LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

// WS_POPUP gives a window without a frame, so its client area is the rectangle asked for; the
// clipper test relies on that for its pixel positions. The result of RegisterClass is not looked
// at, as the class may exist from an earlier call.
HWND MakeWindow(int x, int y, int w, int h) {
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "PRESENTTEST";
    RegisterClass(&wc);
    return CreateWindowEx(0, "PRESENTTEST", "t", WS_POPUP | WS_VISIBLE, x, y, w, h, nullptr,
                              nullptr, nullptr, nullptr);
}

// The device and the two surfaces of one flipping chain. front and back are separate references,
// each with its own Release.
struct Chain {
    IDirectDraw* dd = nullptr;
    IDirectDrawSurface* front = nullptr;
    IDirectDrawSurface* back = nullptr;
};

Chain MakeChain() {
    Chain c;
    HWND hwnd = MakeWindow(0, 0, 640, 480);
    // DirectDraw grants a flipping primary surface to an exclusive full-screen device, so this
    // level is set before the mode and the chain.
    c.dd = MakeDevice(hwnd, DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE);
    EXPECT_EQ(c.dd->SetDisplayMode(640, 480, 16), DD_OK);
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    d.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    // One back buffer makes a chain of two surfaces, so a flip is a plain swap of the two.
    d.dwBackBufferCount = 1;
    d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
    EXPECT_EQ(c.dd->CreateSurface(&d, &c.front, nullptr), DD_OK);
    // Finds the attached surface by its capability and returns it with a reference of its own.
    DDSCAPS caps{DDSCAPS_BACKBUFFER};
    EXPECT_EQ(c.front->GetAttachedSurface(&caps, &c.back), DD_OK);
    return c;
}

TEST(Presentation, FlipSwapsAndPresentsTheFrame) {
    Chain c = MakeChain();
    DDSURFACEDESC d{};
    ASSERT_EQ(c.front->GetSurfaceDesc(&d), DD_OK);
    // MakeChain gives no size for the surfaces; they take it from the display mode.
    EXPECT_EQ(d.dwWidth, 640u);
    EXPECT_EQ(d.dwHeight, 480u);
    // Setting the mode and creating the chain present nothing by themselves.
    EXPECT_EQ(pf::LastPresentedFrame(), nullptr);

    // Different colours at the same place tell a swap from a copy: after a copy the back buffer
    // would still hold 0xF800.
    Poke(c.back, 5, 7, 0xF800);
    Poke(c.front, 5, 7, 0x001F);
    ASSERT_EQ(c.front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(Peek(c.front, 5, 7), 0xF800u);
    EXPECT_EQ(Peek(c.back, 5, 7), 0x001Fu);
    ASSERT_NE(pf::LastPresentedFrame(), nullptr);
    const pf::PresentedFrame& frame = *pf::LastPresentedFrame();
    // Frames are numbered from 1.
    EXPECT_EQ(frame.number, 1);
    EXPECT_EQ(frame.width, 640);
    EXPECT_EQ(frame.bpp, 16);
    EXPECT_EQ(frame.rMask, 0xF800u);
    EXPECT_EQ(frame.Pixel(5, 7), 0xF800u);
    EXPECT_EQ(pf::PresentedFrameCount(), 1);

    // A flip is asked of the front surface; the back buffer refuses it.
    EXPECT_EQ(c.back->Flip(nullptr, 0), DDERR_NOTFLIPPABLE);
    // Front released first: the back buffer keeps its own reference.
    EXPECT_EQ(c.front->Release(), 0u);
    // The pixel is still readable through back after the front's count has reached zero.
    EXPECT_EQ(Peek(c.back, 5, 7), 0x001Fu);
    EXPECT_EQ(c.back->Release(), 0u);
    EXPECT_EQ(pf::LiveSurfaceCount(), 0);
    c.dd->Release();
}

TEST(Presentation, BlitsToThePrimaryArePresented) {
    IDirectDraw* dd = MakeDevice();
    IDirectDrawSurface* primary = MakePrimary(dd);
    IDirectDrawSurface* back = MakeSurface(dd, 16, 8);
    FillColor(back, 0x07E0);
    FillColor(primary, 0);  // a fill of the primary is a presented frame too
    EXPECT_EQ(pf::PresentedFrameCount(), 1);
    ASSERT_EQ(primary->BltFast(100, 50, back, nullptr, DDBLTFAST_WAIT), DD_OK);
    EXPECT_EQ(pf::PresentedFrameCount(), 2);
    EXPECT_EQ(pf::LastPresentedFrame()->Pixel(100, 50), 0x07E0u);
    // The 16x8 source lands at (100, 50), so x = 99 is just outside and keeps the black of the
    // fill.
    EXPECT_EQ(pf::LastPresentedFrame()->Pixel(99, 50), 0u);
    // Keyed ones too, small and large.
    SetKey(back, 0x001F);
    RECT small{0, 0, 3, 3}, whole{0, 0, 16, 8};
    ASSERT_EQ(primary->BltFast(200, 60, back, &small, DDBLTFAST_SRCCOLORKEY), DD_OK);
    EXPECT_EQ(pf::PresentedFrameCount(), 3);
    EXPECT_EQ(pf::LastPresentedFrame()->Pixel(202, 62), 0x07E0u);
    ASSERT_EQ(primary->BltFast(300, 60, back, &whole, DDBLTFAST_SRCCOLORKEY), DD_OK);
    EXPECT_EQ(pf::PresentedFrameCount(), 4);
    EXPECT_EQ(pf::LastPresentedFrame()->Pixel(315, 67), 0x07E0u);
    // Blits elsewhere present nothing.
    ASSERT_EQ(back->BltFast(0, 0, back, nullptr, 0), DD_OK);
    EXPECT_EQ(pf::PresentedFrameCount(), 4);
    dd->Release();
}

TEST(Presentation, ClipperCutsBltToTheWindow) {
    HWND hwnd = MakeWindow(100, 50, 200, 100);
    IDirectDraw* dd = MakeDevice(hwnd);
    IDirectDrawSurface* primary = MakePrimary(dd);
    IDirectDrawSurface* back = MakeSurface(dd, 200, 100);
    FillPattern(back, 200, 100);
    IDirectDrawClipper* clipper = nullptr;
    ASSERT_EQ(dd->CreateClipper(0, &clipper, nullptr), DD_OK);
    ASSERT_EQ(clipper->SetHWnd(0, hwnd), DD_OK);
    ASSERT_EQ(primary->SetClipper(clipper), DD_OK);
    // BltFast cannot clip, so it is refused as long as a clipper is attached.
    EXPECT_EQ(primary->BltFast(0, 0, back, nullptr, 0), DDERR_BLTFASTCANTCLIP);

    // As large as back, so nothing is scaled and a screen pixel shows the pattern at (x - 90, y -
    // 40): (100, 50) gives (10, 10) and (289, 139) gives (199, 99).
    RECT to{90, 40, 290, 140};  // 10 pixels up and left of the client area
    ASSERT_EQ(primary->Blt(&to, back, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    // Inside the target rectangle but outside the window, so the clipper keeps it at zero.
    EXPECT_EQ(Peek(primary, 95, 45), 0u);
    EXPECT_EQ(Peek(primary, 99, 60), 0u);
    EXPECT_EQ(Peek(primary, 100, 50), PatternAt(10, 10));
    EXPECT_EQ(Peek(primary, 289, 139), PatternAt(199, 99));

    // Beyond the primary's edge the clipper cuts instead of refusing.
    RECT past{900, 700, 1100, 800};
    // The rectangle lies wholly outside the window, which spans 100 to 300 across; with nothing
    // left to draw the call still succeeds.
    EXPECT_EQ(primary->Blt(&past, back, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    ASSERT_EQ(primary->SetClipper(nullptr), DD_OK);
    // The same call without the clipper: now the rectangle itself is refused.
    EXPECT_EQ(primary->Blt(&past, back, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    clipper->Release();
    dd->Release();
}

TEST(Presentation, LostSurfacesRefuseUntilRestored) {
    Chain c = MakeChain();
    IDirectDrawSurface* sprite = MakeSurface(c.dd, 8, 8);
    // A value other than zero, so the check after Restore can tell cleared content from kept
    // content.
    FillColor(sprite, 0x1234);
    pf::LoseAllSurfaces();
    EXPECT_EQ(sprite->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(c.front->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
    EXPECT_EQ(c.back->BltFast(0, 0, sprite, nullptr, 0), DDERR_SURFACELOST);
    HDC dc;
    // No DC is handed out on failure, so there is none to release.
    EXPECT_EQ(sprite->GetDC(&dc), DDERR_SURFACELOST);

    ASSERT_EQ(c.front->Restore(), DD_OK);  // restores the whole chain
    EXPECT_EQ(c.back->IsLost(), DD_OK);
    EXPECT_EQ(c.front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    // The sprite is not attached to the chain, so restoring the front did not bring it back.
    ASSERT_EQ(sprite->Restore(), DD_OK);
    EXPECT_EQ(sprite->IsLost(), DD_OK);
    EXPECT_EQ(Peek(sprite, 3, 3), 0u);  // restored content is zero
    c.dd->Release();
}

TEST(Presentation, SurfacesAreLostAfterChosenFrames) {
    pf::Options options;
    // The number counts presented frames. It has to be in the options before Start, and the chain
    // is made after that.
    options.loseSurfacesAfter = {2};
    ASSERT_TRUE(pf::Start(options));
    Chain c = MakeChain();
    ASSERT_EQ(c.front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(c.back->IsLost(), DD_OK);
    // The second flip still succeeds and presents its frame; the loss comes after it and is first
    // seen by the next calls.
    ASSERT_EQ(c.front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(c.back->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(c.front->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACELOST);
    c.front->Restore();
    // This is the third frame presented. The list holds just 2, so nothing is lost again.
    EXPECT_EQ(c.front->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(c.back->IsLost(), DD_OK);
    c.dd->Release();
    pf::Shutdown();
}

}  // namespace
