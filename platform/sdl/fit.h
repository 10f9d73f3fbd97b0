// Placing a picture in a larger (or smaller) output, keeping its aspect.
#pragma once
#include "platform/types.h"

namespace pf::sdl {

// Where a picture goes in the output: the largest whole-number scale that fits,
// or, when even scale 1 does not fit, the largest smooth scale; centred.
struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
    bool whole = true;  // a whole-number scale (drawn with nearest pixels)
};

Placement FitPicture(int pictureWidth, int pictureHeight, int outputWidth, int outputHeight);

// An output position back in picture pixels (floor; outside the picture gives
// values below 0 or at and past its size).
POINT OutputToPicture(const Placement& p, int pictureWidth, int pictureHeight, int x, int y);
// A picture position to the output (the top left of its scaled pixel).
POINT PictureToOutput(const Placement& p, int pictureWidth, int pictureHeight, int x, int y);

}  // namespace pf::sdl
