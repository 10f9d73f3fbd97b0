// A magnifier: a moving part of the photo enlarged twice, solid.
#include <cmath>

#include "el/draw/elDraw.h"
#include "examples/gallery/gallery.h"

namespace {

using namespace gallery;

void Draw(float t) {
    elDraw::ClearScreen();
    PutPhoto();
    const int x = PhotoX + int(80 + 70 * std::sin(t * 1.3)), y = PhotoY + int(60 + 50 * std::cos(t * 1.1));
    elDraw::ZoomRect2(x, y, 64, 48, 0);
}

}  // namespace

GALLERY_PAGE(440, "zoom2", "elDraw::ZoomRect2", nullptr, Draw);
