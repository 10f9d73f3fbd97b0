// Handing input to the core, noting that something was delivered (so a
// blocking pump can return) and that the cursor moved because of the user.
#pragma once
#include "platform/core/window/input.h"

namespace pf::sdl {

// Set by every delivery; the pump clears it.
extern bool InputDelivered;
// True while a mouse message is being posted: the core's cursor follows the
// pointer then and must not be warped back.
extern bool PostingPointer;

void DeliverKey(UINT message, int vk, bool repeat);
void DeliverMouse(UINT message, int x, int y);
void DeliverActivate(bool active);
void DeliverCloseRequest(HWND hwnd);
void DeliverClick(HWND dialog, int id);
void DeliverCloseBox(HWND dialog);

}  // namespace pf::sdl
