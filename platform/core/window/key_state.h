// Keyboard state as the program has seen it through its messages.
#pragma once
#include "platform/window.h"

namespace pf {

// Updates the key state from a message the program removed from the queue.
void NoteKeyMessage(const MSG& msg);
void ResetInputState();
void ResetMessageQueue();

}  // namespace pf
