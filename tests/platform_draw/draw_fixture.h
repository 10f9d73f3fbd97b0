// Helpers for the display device tests: a device, surfaces, pixel access.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/ddraw.h"
#include "platform/testing.h"

namespace draw_test {

// Creates devices and surfaces for the tests and moves raw pixel values in and out of them. A test
// usually goes from MakeDevice to a surface, writes with Poke or FillColor and reads with Peek or
// Take. The pixel readers and Poke lock the surface themselves, so the caller must hold neither a
// lock nor a device context on it. Setup failures are recorded without stopping the test, and the
// returned pointer may then be null.
inline IDirectDraw* MakeDevice(HWND hwnd = nullptr, DWORD level = DDSCL_NORMAL) {
    IDirectDraw* dd = nullptr;
    EXPECT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);
    if (dd) {
        EXPECT_EQ(dd->SetCooperativeLevel(hwnd, level), DD_OK);
    }
    return dd;
}

// The flags name the fields that count. No pixel format is given, so the surface follows the
// display. The caller receives one reference.
inline IDirectDrawSurface* MakeSurface(IDirectDraw* dd, int w, int h,
                                           DWORD caps = DDSCAPS_OFFSCREENPLAIN) {
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    d.dwWidth = DWORD(w);
    d.dwHeight = DWORD(h);
    d.ddsCaps.dwCaps = caps;
    IDirectDrawSurface* s = nullptr;
    EXPECT_EQ(dd->CreateSurface(&d, &s, nullptr), DD_OK);
    return s;
}

inline IDirectDrawSurface* MakePrimary(IDirectDraw* dd) {
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    // No size is given, because a primary surface takes its size from the display.
    d.dwFlags = DDSD_CAPS;
    d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface* s = nullptr;
    EXPECT_EQ(dd->CreateSurface(&d, &s, nullptr), DD_OK);
    return s;
}

// Raw pixel access through Lock (any depth).
inline DWORD Peek(IDirectDrawSurface* s, int x, int y) {
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    // No 16- or 24-bit pixel can equal this value, so a failed lock stands out there.
    if (s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) != DD_OK) return 0xDEADBEEF;
    int bytes = int(d.ddpfPixelFormat.dwRGBBitCount / 8);
    // Rows are pitch bytes apart, padding included. With a pitch of 32 at 24 bits, pixel (6, 2)
    // lies at 2 * 32 + 6 * 3 = 82.
    const auto* p = static_cast<const unsigned char*>(d.lpSurface) + long(y) * d.lPitch + x * bytes;
    // The copy fills only the low 2 or 3 bytes at smaller depths, so the rest must start at zero.
    DWORD v = 0;
    std::memcpy(&v, p, std::size_t(bytes));
    s->Unlock(d.lpSurface);
    return v;
}

// Bytes of the value above the pixel's width are dropped. A failed lock ends this function but not
// the calling test.
inline void Poke(IDirectDrawSurface* s, int x, int y, DWORD v) {
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    ASSERT_EQ(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr), DD_OK);
    int bytes = int(d.ddpfPixelFormat.dwRGBBitCount / 8);
    auto* p = static_cast<unsigned char*>(d.lpSurface) + long(y) * d.lPitch + x * bytes;
    std::memcpy(p, &v, std::size_t(bytes));
    s->Unlock(d.lpSurface);
}

// Fills with a pattern that differs per pixel: value(x, y) = (x + 1) + (y + 1) * 64.
inline DWORD PatternAt(int x, int y) { return DWORD((x + 1) + (y + 1) * 64); }
// Values stay distinct up to a width of 64; pixel (64, 0) would give 129, the same as (0, 1).
inline void FillPattern(IDirectDrawSurface* s, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Poke(s, x, y, PatternAt(x, y));
}

// Null rectangles fill the whole surface, and the value is written raw, in the surface's own
// format.
inline void FillColor(IDirectDrawSurface* s, DWORD value) {
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = value;
    ASSERT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
}

// Every pixel of a surface, read in one lock.
struct Snapshot {
    int width = 0, height = 0;
    // Rows follow each other without padding, so the index uses the width, not the pitch. At
    // checks no range.
    std::vector<DWORD> pixels;
    DWORD At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    // Sizes are compared too, so equal pixels in another shape don't match.
    bool operator==(const Snapshot&) const = default;
};
inline Snapshot Take(IDirectDrawSurface* s) {
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    Snapshot shot;
    // A failed lock gives an empty snapshot, on which At must not be called.
    if (s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) != DD_OK) return shot;
    shot.width = int(d.dwWidth);
    shot.height = int(d.dwHeight);
    int bytes = int(d.ddpfPixelFormat.dwRGBBitCount / 8);
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            DWORD v = 0;
            std::memcpy(&v, static_cast<const unsigned char*>(d.lpSurface) + long(y) * d.lPitch + x * bytes,
                        std::size_t(bytes));
            shot.pixels.push_back(v);
        }
    s->Unlock(d.lpSurface);
    return shot;
}

// Equal low and high values make one colour transparent instead of a range.
inline void SetKey(IDirectDrawSurface* s, DWORD key) {
    DDCOLORKEY k{key, key};
    ASSERT_EQ(s->SetColorKey(DDCKEY_SRCBLT, &k), DD_OK);
}

}  // namespace draw_test
