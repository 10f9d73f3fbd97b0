// The photo, and sparks at its foot, drifting up one row a frame and smearing.
#include "el/draw/elDraw.h"
#include "examples/gallery/gallery.h"

namespace {

using namespace gallery;

void Draw(float) {
    Sparks(PhotoX, PhotoY + PhotoH - 24, PhotoX + PhotoW - 3, PhotoY + PhotoH - 3, 30);
    elDraw::RiseRect(PhotoX, PhotoY - 100, PhotoW, PhotoH + 100);
}

}  // namespace

GALLERY_PAGE(400, "rise", "elDraw::RiseRect", PutPhoto, Draw);
