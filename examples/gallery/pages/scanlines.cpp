// Every second line (left), random gaps of 1 to 4 lines (right).
#include "el/draw/elDraw.h"
#include "examples/gallery/gallery.h"

namespace {

using namespace gallery;

void Draw(float) {
    elDraw::ClearScreen();
    elDraw::PutScanlines(48, 144, 2, Art.Photo, 0, 0, PhotoW, PhotoH);
    elDraw::PutScanlines(336, 144, -4, Art.Photo, 0, 0, PhotoW, PhotoH);
}

}  // namespace

GALLERY_PAGE(180, "scanlines", "elDraw::PutScanlines", nullptr, Draw);
