// Helpers for the display device tests: a device, surfaces, pixel access.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

#include "platform/ddraw.h"
#include "platform/display_testing.h"

namespace draw_test {

inline pf::IDirectDraw* MakeDevice(pf::HWND hwnd = nullptr, pf::DWORD level = pf::DDSCL_NORMAL) {
    pf::IDirectDraw* dd = nullptr;
    EXPECT_EQ(pf::DirectDrawCreate(nullptr, &dd, nullptr), pf::DD_OK);
    if (dd) {
        EXPECT_EQ(dd->SetCooperativeLevel(hwnd, level), pf::DD_OK);
    }
    return dd;
}

inline pf::IDirectDrawSurface* MakeSurface(pf::IDirectDraw* dd, int w, int h,
                                           pf::DWORD caps = pf::DDSCAPS_OFFSCREENPLAIN) {
    pf::DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    d.dwFlags = pf::DDSD_CAPS | pf::DDSD_WIDTH | pf::DDSD_HEIGHT;
    d.dwWidth = pf::DWORD(w);
    d.dwHeight = pf::DWORD(h);
    d.ddsCaps.dwCaps = caps;
    pf::IDirectDrawSurface* s = nullptr;
    EXPECT_EQ(dd->CreateSurface(&d, &s, nullptr), pf::DD_OK);
    return s;
}

inline pf::IDirectDrawSurface* MakePrimary(pf::IDirectDraw* dd) {
    pf::DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    d.dwFlags = pf::DDSD_CAPS;
    d.ddsCaps.dwCaps = pf::DDSCAPS_PRIMARYSURFACE;
    pf::IDirectDrawSurface* s = nullptr;
    EXPECT_EQ(dd->CreateSurface(&d, &s, nullptr), pf::DD_OK);
    return s;
}

// Raw pixel access through Lock (any depth).
inline pf::DWORD Peek(pf::IDirectDrawSurface* s, int x, int y) {
    pf::DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    if (s->Lock(nullptr, &d, pf::DDLOCK_WAIT, nullptr) != pf::DD_OK) return 0xDEADBEEF;
    int bytes = int(d.ddpfPixelFormat.dwRGBBitCount / 8);
    const auto* p = static_cast<const unsigned char*>(d.lpSurface) + long(y) * d.lPitch + x * bytes;
    pf::DWORD v = 0;
    std::memcpy(&v, p, std::size_t(bytes));
    s->Unlock(d.lpSurface);
    return v;
}

inline void Poke(pf::IDirectDrawSurface* s, int x, int y, pf::DWORD v) {
    pf::DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    ASSERT_EQ(s->Lock(nullptr, &d, pf::DDLOCK_WAIT, nullptr), pf::DD_OK);
    int bytes = int(d.ddpfPixelFormat.dwRGBBitCount / 8);
    auto* p = static_cast<unsigned char*>(d.lpSurface) + long(y) * d.lPitch + x * bytes;
    std::memcpy(p, &v, std::size_t(bytes));
    s->Unlock(d.lpSurface);
}

// Fills with a pattern that differs per pixel: value(x, y) = (x + 1) + (y + 1) * 64.
inline pf::DWORD PatternAt(int x, int y) { return pf::DWORD((x + 1) + (y + 1) * 64); }
inline void FillPattern(pf::IDirectDrawSurface* s, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Poke(s, x, y, PatternAt(x, y));
}

inline void FillColor(pf::IDirectDrawSurface* s, pf::DWORD value) {
    pf::DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = value;
    ASSERT_EQ(s->Blt(nullptr, nullptr, nullptr, pf::DDBLT_COLORFILL | pf::DDBLT_WAIT, &fx), pf::DD_OK);
}

inline void SetKey(pf::IDirectDrawSurface* s, pf::DWORD key) {
    pf::DDCOLORKEY k{key, key};
    ASSERT_EQ(s->SetColorKey(pf::DDCKEY_SRCBLT, &k), pf::DD_OK);
}

}  // namespace draw_test
