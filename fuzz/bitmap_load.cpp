// The whole road of a picture into an object: from a file next to the
// program or from a resource, through the conversion into a 5:6:5 surface,
// with the key set, reloaded after a lost surface and released. The first
// byte chooses the road and the key; the rest is the picture.
#include <cstdio>
#include <string>

#include "el/draw/display.h"
#include "el/draw/objects.h"
#include "fuzz/support.h"
#include "fuzz/targets.h"
#include "platform/core/draw/bmp.h"
#include "platform/resources.h"
#include "platform/testing.h"

namespace fuzz {
namespace {

// Every pixel of a 5:6:5 surface is the decoded colour with its low bits cut.
bool SamePixels(IDirectDrawSurface* surface, const pf::DecodedBitmap& image) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    if (FAILED(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) return false;
    bool same = desc.ddpfPixelFormat.dwRGBBitCount == 16;
    for (int y = 0; same && y < image.height; ++y) {
        const auto* row = reinterpret_cast<const std::uint16_t*>(static_cast<const BYTE*>(desc.lpSurface) +
                                                                 std::size_t(y) * std::size_t(desc.lPitch));
        for (int x = 0; same && x < image.width; ++x) {
            std::uint32_t c = image.pixels[std::size_t(y) * std::size_t(image.width) + std::size_t(x)];
            std::uint16_t want = std::uint16_t(((c >> 19) & 0x1F) << 11 | ((c >> 10) & 0x3F) << 5 | ((c >> 3) & 0x1F));
            same = row[x] == want;
        }
    }
    surface->Unlock(desc.lpSurface);
    return same;
}

// A surface's size, or 0 x 0.
std::pair<DWORD, DWORD> SizeOf(IDirectDrawSurface* surface) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    if (!surface || FAILED(surface->GetSurfaceDesc(&desc))) return {0, 0};
    return {desc.dwWidth, desc.dwHeight};
}

}  // namespace

int BitmapLoad(const std::uint8_t* data, std::size_t size) {
    StartDisplayOnce();
    if (size < 1) return 0;
    const std::uint8_t control = data[0];
    const Bytes picture(data + 1, data + size);
    const bool fromFile = control & 1;
    PlacedInput placed(fromFile, ".bmp", RT_BITMAP, picture.data(), picture.size());
    if (!placed.Ready()) return 0;
    if (control & 2) elDraw::SetKeyTopLeft();
    else elDraw::SetKeyColor(COLORREF(control) * 0x010101u);

    int n = elDraw::LoadObject(placed.Name(), (control & 4) ? 2 : 0);
    IDirectDrawSurface* surface = n ? elDraw::ObjectTable[n].Surface : nullptr;
    pf::DecodedBitmap decoded;
    bool decodes = pf::DecodeBmp(picture.data(), picture.size(), decoded);
    if (bool(surface) != decodes) Fail("bitmap_load", "loaded when the decoder refuses, or the reverse");
    if (surface) {
        auto [w, h] = SizeOf(surface);
        if (int(w) != decoded.width || int(h) != decoded.height) Fail("bitmap_load", "surface size differs");
        if (!SamePixels(surface, decoded)) Fail("bitmap_load", "surface pixels differ from the decoded ones");
        if (control & 8) {
            pf::LoseAllSurfaces();
            elDraw::RestoreObjects();
            if (SizeOf(elDraw::ObjectTable[n].Surface) != std::pair<DWORD, DWORD>{w, h})
                Fail("bitmap_load", "reload changed the size");
        }
        if (!SamePixels(elDraw::ObjectTable[n].Surface, decoded))
            Fail("bitmap_load", "pixels after the reload differ");
        if (control & 16) elDraw::SetObjectKeyTopLeft(n);
        elDraw::ReleaseObject(n);
    }
    if (control & 32) {  // the loader itself, scaled to a small size
        IDirectDrawSurface* scaled = elDraw::LoadBitmapSurface(elDraw::Display.DirectDraw, placed.Path(),
                                                               1 + (control >> 6) * 7, 1 + (control >> 6) * 5, 2);
        if (bool(scaled) != decodes) Fail("bitmap_load", "scaled load differs from the decoder");
        if (scaled) scaled->Release();
    }
    ClearObjects();
    return 0;
}

}  // namespace fuzz
