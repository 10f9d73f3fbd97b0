#include "el/draw/surface_lock.h"

namespace elDraw {
namespace {

LockedPixels PixelsOf(const DDSURFACEDESC& desc) {
    LockedPixels p;
    if ((desc.dwFlags & DDSD_PIXELFORMAT) && desc.ddpfPixelFormat.dwRGBBitCount != 16) return p;
    if (!desc.lpSurface || desc.lPitch < 2) return p;
    p.Pixels = static_cast<std::uint16_t*>(desc.lpSurface);
    p.Pitch = desc.lPitch / 2;
    p.Width = std::int64_t(desc.dwWidth) < p.Pitch ? int(desc.dwWidth) : int(p.Pitch);
    p.Height = int(desc.dwHeight);
    return p;
}

bool Lock(IDirectDrawSurface* surface, DDSURFACEDESC& desc) {
    desc = DDSURFACEDESC{};
    desc.dwSize = sizeof desc;
    return surface && SUCCEEDED(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr));
}

}  // namespace

LockBracket::LockBracket(IDirectDrawSurface* first, IDirectDrawSurface* second,
                         const LockUse* use) {
    if (use && first) pf::LockFor(first, use->first, false);
    if (!Lock(first, desc_[0])) return;
    surface_[0] = first;
    if (second) {
        if (use) pf::LockFor(second, use->second, true);
        if (!Lock(second, desc_[1])) {
            first->Unlock(desc_[0].lpSurface);
            surface_[0] = nullptr;
            return;
        }
        surface_[1] = second;
        pixels_[1] = PixelsOf(desc_[1]);
    }
    pixels_[0] = PixelsOf(desc_[0]);
    held_ = true;
}

LockBracket::~LockBracket() {
    for (int i = 0; i < 2; ++i)
        if (surface_[i]) surface_[i]->Unlock(desc_[i].lpSurface);
}

bool LockBracket::Usable() const {
    return held_ && pixels_[0].Pixels && (!surface_[1] || pixels_[1].Pixels);
}

}  // namespace elDraw
