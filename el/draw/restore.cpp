// Recovery after DirectDraw reported a lost surface.
#include <cstdio>

#include "el/draw/display.h"
#include "el/draw/objects.h"

namespace elDraw {

namespace {

void RestoreIfLost(IDirectDrawSurface* surface) {
    if (surface && FAILED(surface->IsLost())) surface->Restore();
}

}  // namespace

void RestoreObjects() {
    if (Display.Primary) Display.Primary->Restore();
    // A back buffer outside a flipping chain is a surface of its own; it is
    // restored also when a 3D device was chosen for a windowed run.
    if (!(Display.FullScreen && Display.FlipChain)) RestoreIfLost(Display.Back);
    RestoreIfLost(ObjectTable[0].Surface);
    RestoreIfLost(ObjectTable[1].Surface);
    for (int i = 2; i < ObjectCount; ++i) {
        ObjectSlot& slot = ObjectTable[i];
        if (slot.Name[0] == '\0' || !slot.Surface) continue;
        RestoreIfLost(slot.Surface);
        if (slot.Name[0] == '*') continue;
        char name[sizeof slot.Name];
        std::snprintf(name, sizeof name, "%s", slot.Name);
        SetKeyColor(COLORREF(slot.Key));
        SwapObject(name, i, 2);
    }
}

}  // namespace elDraw
