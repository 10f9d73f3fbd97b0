// The photo as it is, mirrored left to right, flipped, and turned (mirror 0 to 3).
#include "el/draw/elDraw.h"
#include "examples/gallery/gallery.h"

namespace {

using namespace gallery;

void Draw(float) {
    elDraw::ClearScreen();
    for (int m = 0; m < 4; ++m)
        elDraw::PutMirror(48 + (m % 2) * 288, 36 + (m / 2) * 216, m, Art.Photo, 0, 0, PhotoW, PhotoH);
}

}  // namespace

GALLERY_PAGE(170, "mirror", "elDraw::PutMirror", nullptr, Draw);
