// The photo blurred a little more every frame.
#include "el/draw/elDraw.h"
#include "examples/gallery/gallery.h"

namespace {

using namespace gallery;

void Draw(float) {
    elDraw::BlurRect(PhotoX, PhotoY, PhotoW, PhotoH);
}

}  // namespace

GALLERY_PAGE(420, "blur", "elDraw::BlurRect", PutPhoto, Draw);
