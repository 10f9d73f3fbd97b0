// A surface locked for the life of the object, with its pixels addressed by position.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/ddraw.h"

struct Locked {
    IDirectDrawSurface* surface;
    DDSURFACEDESC desc{};
    explicit Locked(IDirectDrawSurface* s) : surface(s) {
        desc.dwSize = sizeof desc;
        EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    }
    ~Locked() { surface->Unlock(desc.lpSurface); }
    int Bytes() const { return int(desc.ddpfPixelFormat.dwRGBBitCount / 8); }
    std::uint8_t* Address(int x, int y) {
        return static_cast<std::uint8_t*>(desc.lpSurface) + long(y) * desc.lPitch + long(x) * Bytes();
    }
    std::uint16_t& Pixel16(int x, int y) { return *reinterpret_cast<std::uint16_t*>(Address(x, y)); }
};
