// Bitmaps into surfaces, and colours into the surfaces' pixel values.
#include <cstring>

#include "el/draw/draw_internal.h"
#include "el/draw/objects.h"
#include "el/system/program_state.h"

namespace elDraw {

namespace {

// The whole surface, of which only the first pixel is read.
HRESULT LockWhileDrawing(IDirectDrawSurface* surface, DDSURFACEDESC& desc) {
    HRESULT hr;
    do {
        desc = DDSURFACEDESC{};
        desc.dwSize = sizeof desc;
        pf::LockFor(surface, RECT{0, 0, 1, 1}, false);
        hr = surface->Lock(nullptr, &desc, 0, nullptr);
    } while (hr == DDERR_WASSTILLDRAWING);
    return hr;
}

// The first pixel's value: the low bits of the first 32-bit word, read
// without going past the pixel itself.
std::uint32_t FirstPixel(const DDSURFACEDESC& desc) {
    unsigned bits = desc.ddpfPixelFormat.dwRGBBitCount;
    // Rounded up to whole bytes: 15 or 16 bits read 2 bytes, 24 bits read 3, and the mask below
    // drops bits beyond the depth.
    std::size_t bytes = bits >= 32 ? 4 : (bits + 7) / 8;
    std::uint32_t value = 0;
    if (desc.lpSurface) std::memcpy(&value, desc.lpSurface, bytes);
    if (bits < 32) value &= (std::uint32_t(1) << bits) - 1;
    return value;
}

// The DC is released before returning because GetDC holds the surface locked, and ColorToPixel
// locks it next.
bool WriteTopLeft(IDirectDrawSurface* surface, COLORREF color, COLORREF* before) {
    HDC dc = nullptr;
    if (FAILED(surface->GetDC(&dc))) return false;
    if (before) *before = GetPixel(dc, 0, 0);
    SetPixel(dc, 0, 0, color);
    surface->ReleaseDC(dc);
    return true;
}

}  // namespace

HRESULT CreatePlacedSurface(IDirectDraw* directDraw, int width, int height,
                                int placement, IDirectDrawSurface** out) {
    *out = nullptr;
    if (!directDraw) return DDERR_GENERIC;
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    desc.dwWidth = DWORD(width);
    desc.dwHeight = DWORD(height);
    // 2 is the device's default placement, anything else system memory.
    desc.ddsCaps.dwCaps = placement == 2 ? DDSCAPS_OFFSCREENPLAIN
                                         : DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    HRESULT hr = directDraw->CreateSurface(&desc, out, nullptr);
    if (FAILED(hr)) *out = nullptr;
    return hr;
}

IDirectDrawSurface* LoadBitmapSurface(IDirectDraw* directDraw, const char* name,
                                          int width, int height, int placement) {
    if (!directDraw) return nullptr;
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImage(Program.Instance, name, IMAGE_BITMAP, width, height, LR_CREATEDIBSECTION));
    if (!bitmap)
        bitmap = static_cast<HBITMAP>(LoadImage(nullptr, name, IMAGE_BITMAP, width, height,
                                                LR_CREATEDIBSECTION | LR_LOADFROMFILE));
    if (!bitmap) return nullptr;

    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    IDirectDrawSurface* surface = nullptr;
    CreatePlacedSurface(directDraw, info.bmWidth, info.bmHeight, placement, &surface);
    if (surface) CopyBitmap(surface, bitmap, 0, 0, 0, 0);
    DeleteObject(bitmap);
    return surface;
}

HRESULT CopyBitmap(IDirectDrawSurface* surface, HBITMAP bitmap, int x, int y,
                       int width, int height) {
    if (!surface || !bitmap) return E_FAIL;
    // Brings back the memory of a lost surface; its old contents do not matter, as the blit below
    // covers the whole surface.
    surface->Restore();
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    if (width == 0) width = info.bmWidth;
    if (height == 0) height = info.bmHeight;

    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    surface->GetSurfaceDesc(&desc);
    HDC dc = nullptr;
    HRESULT hr = surface->GetDC(&dc);
    if (SUCCEEDED(hr)) {
        // The source part is stretched over the whole surface, so a 32x32 part fills a 64x64
        // surface at double size.
        StretchBlt(dc, 0, 0, int(desc.dwWidth), int(desc.dwHeight), memory, x, y, width,
                       height, SRCCOPY);
        surface->ReleaseDC(dc);
    }
    // The bitmap must leave the memory DC before the caller can delete it.
    SelectObject(memory, previous);
    DeleteDC(memory);
    return hr;
}

// Returns 0xFFFFFFFF for a null surface or a failed lock. On a 5-6-5 surface pure red comes back
// as 0xF800.
std::uint32_t ColorToPixel(IDirectDrawSurface* surface, COLORREF color) {
    std::uint32_t result = 0xFFFFFFFF;
    if (!surface) return result;
    COLORREF before = 0;
    // CLR_INVALID writes nothing, so the pixel already in the corner is read: this is the top-left
    // key mode.
    bool replaced = color != CLR_INVALID && WriteTopLeft(surface, color, &before);

    DDSURFACEDESC desc;
    if (SUCCEEDED(LockWhileDrawing(surface, desc))) {
        result = FirstPixel(desc);
        surface->Unlock(desc.lpSurface);
    }
    // Puts the image's own corner pixel back, after Unlock because GetDC needs the surface
    // unlocked.
    if (replaced) WriteTopLeft(surface, before, nullptr);
    return result;
}

HRESULT SetSurfaceKey(IDirectDrawSurface* surface, COLORREF color) {
    if (!surface) return DDERR_INVALIDPARAMS;
    std::uint32_t value = ColorToPixel(surface, color);
    // Low and high ends are equal, so exactly one pixel value is transparent.
    DDCOLORKEY key{value, value};
    return surface->SetColorKey(DDCKEY_SRCBLT, &key);
}

}  // namespace elDraw
