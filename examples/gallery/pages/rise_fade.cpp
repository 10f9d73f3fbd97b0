// The rise with a fade: the photo and the sparks die away upward like smoke.
#include "el/draw/elDraw.h"
#include "examples/gallery/gallery.h"

namespace {

using namespace gallery;

void Draw(float) {
    Sparks(PhotoX, PhotoY + PhotoH - 24, PhotoX + PhotoW - 3, PhotoY + PhotoH - 3, 30);
    elDraw::RiseRectFade(1, 1, 1, PhotoX, PhotoY - 100, PhotoW, PhotoH + 100);
}

}  // namespace

GALLERY_PAGE(410, "rise-fade", "elDraw::RiseRectFade", PutPhoto, Draw);
