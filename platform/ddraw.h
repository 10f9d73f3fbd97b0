// A DirectDraw-like display device with surfaces in memory.
#pragma once
#ifdef _WIN32
#include "platform/sdk.h"
#else
#include "platform/window.h"

// Results
constexpr HRESULT DD_OK = 0;
constexpr HRESULT DDERR_GENERIC = HRESULT(0x80004005);
constexpr HRESULT DDERR_INVALIDPARAMS = HRESULT(0x80070057);
constexpr HRESULT DDERR_OUTOFMEMORY = HRESULT(0x8007000E);
constexpr HRESULT DDERR_INVALIDRECT = HRESULT(0x88760096);
constexpr HRESULT DDERR_INVALIDMODE = HRESULT(0x88760078);
constexpr HRESULT DDERR_UNSUPPORTEDMODE = HRESULT(0x8876024E);
constexpr HRESULT DDERR_SURFACELOST = HRESULT(0x887601C2);
constexpr HRESULT DDERR_SURFACEBUSY = HRESULT(0x887601AE);
constexpr HRESULT DDERR_WASSTILLDRAWING = HRESULT(0x8876021C);
constexpr HRESULT DDERR_NOTLOCKED = HRESULT(0x88760248);
constexpr HRESULT DDERR_NOCOLORKEY = HRESULT(0x887600D7);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = HRESULT(0x887600E1);
constexpr HRESULT DDERR_NOTFOUND = HRESULT(0x887600FF);
constexpr HRESULT DDERR_NODC = HRESULT(0x8876024A);
constexpr HRESULT DDERR_CANTCREATEDC = HRESULT(0x88760249);
constexpr HRESULT DDERR_INVALIDOBJECT = HRESULT(0x88760082);
constexpr HRESULT DDERR_INVALIDCAPS = HRESULT(0x88760064);
constexpr HRESULT DDERR_INVALIDPIXELFORMAT = HRESULT(0x88760091);
constexpr HRESULT DDERR_NOSTRETCHHW = HRESULT(0x88760136);
constexpr HRESULT DDERR_PRIMARYSURFACEALREADYEXISTS = HRESULT(0x88760234);
constexpr HRESULT DDERR_BLTFASTCANTCLIP = HRESULT(0x8876023E);
constexpr HRESULT DDERR_NOTFLIPPABLE = HRESULT(0x88760246);
constexpr HRESULT DDERR_DCALREADYCREATED = HRESULT(0x8876026C);
constexpr HRESULT DDERR_NOHWND = HRESULT(0x88760239);
constexpr HRESULT DDERR_NOCLIPLIST = HRESULT(0x887600CD);
constexpr bool FAILED(HRESULT hr) { return hr < 0; }
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }

// Cooperative levels
constexpr DWORD DDSCL_FULLSCREEN = 0x1, DDSCL_ALLOWREBOOT = 0x2, DDSCL_NORMAL = 0x8,
                DDSCL_EXCLUSIVE = 0x10;
// Surface description fields
constexpr DWORD DDSD_CAPS = 0x1, DDSD_HEIGHT = 0x2, DDSD_WIDTH = 0x4, DDSD_PITCH = 0x8,
                DDSD_BACKBUFFERCOUNT = 0x20, DDSD_CKSRCBLT = 0x10000,
                DDSD_PIXELFORMAT = 0x1000, DDSD_LPSURFACE = 0x800;
// Surface capabilities
constexpr DWORD DDSCAPS_3DDEVICE = 0x2000, DDSCAPS_BACKBUFFER = 0x4, DDSCAPS_COMPLEX = 0x8,
                DDSCAPS_FLIP = 0x10, DDSCAPS_FRONTBUFFER = 0x20, DDSCAPS_OFFSCREENPLAIN = 0x40,
                DDSCAPS_PRIMARYSURFACE = 0x200, DDSCAPS_SYSTEMMEMORY = 0x800,
                DDSCAPS_TEXTURE = 0x1000, DDSCAPS_VIDEOMEMORY = 0x4000;
// Device capabilities (dwCaps)
constexpr DWORD DDCAPS_3D = 0x1, DDCAPS_BLT = 0x40, DDCAPS_BLTSTRETCH = 0x200,
                DDCAPS_COLORKEY = 0x400000;
// Colour keys
constexpr DWORD DDCKEY_COLORSPACE = 0x1, DDCKEY_SRCBLT = 0x8, DDCKEY_DESTBLT = 0x2;
// Blt flags
constexpr DWORD DDBLT_COLORFILL = 0x400, DDBLT_KEYSRC = 0x8000, DDBLT_WAIT = 0x1000000;
constexpr DWORD DDBLTFAST_NOCOLORKEY = 0x0, DDBLTFAST_SRCCOLORKEY = 0x1,
                DDBLTFAST_DESTCOLORKEY = 0x2, DDBLTFAST_WAIT = 0x10;
constexpr DWORD DDFLIP_WAIT = 0x1;
constexpr DWORD DDLOCK_WAIT = 0x1, DDLOCK_READONLY = 0x10, DDLOCK_WRITEONLY = 0x20,
                DDLOCK_SURFACEMEMORYPTR = 0;
// Pixel format flags
constexpr DWORD DDPF_RGB = 0x40;
// Enumeration callback results
constexpr BOOL DDENUMRET_CANCEL = 0, DDENUMRET_OK = 1;

struct DDCOLORKEY {
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
};

struct DDPIXELFORMAT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwFourCC;
    DWORD dwRGBBitCount;
    DWORD dwRBitMask, dwGBitMask, dwBBitMask, dwRGBAlphaBitMask;
};

struct DDSCAPS {
    DWORD dwCaps;
};

struct DDSURFACEDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    LONG lPitch;
    DWORD dwBackBufferCount;
    DDCOLORKEY ddckCKSrcBlt;
    DDPIXELFORMAT ddpfPixelFormat;
    DDSCAPS ddsCaps;
    void* lpSurface;
};

struct DDCAPS {
    DWORD dwSize;
    DWORD dwCaps;
    DWORD dwCaps2;
    DWORD dwCKeyCaps;
    DWORD dwVidMemTotal;
    DWORD dwVidMemFree;
    DDSCAPS ddsCaps;
};

struct DDBLTFX {
    DWORD dwSize;
    DWORD dwFillColor;
};

using LPDDENUMCALLBACK = BOOL(CALLBACK*)(GUID* guid, char* description, char* driverName,
                                  void* context);

namespace pf {

class IDirectDrawSurface;

class IDirectDrawClipper {
public:
    HRESULT SetHWnd(DWORD flags, HWND hwnd);
    HRESULT GetHWnd(HWND* hwnd);
    DWORD AddRef();
    DWORD Release();

    struct Impl;
    Impl* impl = nullptr;
};

class IDirectDrawSurface {
public:
    HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, void* event);
    HRESULT Unlock(void* pointer);
    HRESULT Blt(RECT* destRect, IDirectDrawSurface* src, RECT* srcRect, DWORD flags,
                DDBLTFX* fx);
    HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface* src, RECT* srcRect, DWORD flags);
    HRESULT Flip(IDirectDrawSurface* target, DWORD flags);
    HRESULT GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** out);
    HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key);
    HRESULT GetColorKey(DWORD flags, DDCOLORKEY* key);
    HRESULT GetPixelFormat(DDPIXELFORMAT* format);
    HRESULT GetSurfaceDesc(DDSURFACEDESC* desc);
    HRESULT GetDC(HDC* dc);
    HRESULT ReleaseDC(HDC dc);
    HRESULT Restore();
    HRESULT IsLost();
    HRESULT SetClipper(IDirectDrawClipper* clipper);
    DWORD AddRef();
    DWORD Release();

    struct Impl;
    Impl* impl = nullptr;
};

class IDirectDraw {
public:
    HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags);
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bpp);
    HRESULT RestoreDisplayMode();
    HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** out, void* outer);
    HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** out, void* outer);
    HRESULT GetCaps(DDCAPS* driverCaps, DDCAPS* helCaps);
    HRESULT GetDisplayMode(DDSURFACEDESC* desc);
    // Brings the surface GDI draws on to the front (message boxes over a flipping chain).
    HRESULT FlipToGDISurface();
    DWORD AddRef();
    DWORD Release();

    struct Impl;
    Impl* impl = nullptr;
};
HRESULT DirectDrawEnumerate(LPDDENUMCALLBACK callback, void* context);
HRESULT DirectDrawCreate(GUID* guid, IDirectDraw** out, void* outer);

}  // namespace pf

using pf::IDirectDrawSurface;
using pf::IDirectDrawClipper;
using pf::IDirectDraw;
using pf::DirectDrawEnumerate;
using pf::DirectDrawCreate;
#endif  // _WIN32

namespace pf {

// What the caller's next Lock of the whole surface uses, given just before
// it: the pixels of area only, read, and written too when writes is set. The
// lock itself is unchanged (the whole surface, as asked); only the surface's
// own record of what may have changed and what is still to be laid follows
// the area. A caller that touches pixels outside it gets undefined pictures.
// Any Lock of the surface takes the promise, whether it succeeds or not. On
// Windows it does nothing.
void LockFor(IDirectDrawSurface* surface, const RECT& area, bool writes);

}  // namespace pf
