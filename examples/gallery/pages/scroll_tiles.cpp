// The screen tiled with bricks, scrolling right and down.
#include "el/draw/elDraw.h"
#include "examples/gallery/gallery.h"

namespace {

using namespace gallery;

void Draw(float) {
    elDraw::ClearScreen();
    elDraw::ScrollTiles(60.0f, 40.0f, Art.Tile, 0, 0, TileW, TileH);
}

}  // namespace

GALLERY_PAGE(140, "scroll-tiles", "elDraw::ScrollTiles", nullptr, Draw);
