// The rippling blitter: samples of the sprite moved down by a ripple whose
// displacement is largest at the area's centre.
#include <cmath>
#include <cstdint>

#include "el/draw/blit.h"
#include "el/draw/display.h"
#include "el/draw/draw_internal.h"
#include "el/draw/objects.h"
#include "el/draw/soft_blit_kernels.h"
#include "el/draw/surface_lock.h"
#include "el/draw/transform_blit.h"

namespace elDraw {

// The arithmetic follows the types of the rule: u, v, the shear and scale
// products and the displaced row are single-precision floats; exp, sqrt and
// cos are worked in double precision.
int PutWave(int x, int y, int amplitude, int frequency, int step, float scale, float shear,
            int object, int left, int top, int right, int bottom) {
    const ClipRun h = ClipAlong(x, std::int64_t(right) - left, ClipRect.left, ClipRect.right);
    const ClipRun v = ClipAlong(y, std::int64_t(bottom) - top, ClipRect.top, ClipRect.bottom);
    if (h.Empty() || v.Empty()) return 1;
    const std::int64_t cx = x + h.Start, cy = y + v.Start;
    const std::int64_t srcLeft = left + h.Start, srcTop = top + v.Start;
    const std::int64_t width = h.End - h.Start, height = v.End - v.Start;

    IDirectDrawSurface* source = ObjectSurface(object);
    if (!source || !Display.Back) return 0;
    LockBracket locks(source, Display.Back);
    if (!locks.Usable()) return 0;
    if (step < 1) return 1;
    const LockedPixels& from = locks.First();
    const LockedPixels& back = locks.Second();
    const RECT& clip = ClipRect;
    const float du = 2.0f / float(right - srcLeft), dv = 2.0f / float(bottom - srcTop);
    for (std::int64_t row = 0; row < height; row += step) {
        const float vv = dv * float(row) - 1.0f;
        for (std::int64_t col = 0; col < width; col += step) {
            const float uu = du * float(col) - 1.0f;
            const double e = std::exp(double(vv * vv - uu * uu));
            const double q = std::cos(frequency * std::sqrt(double(uu * uu + vv * vv)));
            const float ry = float(double(row) + amplitude * (1 + q * e) / 2);
            const std::int64_t tx = cx + TruncToInt((float(col) + float(row) * shear) * scale);
            const std::int64_t ty = cy + TruncToInt(ry * scale);
            if (tx < clip.left || tx >= clip.right || ty < clip.top || ty >= clip.bottom) continue;
            const std::int64_t sx = srcLeft + col, sy = srcTop + row;
            if (!back.Contains(tx, ty) || !from.Contains(sx, sy)) continue;
            back.Row(ty)[tx] = from.Row(sy)[sx];
        }
    }
    return 1;
}

}  // namespace elDraw
