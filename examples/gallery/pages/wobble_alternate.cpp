// Neighbouring lines swing in opposite directions.
#include "el/draw/elDraw.h"
#include "examples/gallery/gallery.h"

namespace {

using namespace gallery;

void Draw(float) {
    elDraw::ClearScreen();
    // The final 1 makes neighbouring lines swing opposite ways; the plain wobble page passes 0 in
    // that place.
    elDraw::PutWobble(PhotoX, PhotoY, 12, 2, 90.0f, Art.Photo, 0, 0, PhotoW, PhotoH, 1);
}

}  // namespace

GALLERY_PAGE(110, "wobble-alternate", "elDraw::PutWobble, alternate", nullptr, Draw);
