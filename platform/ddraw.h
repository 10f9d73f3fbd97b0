/// @file
/// A DirectDraw-like display device with surfaces in memory.
#pragma once
#ifdef _WIN32
#include "platform/sdk.h"
#else
#include "platform/window.h"

/// @name Results
///@{

/// The results of the DirectDraw calls: DD_OK, or a DDERR_ failure (negative).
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
///@}
constexpr bool FAILED(HRESULT hr) { return hr < 0; }      ///< true for a failure status
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }  ///< true for a success status

/// @name Cooperative levels
///@{

/// How the program shares the display (SetCooperativeLevel): full screen and exclusive, or normal
/// (windowed).
constexpr DWORD DDSCL_FULLSCREEN = 0x1, DDSCL_ALLOWREBOOT = 0x2, DDSCL_NORMAL = 0x8,
                DDSCL_EXCLUSIVE = 0x10;
///@}
/// @name Surface description fields
///@{

/// Which fields of a DDSURFACEDESC hold values (its dwFlags).
constexpr DWORD DDSD_CAPS = 0x1, DDSD_HEIGHT = 0x2, DDSD_WIDTH = 0x4, DDSD_PITCH = 0x8,
                DDSD_BACKBUFFERCOUNT = 0x20, DDSD_CKSRCBLT = 0x10000,
                DDSD_PIXELFORMAT = 0x1000, DDSD_LPSURFACE = 0x800;
///@}
/// @name Surface capabilities
///@{

/// What a surface is (DDSCAPS::dwCaps): primary, back buffer of a flipping chain, off-screen, in
/// system memory.
constexpr DWORD DDSCAPS_3DDEVICE = 0x2000, DDSCAPS_BACKBUFFER = 0x4, DDSCAPS_COMPLEX = 0x8,
                DDSCAPS_FLIP = 0x10, DDSCAPS_FRONTBUFFER = 0x20, DDSCAPS_OFFSCREENPLAIN = 0x40,
                DDSCAPS_PRIMARYSURFACE = 0x200, DDSCAPS_SYSTEMMEMORY = 0x800,
                DDSCAPS_TEXTURE = 0x1000, DDSCAPS_VIDEOMEMORY = 0x4000;
///@}
/// @name Device capabilities (dwCaps)
///@{

/// What the device can do (DDCAPS::dwCaps): 3D, blits, stretching, colour keys.
constexpr DWORD DDCAPS_3D = 0x1, DDCAPS_BLT = 0x40, DDCAPS_BLTSTRETCH = 0x200,
                DDCAPS_COLORKEY = 0x400000;
///@}
/// @name Colour keys
///@{

/// Which colour key SetColorKey and GetColorKey mean: the source key of blits.
constexpr DWORD DDCKEY_COLORSPACE = 0x1, DDCKEY_SRCBLT = 0x8, DDCKEY_DESTBLT = 0x2;
///@}
/// @name Blt flags
///@{

/// Flags of Blt (fill with a colour, use the source key, wait), BltFast
/// (keys, wait), Flip and Lock (wait, read or write only).
constexpr DWORD DDBLT_COLORFILL = 0x400, DDBLT_KEYSRC = 0x8000, DDBLT_WAIT = 0x1000000;
constexpr DWORD DDBLTFAST_NOCOLORKEY = 0x0, DDBLTFAST_SRCCOLORKEY = 0x1,
                DDBLTFAST_DESTCOLORKEY = 0x2, DDBLTFAST_WAIT = 0x10;
constexpr DWORD DDFLIP_WAIT = 0x1;
constexpr DWORD DDLOCK_WAIT = 0x1, DDLOCK_READONLY = 0x10, DDLOCK_WRITEONLY = 0x20,
                DDLOCK_SURFACEMEMORYPTR = 0;
///@}
constexpr DWORD DDPF_RGB = 0x40;  ///< a pixel format of RGB fields (DDPIXELFORMAT::dwFlags)
/// @name Enumeration callback results
///@{

/// What a DirectDrawEnumerate callback answers: stop, or go on to the next device.
constexpr BOOL DDENUMRET_CANCEL = 0, DDENUMRET_OK = 1;
///@}

/// A colour key: the range of pixel values a keyed blit leaves out.
struct DDCOLORKEY {
    DWORD dwColorSpaceLowValue;   ///< the lowest pixel value of the key
    DWORD dwColorSpaceHighValue;  ///< the highest (the library sets both alike)
};

/// A surface's pixel format.
struct DDPIXELFORMAT {
    DWORD dwSize;         ///< the record's size, set by the caller
    DWORD dwFlags;        ///< DDPF_RGB
    DWORD dwFourCC;       ///< 0
    DWORD dwRGBBitCount;  ///< bits per pixel: 16, 24 or 32
    ///@{
    /// The red, green, blue and alpha fields' masks.
    DWORD dwRBitMask, dwGBitMask, dwBBitMask, dwRGBAlphaBitMask;
    ///@}
};

/// A surface's capabilities.
struct DDSCAPS {
    DWORD dwCaps;  ///< DDSCAPS_ flags
};

/// A surface's description: what CreateSurface makes, what Lock and
/// GetSurfaceDesc tell.
struct DDSURFACEDESC {
    DWORD dwSize;                   ///< the record's size, set by the caller
    DWORD dwFlags;                  ///< DDSD_: the fields that hold values
    DWORD dwHeight;                 ///< height in pixels
    DWORD dwWidth;                  ///< width in pixels
    LONG lPitch;                    ///< bytes from one row to the next (after Lock)
    DWORD dwBackBufferCount;        ///< back buffers of a flipping chain
    DDCOLORKEY ddckCKSrcBlt;        ///< the source key
    DDPIXELFORMAT ddpfPixelFormat;  ///< the pixel format
    DDSCAPS ddsCaps;                ///< the capabilities
    void* lpSurface;                ///< the pixels (after Lock)
};

/// A device's capabilities (GetCaps).
struct DDCAPS {
    DWORD dwSize;         ///< the record's size, set by the caller
    DWORD dwCaps;         ///< DDCAPS_ flags
    DWORD dwCaps2;        ///< more flags (0)
    DWORD dwCKeyCaps;     ///< colour-key flags
    DWORD dwVidMemTotal;  ///< video memory in bytes
    DWORD dwVidMemFree;   ///< its free part
    DDSCAPS ddsCaps;      ///< the surfaces it can make
};

/// The effects of Blt: the fill colour of DDBLT_COLORFILL.
struct DDBLTFX {
    DWORD dwSize;       ///< the record's size, set by the caller
    DWORD dwFillColor;  ///< a raw pixel value
};

/// The callback of DirectDrawEnumerate: a device's id (null for the primary
/// display driver), description, driver name and the caller's context;
/// DDENUMRET_OK to go on.
using LPDDENUMCALLBACK = BOOL(CALLBACK*)(GUID* guid, char* description, char* driverName,
                                  void* context);

namespace pf {

class IDirectDrawSurface;

/// A clipper: keeps blits to the primary surface inside a window's visible part.
class IDirectDrawClipper {
public:
    HRESULT SetHWnd(DWORD flags, HWND hwnd);  ///< the window it clips to
    HRESULT GetHWnd(HWND* hwnd);              ///< that window
    DWORD AddRef();                           ///< one more reference; the count
    DWORD Release();                          ///< one reference less, freed at 0; the count

    struct Impl;           ///< the platform's side
    Impl* impl = nullptr;  ///< the platform's side
};

/// A surface: a picture in memory (the primary, a back buffer or an off-screen
/// object). Its calls return DD_OK or a DDERR_ status; DDERR_SURFACELOST asks
/// for Restore (and the picture to be drawn again).
class IDirectDrawSurface {
public:
    /// The rectangle (null: all) for direct access: desc gets the pitch and
    /// the pixels' address. Ends with Unlock.
    HRESULT Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, void* event);
    HRESULT Unlock(void* pointer);  ///< ends a Lock
    /// Copies srcRect of src (null: all) onto destRect (stretched to it), with
    /// the source key (DDBLT_KEYSRC), or fills destRect (DDBLT_COLORFILL).
    HRESULT Blt(RECT* destRect, IDirectDrawSurface* src, RECT* srcRect, DWORD flags,
                DDBLTFX* fx);
    /// Copies srcRect of src to (x, y), unstretched and unclipped, with its key
    /// (DDBLTFAST_SRCCOLORKEY) or without.
    HRESULT BltFast(DWORD x, DWORD y, IDirectDrawSurface* src, RECT* srcRect, DWORD flags);
    /// Shows the back buffer of the flipping chain (the primary surface's call).
    HRESULT Flip(IDirectDrawSurface* target, DWORD flags);
    /// The surface attached with those capabilities (the back buffer).
    HRESULT GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** out);
    HRESULT SetColorKey(DWORD flags, DDCOLORKEY* key);  ///< sets the source key
    HRESULT GetColorKey(DWORD flags,
                        DDCOLORKEY* key);           ///< the source key; DDERR_NOCOLORKEY when none
    HRESULT GetPixelFormat(DDPIXELFORMAT* format);  ///< the pixel format
    HRESULT GetSurfaceDesc(DDSURFACEDESC* desc);    ///< size, format and capabilities
    HRESULT GetDC(HDC* dc);                         ///< a GDI context drawing on the surface
    HRESULT ReleaseDC(HDC dc);                      ///< gives that context back
    HRESULT Restore();  ///< the memory of a lost surface back (its picture is not)
    HRESULT IsLost();   ///< DDERR_SURFACELOST when lost, else DD_OK
    HRESULT SetClipper(IDirectDrawClipper* clipper);  ///< clips blits to the clipper's window
    DWORD AddRef();                                   ///< one more reference; the count
    DWORD Release();                                  ///< one reference less, freed at 0; the count

    struct Impl;           ///< the platform's side
    Impl* impl = nullptr;  ///< the platform's side
};

/// The display device: the mode, and the surfaces and clippers it makes.
class IDirectDraw {
public:
    /// How the program shares the display (DDSCL_), for its main window.
    HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags);
    /// The exclusive mode's size and bits per pixel.
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bpp);
    HRESULT RestoreDisplayMode();  ///< the desktop's mode again
    /// A surface as desc describes it (size, capabilities, back buffers).
    HRESULT CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** out, void* outer);
    HRESULT CreateClipper(DWORD flags, IDirectDrawClipper** out, void* outer);  ///< a new clipper
    HRESULT GetCaps(DDCAPS* driverCaps, DDCAPS* helCaps);  ///< the device's capabilities
    HRESULT GetDisplayMode(DDSURFACEDESC* desc);           ///< the mode shown now
    /// Brings the surface GDI draws on to the front (message boxes over a flipping chain).
    HRESULT FlipToGDISurface();
    DWORD AddRef();   ///< one more reference; the count
    DWORD Release();  ///< one reference less, freed at 0; the count

    struct Impl;           ///< the platform's side
    Impl* impl = nullptr;  ///< the platform's side
};
/// Calls the callback with each display device, the primary driver first,
/// until it answers DDENUMRET_CANCEL.
HRESULT DirectDrawEnumerate(LPDDENUMCALLBACK callback, void* context);
/// The device of guid (null: the primary display driver).
HRESULT DirectDrawCreate(GUID* guid, IDirectDraw** out, void* outer);

}  // namespace pf

using pf::IDirectDrawSurface;
using pf::IDirectDrawClipper;
using pf::IDirectDraw;
using pf::DirectDrawEnumerate;
using pf::DirectDrawCreate;
#endif  // _WIN32

namespace pf {

/// What the caller's next Lock of the whole surface uses, given just before
/// it: the pixels of area only, read, and written too when writes is set. The
/// lock itself is unchanged (the whole surface, as asked); only the surface's
/// own record of what may have changed and what is still to be laid follows
/// the area. A caller that touches pixels outside it gets undefined pictures.
/// Any Lock of the surface takes the promise, whether it succeeds or not. On
/// Windows it does nothing.
void LockFor(IDirectDrawSurface* surface, const RECT& area, bool writes);

}  // namespace pf
