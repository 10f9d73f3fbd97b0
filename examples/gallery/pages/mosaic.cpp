// Every step-th line repeated on step rows; the step grows from 1 to 12.
#include "el/draw/elDraw.h"
#include "examples/gallery/gallery.h"

namespace {

using namespace gallery;

void Draw(float t) {
    elDraw::ClearScreen();
    elDraw::PutMosaic(PhotoX, PhotoY, 1 + int(t * 5) % 12, Art.Photo, 0, 0, PhotoW, PhotoH);
}

}  // namespace

GALLERY_PAGE(150, "mosaic", "elDraw::PutMosaic", nullptr, Draw);
