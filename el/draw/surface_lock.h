// The lock bracket of the software blitters and screen effects: one or two
// surfaces locked whole (DDLOCK_WAIT, a zeroed 108-byte descriptor, no
// event), the second only once the first is held, and given back in the same
// order with the pointers their locks returned.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/ddraw.h"

namespace elDraw {

// A locked surface's pixels; null when the surface is not 16 bits per pixel.
struct LockedPixels {
    std::uint16_t* Pixels = nullptr;
    std::ptrdiff_t Pitch = 0;  // pixels per row: lPitch / 2
    int Width = 0, Height = 0;  // the width is cut to the pitch
    std::uint16_t* Row(std::ptrdiff_t y) const { return Pixels + y * Pitch; }
    bool Contains(std::int64_t x, std::int64_t y) const {
        return x >= 0 && y >= 0 && x < Width && y < Height;
    }
};

// The pixels a locker uses, told to the platform before each lock
// (pf::LockFor): the first surface is read there, the second read and written.
struct LockUse {
    RECT first, second;
};

class LockBracket {
public:
    // Locks first, then second (when given). If a lock fails, what was locked
    // is unlocked again and Held() is false. With use, each lock is preceded
    // by its promise.
    explicit LockBracket(IDirectDrawSurface* first, IDirectDrawSurface* second = nullptr,
                         const LockUse* use = nullptr);
    // Unlocks first, then second.
    ~LockBracket();
    LockBracket(const LockBracket&) = delete;
    LockBracket& operator=(const LockBracket&) = delete;

    bool Held() const { return held_; }
    // Both (or the one) locked and 16 bits per pixel.
    bool Usable() const;
    const LockedPixels& First() const { return pixels_[0]; }
    const LockedPixels& Second() const { return pixels_[1]; }

private:
    IDirectDrawSurface* surface_[2] = {nullptr, nullptr};
    DDSURFACEDESC desc_[2] = {};
    LockedPixels pixels_[2];
    bool held_ = false;
};

}  // namespace elDraw
