// The frame shared by the software blitters: the cut to ClipRect, the lock
// bracket around the object's surface and the back buffer, and the hand-over
// of the clipped pixels to a kernel.
#pragma once
#include "el/draw/soft_blit_kernels.h"

namespace elDraw {

// Destination point and source rectangle (right and bottom exclusive) of an object.
struct SoftBlitPlace {
    int X, Y, Object, Left, Top, Right, Bottom;
};

using SoftBlitDraw = void (*)(const PixelSpan& span, const PixelLayout& layout, const void* context);

// Cuts the place to ClipRect (right and bottom first, then left and top). A
// negative width or height returns 1 at once. Otherwise locks the object's
// surface, then the back buffer, draws over the clipped area (also cut to both
// surfaces, so a rectangle outside them reads and writes nothing outside), and
// unlocks both in the same order. Returns 1, or 0 when the object holds no
// surface, a lock fails (the other surface is unlocked again), or a surface is
// not 16 bits per pixel with a layout the kernels serve (nothing is drawn).
int RunSoftBlit(const SoftBlitPlace& place, SoftBlitDraw draw, const void* context);

template <class F>
int SoftBlit(const SoftBlitPlace& place, const F& draw) {
    return RunSoftBlit(
        place,
        [](const PixelSpan& span, const PixelLayout& layout, const void* context) {
            (*static_cast<const F*>(context))(span, layout);
        },
        &draw);
}

// The kernels' view of the back buffer's PixelFormat.
PixelLayout DisplayLayout();

}  // namespace elDraw
