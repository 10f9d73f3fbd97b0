// The compass turning and zooming, anchored where its unzoomed corner lands.
#include <cmath>

#include "el/draw/elDraw.h"
#include "examples/gallery/gallery.h"

namespace {

using namespace gallery;

void Draw(float t) {
    elDraw::ClearScreen();
    elDraw::PutRotateZoom(0, 0, 640, 480, int(t * 60), 0.6f + 1.6f * float(std::fabs(std::sin(t))), Art.Sprite, 0, 0, SpriteSize, SpriteSize);
}

}  // namespace

GALLERY_PAGE(330, "rotate-zoom", "elDraw::PutRotateZoom", nullptr, Draw);
