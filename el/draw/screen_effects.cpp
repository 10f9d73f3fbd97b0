// The rise, blur and zoom of a back-buffer rectangle.
#include "el/draw/screen_effects.h"

#include <algorithm>
#include <cstdint>

#include "el/draw/blit.h"
#include "el/draw/display.h"
#include "el/draw/draw_internal.h"
#include "el/draw/objects.h"
#include "el/draw/soft_blit_frame.h"
#include "el/draw/soft_blit_kernels.h"
#include "el/draw/surface_lock.h"
#include "el/system/clock.h"

namespace elDraw {

// Moves, smears or enlarges a rectangle of the back buffer by cutting it to the surface and
// passing a pixel view of it to a kernel. Rises and blurs work under one lock on the back buffer.
// Zooms lock object 0 as well, enlarge into it, then blit the result back once both locks are
// gone. The two counters here carry the skip state from one rise to the next, apart for plain and
// fading rises.
RiseCounter RiseSkip, RiseFadeSkip;

namespace {

struct Area {
    std::int64_t x, y, w, h;
};

// The rectangle, its size unsigned, cut to a width x height surface.
Area CutTo(int x, int y, int w, int h, std::int64_t width, std::int64_t height) {
    std::int64_t left = std::max<std::int64_t>(x, 0), top = std::max<std::int64_t>(y, 0);
    std::int64_t right = std::min<std::int64_t>(std::int64_t(x) + std::uint32_t(w), width);
    std::int64_t bottom = std::min<std::int64_t>(std::int64_t(y) + std::uint32_t(h), height);
    return {left, top, std::max<std::int64_t>(right - left, 0), std::max<std::int64_t>(bottom - top, 0)};
}

// Keeps the surface's own pitch, since the rows of the cut rectangle are still a full surface row
// apart.
PixelPlane PlaneOf(const LockedPixels& p, const Area& a) {
    PixelPlane plane;
    plane.Pixels = p.Row(a.y) + a.x;
    plane.Pitch = p.Pitch;
    plane.Width = int(a.w);
    plane.Height = int(a.h);
    return plane;
}

// Reduces the arguments to flags in red, green, blue order, so 5 fades no more than 1.
BoxFade FadeOf(int red, int green, int blue) {
    BoxFade f;
    f.Field[0] = red != 0;
    f.Field[1] = green != 0;
    f.Field[2] = blue != 0;
    return f;
}

int RandomDraw() { return elSystem::Random(); }

// The back buffer locked alone, and work(plane, layout) on the cut rectangle.
template <class Work>
int InPlace(int x, int y, int w, int h, const Work& work) {
    LockBracket lock(Display.Back);
    if (!lock.Usable()) return 0;
    const PixelLayout layout = DisplayLayout();
    if (!IsKernelLayout(layout)) return 0;
    const LockedPixels& back = lock.First();
    work(PlaneOf(back, CutTo(x, y, w, h, back.Width, back.Height)), layout);
    return 1;
}

int Rise(RiseCounter& counter, const BoxFade& fade, int x, int y, int w, int h) {
    return InPlace(x, y, w, h, [&](const PixelPlane& plane, const PixelLayout& layout) {
        RiseKernel(plane, layout, fade, counter, RandomDraw);
    });
}

int Blur(const BoxFade& fade, int x, int y, int w, int h) {
    return InPlace(x, y, w, h, [&](const PixelPlane& plane, const PixelLayout& layout) {
        BoxBlurKernel(plane, layout, fade);
    });
}

int Zoom(int factor, int x, int y, int w, int h, int sparse) {
    IDirectDrawSurface* buffer = ObjectSurface(0);
    if (!buffer || !Display.Back) return 0;
    Area a{};
    {
        LockBracket locks(buffer, Display.Back);
        if (!locks.Usable()) return 0;
        const LockedPixels& to = locks.First();
        const LockedPixels& back = locks.Second();
        a = CutTo(x, y, w, h, back.Width, back.Height);
        // Caps the source so that its enlargement fits object 0: at factor 4, a 640 x 480 object
        // takes at most 160 x 120.
        a.w = std::min<std::int64_t>(a.w, to.Width / factor);
        a.h = std::min<std::int64_t>(a.h, to.Height / factor);
        EnlargeKernel(PlaneOf(back, a), PlaneOf(to, Area{0, 0, to.Width, to.Height}), factor,
                      sparse != 0);
    }
    // Must stay outside the block above, because DirectDraw can't blit a surface that is still
    // locked.
    PutSolid(int(a.x), int(a.y), 0, 0, 0, int(a.w * factor), int(a.h * factor));
    return 1;
}

}  // namespace

int RiseRect(int x, int y, int w, int h) { return Rise(RiseSkip, BoxFade{}, x, y, w, h); }

int RiseRectFade(int fadeRed, int fadeGreen, int fadeBlue, int x, int y, int w, int h) {
    return Rise(RiseFadeSkip, FadeOf(fadeRed, fadeGreen, fadeBlue), x, y, w, h);
}

int BlurRect(int x, int y, int w, int h) { return Blur(BoxFade{}, x, y, w, h); }

int BlurRectFade(int fadeRed, int fadeGreen, int fadeBlue, int x, int y, int w, int h) {
    return Blur(FadeOf(fadeRed, fadeGreen, fadeBlue), x, y, w, h);
}

int ZoomRect2(int x, int y, int w, int h, int sparse) { return Zoom(2, x, y, w, h, sparse); }

int ZoomRect4(int x, int y, int w, int h, int sparse) { return Zoom(4, x, y, w, h, sparse); }

}  // namespace elDraw
