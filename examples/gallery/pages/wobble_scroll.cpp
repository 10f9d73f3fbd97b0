// The wobble over lines that scroll down and wrap.
#include "el/draw/elDraw.h"
#include "examples/gallery/gallery.h"

namespace {

using namespace gallery;

void Draw(float) {
    elDraw::ClearScreen();
    elDraw::PutWobbleScroll(PhotoX, PhotoY, 16, 2, 90.0f, 60.0f, Art.Photo, 0, 0, PhotoW, PhotoH);
}

}  // namespace

GALLERY_PAGE(120, "wobble-scroll", "elDraw::PutWobbleScroll", nullptr, Draw);
