// The screen tiled with turning bricks, mirrored about the tile's edges.
#include "el/draw/elDraw.h"
#include "examples/gallery/gallery.h"

namespace {

using namespace gallery;

void Draw(float t) {
    elDraw::ClearScreen();
    elDraw::PutRotateTile(0, 0, 640, 480, int(t * 24), Art.Tile, 0, 0, TileW, TileH);
}

}  // namespace

GALLERY_PAGE(320, "rotate-tile", "elDraw::PutRotateTile", nullptr, Draw);
