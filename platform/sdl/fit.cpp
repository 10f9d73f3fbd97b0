// Aspect-keeping placement of the frame in a window.
#include "platform/sdl/fit.h"

#include <algorithm>
#include <cmath>

namespace pf::sdl {
namespace {

// Floor division for a positive divisor.
long FloorDiv(long a, long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

Placement FitPicture(int pw, int ph, int ow, int oh) {
    Placement p;
    // Leaves the size at 0, which OutputToPicture recognises and answers with the position
    // unchanged.
    if (pw <= 0 || ph <= 0 || ow <= 0 || oh <= 0) return p;
    // A 640 x 480 picture in 1920 x 1080 allows 3 across but 2 down, so it is drawn 1280 x 960 at
    // 320, 60.
    int whole = std::min(ow / pw, oh / ph);
    if (whole >= 1) {
        p.width = pw * whole;
        p.height = ph * whole;
    } else {
        double scale = std::min(double(ow) / pw, double(oh) / ph);
        // Keeps a very thin picture from rounding to nothing.
        p.width = std::clamp(int(std::lround(pw * scale)), 1, ow);
        p.height = std::clamp(int(std::lround(ph * scale)), 1, oh);
        p.whole = false;
    }
    p.x = (ow - p.width) / 2;
    p.y = (oh - p.height) / 2;
    return p;
}

POINT OutputToPicture(const Placement& p, int pw, int ph, int x, int y) {
    if (p.width <= 0 || p.height <= 0) return POINT{x, y};
    // Plain division would round -1/2 to 0 and count a point just left of the picture as inside;
    // floor gives -1.
    return POINT{LONG(FloorDiv(long(x - p.x) * pw, p.width)),
                 LONG(FloorDiv(long(y - p.y) * ph, p.height))};
}

POINT PictureToOutput(const Placement& p, int pw, int ph, int x, int y) {
    if (pw <= 0 || ph <= 0) return POINT{x, y};
    // Adding pw - 1 rounds up when the picture is shrunk; at a whole-number scale it changes
    // nothing.
    return POINT{LONG(p.x + FloorDiv(long(x) * p.width + pw - 1, pw)),
                 LONG(p.y + FloorDiv(long(y) * p.height + ph - 1, ph))};
}

}  // namespace pf::sdl
