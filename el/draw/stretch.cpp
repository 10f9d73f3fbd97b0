// Stretched and mirrored blits: DirectDraw's stretching Blt, or StretchBlt
// between device contexts into object 0 and a keyed put of its corner.
#include <algorithm>
#include <cstdint>

#include "el/draw/blit.h"
#include "el/draw/display.h"
#include "el/draw/objects.h"
#include "el/draw/raster.h"
#include "platform/gdi.h"

namespace elDraw {
namespace {

struct Extent {
    int x, y, width, height;  // a negative extent runs from its origin backwards
};

// StretchBlt of the object's area `from` onto object 0's area `to`, SRCCOPY,
// between device contexts taken on object 0 and on the object.
void StretchIntoBuffer(int object, Extent from, Extent to) {
    IDirectDrawSurface* buffer = ObjectSurface(0);
    IDirectDrawSurface* source = ObjectSurface(object);
    if (!buffer || !source) return;
    HDC bufferDC = nullptr, sourceDC = nullptr;
    if (FAILED(buffer->GetDC(&bufferDC))) return;
    if (SUCCEEDED(source->GetDC(&sourceDC))) {
        StretchBlt(bufferDC, to.x, to.y, to.width, to.height, sourceDC, from.x, from.y, from.width,
                   from.height, SRCCOPY);
        source->ReleaseDC(sourceDC);
    }
    buffer->ReleaseDC(bufferDC);
}

// The top-left width x height of object 0 at (x, y), keyed (black) and clipped;
// a size past object 0 is cut to it.
HRESULT PutBufferCorner(int x, int y, int width, int height) {
    return Put(x, y, 0, 0, 0, std::min(width, Display.Width), std::min(height, Display.Height));
}

bool InsideBack(int x, int y, int width, int height) {
    return x >= 0 && y >= 0 && std::int64_t(x) + width <= Display.Width &&
           std::int64_t(y) + height <= Display.Height;
}

}  // namespace

HRESULT PutStretch(int x, int y, int object, int left, int top, int right, int bottom, int width,
                   int height) {
    const bool inverted = width < 0 || height < 0;
    // Blt refuses an inverted destination, and one that is not inside the back
    // buffer, which then takes the device contexts' way.
    if (Display.HardwareStretch && (inverted || InsideBack(x, y, width, height))) {
        IDirectDrawSurface* source = ObjectSurface(object);
        if (!Display.Back || !source) return DDERR_INVALIDPARAMS;
        RECT to{x, y, x + width, y + height}, from{left, top, right, bottom};
        const HRESULT hr = Display.Back->Blt(&to, source, &from, DDBLT_KEYSRC | DDBLT_WAIT, nullptr);
        if (hr == DDERR_SURFACELOST) RestoreObjects();
        return hr;
    }
    // An inverted extent would copy to the far side of object 0's corner,
    // off the surface, and the put of the corner is then inverted too.
    if (!inverted)
        StretchIntoBuffer(object, {left, top, right - left, bottom - top}, {0, 0, width, height});
    return PutBufferCorner(x, y, width, height);
}

void PutMirror(int x, int y, int mirror, int object, int left, int top, int right, int bottom) {
    const int w = right - left, h = bottom - top;
    const Extent sources[4] = {
        {left, top, w, h},
        {left + w - 1, top, -w, h},
        {left, top + h - 1, w, -h},
        {left + w - 1, top + h - 1, -w, -h},
    };
    if (mirror >= 0 && mirror <= 3) StretchIntoBuffer(object, sources[mirror], {0, 0, w, h});
    PutBufferCorner(x, y, w, h);
}

}  // namespace elDraw
