// Each line shifted at random by up to the amount, which swells and shrinks.
#include <cmath>

#include "el/draw/elDraw.h"
#include "examples/gallery/gallery.h"

namespace {

using namespace gallery;

void Draw(float t) {
    elDraw::ClearScreen();
    elDraw::PutJitter(PhotoX, PhotoY, 1 + int(10 * std::fabs(std::sin(t * 1.5))), Art.Photo, 0, 0, PhotoW, PhotoH);
}

}  // namespace

GALLERY_PAGE(190, "jitter", "elDraw::PutJitter", nullptr, Draw);
