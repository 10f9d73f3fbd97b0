// The photo scaled to a breathing size, and a small copy in the corner.
#include <cmath>

#include "el/draw/elDraw.h"
#include "examples/gallery/gallery.h"

namespace {

using namespace gallery;

void Draw(float t) {
    elDraw::ClearScreen();
    const int w = int(PhotoW * (0.8 + 0.4 * std::sin(t * 2.5))), h = int(PhotoH * (0.8 + 0.4 * std::cos(t * 2.0)));
    elDraw::PutStretch(320 - w / 2, 220 - h / 2, Art.Photo, 0, 0, PhotoW, PhotoH, w, h);
    elDraw::PutStretch(640 - 8 - 96, 480 - 8 - 72, Art.Photo, 0, 0, PhotoW, PhotoH, 96, 72);
}

}  // namespace

GALLERY_PAGE(160, "stretch", "elDraw::PutStretch", nullptr, Draw);
