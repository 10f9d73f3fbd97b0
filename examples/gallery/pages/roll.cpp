// The photo folded over a rolling cylinder.
#include "el/draw/elDraw.h"
#include "examples/gallery/gallery.h"

namespace {

using namespace gallery;

void Draw(float) {
    elDraw::ClearScreen();
    elDraw::PutRoll(PhotoX, PhotoY, 0, 60.0f, Art.Photo, 0, 0, PhotoW, PhotoH);
}

}  // namespace

GALLERY_PAGE(200, "roll", "elDraw::PutRoll", nullptr, Draw);
