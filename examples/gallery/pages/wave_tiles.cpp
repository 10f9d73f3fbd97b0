// The screen filled with wobbling, scrolling lines of a brick tile.
#include "el/draw/elDraw.h"
#include "examples/gallery/gallery.h"

namespace {

using namespace gallery;

void Draw(float) {
    elDraw::ClearScreen();
    elDraw::WaveTiles(0, 480, 16, 2, 120.0f, 40.0f, Art.Tile, 0, 0, TileW, TileH);
}

}  // namespace

GALLERY_PAGE(130, "wave-tiles", "elDraw::WaveTiles", nullptr, Draw);
