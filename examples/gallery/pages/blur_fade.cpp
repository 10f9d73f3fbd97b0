// The blur, with red and green fading: the photo sinks into blue.
#include "el/draw/elDraw.h"
#include "examples/gallery/gallery.h"

namespace {

using namespace gallery;

void Draw(float) {
    elDraw::BlurRectFade(1, 1, 0, PhotoX, PhotoY, PhotoW, PhotoH);
}

}  // namespace

GALLERY_PAGE(430, "blur-fade", "elDraw::BlurRectFade", PutPhoto, Draw);
