// What elDraw's operations share and a game does not call: the clipping rule,
// the placed surface, the rises' skip counters. Not installed.
#pragma once
#include <cstdint>

#include "platform/ddraw.h"

namespace elDraw {

// The clipping rule of every blit, along one axis: a run of length pixels
// from pos cut to lo..hi (hi exclusive), the far edge first and from the
// point before the near cut moves it. Offsets Start..End of the run are kept;
// nothing is drawn when End < Start (a run of 0 pixels is kept).
struct ClipRun {
    std::int64_t Start, End;
    bool Empty() const { return End < Start; }
};
ClipRun ClipAlong(std::int64_t pos, std::int64_t length, std::int64_t lo, std::int64_t hi);

// The clipping rule of every placed blit: cuts the source rectangle and moves
// the point into ClipRect. False when nothing is to be drawn (right < left or
// bottom < top); an empty rectangle of width or height 0 passes.
bool ClipToView(int& x, int& y, int& left, int& top, int& right, int& bottom);

// An off-screen surface of that size placed by a placement argument.
HRESULT CreatePlacedSurface(IDirectDraw* directDraw, int width, int height, int placement,
                            IDirectDrawSurface** out);

// The skip counters of the two rises, kept for the whole run (their type is
// the kernels' own, el/draw/soft_blit_kernels.h).
struct RiseCounter;
extern RiseCounter RiseSkip, RiseFadeSkip;

}  // namespace elDraw
