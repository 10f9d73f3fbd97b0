#include "el/draw/soft_blit_frame.h"

#include <cstdint>

#include "el/draw/blit.h"
#include "el/draw/display.h"
#include "el/draw/draw_internal.h"
#include "el/draw/objects.h"
#include "el/draw/surface_lock.h"

namespace elDraw {
namespace {

// x and y lie in the destination, left and top in the source; both rectangles share one size.
struct Area {
    std::int64_t x, y, left, top, width, height;
};

// Moves the start of both rectangles past a negative coordinate of either.
void CutStart(std::int64_t& a, std::int64_t& b, std::int64_t& length) {
    // With a = -3, b = 10 and length = 8, this gives b = 13, length = 5, a = 0.
    if (a < 0) {
        b -= a;
        length += a;
        a = 0;
    }
}

// The clipped area, also kept inside both surfaces. False when nothing is left.
bool FitSurfaces(Area& a, const LockedPixels& src, const LockedPixels& dst) {
    // Starts only ever grow here, so the second cut of each pair cannot make the first negative
    // again.
    CutStart(a.left, a.x, a.width);
    CutStart(a.x, a.left, a.width);
    CutStart(a.top, a.y, a.height);
    CutStart(a.y, a.top, a.height);
    if (a.left + a.width > src.Width) a.width = src.Width - a.left;
    if (a.x + a.width > dst.Width) a.width = dst.Width - a.x;
    if (a.top + a.height > src.Height) a.height = src.Height - a.top;
    if (a.y + a.height > dst.Height) a.height = dst.Height - a.y;
    // A start beyond the far edge leaves a negative size, which is rejected here too.
    return a.width > 0 && a.height > 0;
}

// The area as a rectangle that holds every pixel of it inside a surface.
RECT Bounded(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height) {
    auto at = [](std::int64_t v) { return LONG(v < 0 ? 0 : v > INT32_MAX ? INT32_MAX : v); };
    return RECT{at(left), at(top), at(left + width), at(top + height)};
}

}  // namespace

PixelLayout DisplayLayout() {
    PixelLayout l;
    l.Shift[0] = PixelFormat.RedShift;
    l.Shift[1] = PixelFormat.GreenShift;
    l.Shift[2] = PixelFormat.BlueShift;
    l.Max[0] = PixelFormat.RedMax;
    l.Max[1] = PixelFormat.GreenMax;
    l.Max[2] = PixelFormat.BlueMax;
    l.HalfMask = PixelFormat.HalfMask;
    return l;
}

int RunSoftBlit(const SoftBlitPlace& p, SoftBlitDraw draw, const void* context) {
    const ClipRun h = ClipAlong(p.X, std::int64_t(p.Right) - p.Left, ClipRect.left, ClipRect.right);
    const ClipRun v = ClipAlong(p.Y, std::int64_t(p.Bottom) - p.Top, ClipRect.top, ClipRect.bottom);
    if (h.Empty() || v.Empty()) return 1;
    Area a{p.X + h.Start, p.Y + v.Start, p.Left + h.Start, p.Top + v.Start, h.End - h.Start,
           v.End - v.Start};

    IDirectDrawSurface* source = ObjectSurface(p.Object);
    if (!source || !Display.Back) return 0;
    const LockUse use{Bounded(a.left, a.top, a.width, a.height),
                      Bounded(a.x, a.y, a.width, a.height)};
    LockBracket locks(source, Display.Back, &use);
    if (!locks.Held()) return 0;
    const PixelLayout layout = DisplayLayout();
    if (!locks.Usable() || !IsKernelLayout(layout)) return 0;
    if (!FitSurfaces(a, locks.First(), locks.Second())) return 1;
    const LockedPixels& src = locks.First();
    const LockedPixels& dst = locks.Second();
    PixelSpan span;
    span.Src = src.Row(a.top) + a.left;
    span.SrcPitch = src.Pitch;
    span.Dst = dst.Row(a.y) + a.x;
    span.DstPitch = dst.Pitch;
    span.Width = int(a.width);
    span.Height = int(a.height);
    draw(span, layout, context);
    return 1;
}

}  // namespace elDraw
