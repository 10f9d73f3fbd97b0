// The font record that the GDI text operations fill.
#include "el/draw/display.h"
#include "platform/system.h"

namespace elDraw {

HGLOBAL FontRecord = nullptr;

void AllocFont() {
    FreeFont();
    FontRecord = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, FontRecordSize);
}

void FreeFont() {
    if (!FontRecord) return;
    GlobalFree(FontRecord);
    FontRecord = nullptr;
}

}  // namespace elDraw
