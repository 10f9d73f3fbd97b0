// A tiled floor whose zoom grows row by row, tinted by changing factors.
#include <cmath>

#include "el/draw/elDraw.h"
#include "examples/gallery/gallery.h"

namespace {

using namespace gallery;

void Draw(float t) {
    elDraw::ClearScreen();
    const float r = 0.6f + 0.4f * float(std::sin(t * 2)), g = 0.6f + 0.4f * float(std::sin(t * 2 + 2)),
                b = 0.6f + 0.4f * float(std::sin(t * 2 + 4));
    elDraw::PutRotateZoomTileRGB(0, 0, 640, 480, int(t * 20), 0.3f, 0.006f, 0.3f, 0.006f, r, g, b, Art.Tile,
                                 0, 0, TileW, TileH);
}

}  // namespace

GALLERY_PAGE(350, "rotate-zoom-tile-rgb", "elDraw::PutRotateZoomTileRGB", nullptr, Draw);
