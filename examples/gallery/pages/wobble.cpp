// Every line of the photo shifted sideways by a cosine of its line number.
#include "el/draw/elDraw.h"
#include "examples/gallery/gallery.h"

namespace {

using namespace gallery;

void Draw(float) {
    elDraw::ClearScreen();
    elDraw::PutWobble(PhotoX, PhotoY, 24, 1, 120.0f, Art.Photo, 0, 0, PhotoW, PhotoH, 0);
}

}  // namespace

GALLERY_PAGE(100, "wobble", "elDraw::PutWobble", nullptr, Draw);
