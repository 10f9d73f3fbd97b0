// The elInput operations that follow the display and the overlay.
#include "el/draw/display_input.h"

#include "el/draw/display.h"
#include "el/draw/present.h"
#include "el/system/input.h"
#include "platform/window.h"

namespace elInput {

int RecordKey(int vk) {
    if (elDraw::Overlay.Shown) {
        Input.OverlayKey = vk;
    } else {
        Input.HeldKey = vk;
        Input.LastKey = vk;
    }
    return vk;
}

void MoveCursor(int x, int y) {
    SetCursorPos(x + elDraw::Display.WindowX, y + elDraw::Display.WindowY);
}

void ClipCursorToScreen() {
    const auto& d = elDraw::Display;
    if (d.FullScreen) ClipCursorRect(0, 0, d.Width, d.Height);
    else ClipCursorRect(d.WindowX, d.WindowY, d.WindowX + d.Width, d.WindowY + d.Height);
}

}  // namespace elInput
