// A corner of the photo enlarged four times as dots (sparse) over a cleared object 0.
#include "el/draw/elDraw.h"
#include "examples/gallery/gallery.h"

namespace {

using namespace gallery;

void ClearBuffer() { elDraw::ClearObject(0); }

void Draw(float) {
    elDraw::ClearScreen();
    PutPhoto();
    elDraw::ZoomRect4(PhotoX, PhotoY, 64, 48, 1);
}

}  // namespace

GALLERY_PAGE(450, "zoom4", "elDraw::ZoomRect4, sparse", ClearBuffer, Draw);
