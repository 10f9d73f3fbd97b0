// The compass and the photo turning counter-clockwise, each centred in its rectangle.
#include "el/draw/elDraw.h"
#include "examples/gallery/gallery.h"

namespace {

using namespace gallery;

void Draw(float t) {
    elDraw::ClearScreen();
    elDraw::PutRotate(16, 112, 272, 368, int(t * 72), Art.Sprite, 0, 0, SpriteSize, SpriteSize);
    elDraw::PutRotate(288, 80, 608, 400, int(t * 36), Art.Photo, 0, 0, PhotoW, PhotoH);
}

}  // namespace

GALLERY_PAGE(310, "rotate", "elDraw::PutRotate", nullptr, Draw);
