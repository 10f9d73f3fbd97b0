// Bitmaps into surfaces, and colours into the surfaces' pixel values.
#include <cstring>

#include "el/draw/objects.h"
#include "host/host_state.h"

namespace elDraw {

namespace {

constexpr pf::HRESULT E_FAIL = pf::HRESULT(0x80004005);

pf::HRESULT LockWhileDrawing(pf::IDirectDrawSurface* surface, pf::DDSURFACEDESC& desc) {
    pf::HRESULT hr;
    do {
        desc = pf::DDSURFACEDESC{};
        desc.dwSize = sizeof desc;
        hr = surface->Lock(nullptr, &desc, 0, nullptr);
    } while (hr == pf::DDERR_WASSTILLDRAWING);
    return hr;
}

// The first pixel's value: the low bits of the first 32-bit word, read
// without going past the pixel itself.
std::uint32_t FirstPixel(const pf::DDSURFACEDESC& desc) {
    unsigned bits = desc.ddpfPixelFormat.dwRGBBitCount;
    std::size_t bytes = bits >= 32 ? 4 : (bits + 7) / 8;
    std::uint32_t value = 0;
    if (desc.lpSurface) std::memcpy(&value, desc.lpSurface, bytes);
    if (bits < 32) value &= (std::uint32_t(1) << bits) - 1;
    return value;
}

bool WriteTopLeft(pf::IDirectDrawSurface* surface, pf::COLORREF color, pf::COLORREF* before) {
    pf::HDC dc = nullptr;
    if (pf::FAILED(surface->GetDC(&dc))) return false;
    if (before) *before = pf::GetPixel(dc, 0, 0);
    pf::SetPixel(dc, 0, 0, color);
    surface->ReleaseDC(dc);
    return true;
}

}  // namespace

pf::HRESULT CreatePlacedSurface(pf::IDirectDraw* directDraw, int width, int height,
                                int placement, pf::IDirectDrawSurface** out) {
    *out = nullptr;
    if (!directDraw) return pf::DDERR_GENERIC;
    pf::DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = pf::DDSD_CAPS | pf::DDSD_HEIGHT | pf::DDSD_WIDTH;
    desc.dwWidth = pf::DWORD(width);
    desc.dwHeight = pf::DWORD(height);
    // 2 is the device's default placement, anything else system memory.
    desc.ddsCaps.dwCaps = placement == 2 ? pf::DDSCAPS_OFFSCREENPLAIN
                                         : pf::DDSCAPS_OFFSCREENPLAIN | pf::DDSCAPS_SYSTEMMEMORY;
    pf::HRESULT hr = directDraw->CreateSurface(&desc, out, nullptr);
    if (pf::FAILED(hr)) *out = nullptr;
    return hr;
}

pf::IDirectDrawSurface* LoadBitmapSurface(pf::IDirectDraw* directDraw, const char* name,
                                          int width, int height, int placement) {
    if (!directDraw) return nullptr;
    pf::HBITMAP bitmap =
        pf::LoadImage(Host.Instance, name, pf::IMAGE_BITMAP, width, height, pf::LR_CREATEDIBSECTION);
    if (!bitmap)
        bitmap = pf::LoadImage(nullptr, name, pf::IMAGE_BITMAP, width, height,
                               pf::LR_CREATEDIBSECTION | pf::LR_LOADFROMFILE);
    if (!bitmap) return nullptr;

    pf::BITMAP info{};
    pf::GetObject(bitmap, sizeof info, &info);
    pf::IDirectDrawSurface* surface = nullptr;
    CreatePlacedSurface(directDraw, info.bmWidth, info.bmHeight, placement, &surface);
    if (surface) CopyBitmap(surface, bitmap, 0, 0, 0, 0);
    pf::DeleteObject(bitmap);
    return surface;
}

pf::HRESULT CopyBitmap(pf::IDirectDrawSurface* surface, pf::HBITMAP bitmap, int x, int y,
                       int width, int height) {
    if (!surface || !bitmap) return E_FAIL;
    surface->Restore();
    pf::HDC memory = pf::CreateCompatibleDC(nullptr);
    pf::HGDIOBJ previous = pf::SelectObject(memory, bitmap);
    pf::BITMAP info{};
    pf::GetObject(bitmap, sizeof info, &info);
    if (width == 0) width = info.bmWidth;
    if (height == 0) height = info.bmHeight;

    pf::DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    surface->GetSurfaceDesc(&desc);
    pf::HDC dc = nullptr;
    pf::HRESULT hr = surface->GetDC(&dc);
    if (pf::SUCCEEDED(hr)) {
        pf::StretchBlt(dc, 0, 0, int(desc.dwWidth), int(desc.dwHeight), memory, x, y, width,
                       height, pf::SRCCOPY);
        surface->ReleaseDC(dc);
    }
    pf::SelectObject(memory, previous);
    pf::DeleteDC(memory);
    return hr;
}

std::uint32_t ColorToPixel(pf::IDirectDrawSurface* surface, pf::COLORREF color) {
    std::uint32_t result = 0xFFFFFFFF;
    if (!surface) return result;
    pf::COLORREF before = 0;
    bool replaced = color != pf::CLR_INVALID && WriteTopLeft(surface, color, &before);

    pf::DDSURFACEDESC desc;
    if (pf::SUCCEEDED(LockWhileDrawing(surface, desc))) {
        result = FirstPixel(desc);
        surface->Unlock(desc.lpSurface);
    }
    if (replaced) WriteTopLeft(surface, before, nullptr);
    return result;
}

pf::HRESULT SetSurfaceKey(pf::IDirectDrawSurface* surface, pf::COLORREF color) {
    if (!surface) return pf::DDERR_INVALIDPARAMS;
    std::uint32_t value = ColorToPixel(surface, color);
    pf::DDCOLORKEY key{value, value};
    return surface->SetColorKey(pf::DDCKEY_SRCBLT, &key);
}

}  // namespace elDraw
