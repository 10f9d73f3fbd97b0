// Samples of the photo moved down by a ripple whose amplitude swells.
#include <cmath>

#include "el/draw/elDraw.h"
#include "examples/gallery/gallery.h"

namespace {

using namespace gallery;

void Draw(float t) {
    elDraw::ClearScreen();
    elDraw::PutWave(192, 100, int(40 * std::fabs(std::sin(t * 1.2))), 12, 1, 1.0f, 0.0f, Art.Photo, 0, 0, PhotoW, PhotoH);
}

}  // namespace

GALLERY_PAGE(300, "wave", "elDraw::PutWave", nullptr, Draw);
