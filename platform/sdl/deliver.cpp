// Input into the core's queue.
#include "platform/sdl/deliver.h"

namespace pf::sdl {

// Input goes to the core first and InputDelivered is set afterwards, which ends the wait in Pump.
bool InputDelivered = false;
bool PostingPointer = false;

void DeliverKey(UINT message, int vk, bool repeat) {
    PostKey(message, vk, repeat);
    InputDelivered = true;
}

void DeliverMouse(UINT message, int x, int y) {
    // Up only around the post, so a CursorMoved call made during it does not warp the pointer.
    PostingPointer = true;
    PostMouse(message, x, y);
    PostingPointer = false;
    InputDelivered = true;
}

void DeliverActivate(bool active) {
    PostActivate(active);
    InputDelivered = true;
}

void DeliverCloseRequest(HWND hwnd) {
    // Without a window nothing is delivered, and a waiting pump goes on waiting.
    if (!hwnd) return;
    PostCloseRequest(hwnd);
    InputDelivered = true;
}

void DeliverClick(HWND dialog, int id) {
    ClickControl(dialog, id);
    InputDelivered = true;
}

void DeliverCloseBox(HWND dialog) {
    PressCloseBox(dialog);
    InputDelivered = true;
}

}  // namespace pf::sdl
