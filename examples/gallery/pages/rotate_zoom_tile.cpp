// Tiled bricks turning and zooming in and out.
#include <cmath>

#include "el/draw/elDraw.h"
#include "examples/gallery/gallery.h"

namespace {

using namespace gallery;

void Draw(float t) {
    elDraw::ClearScreen();
    elDraw::PutRotateZoomTile(0, 0, 640, 480, int(t * 30), 0.5f + float(std::fabs(std::sin(t * 0.8))) * 1.5f, Art.Tile, 0, 0, TileW, TileH);
}

}  // namespace

GALLERY_PAGE(340, "rotate-zoom-tile", "elDraw::PutRotateZoomTile", nullptr, Draw);
