// The font record that the GDI text operations fill.
#include "el/draw/display.h"
#include "platform/system.h"

namespace elDraw {

pf::HGLOBAL FontRecord = nullptr;

void AllocFont() {
    FreeFont();
    FontRecord = pf::GlobalAlloc(pf::GMEM_FIXED | pf::GMEM_ZEROINIT, FontRecordSize);
}

void FreeFont() {
    if (!FontRecord) return;
    pf::GlobalFree(FontRecord);
    FontRecord = nullptr;
}

}  // namespace elDraw
