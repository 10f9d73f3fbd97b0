// The main window's procedure (input state, the exit rules, activation,
// position) and the exit switches it follows.
#pragma once
#include "platform/types.h"

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

namespace elInput {
// Both exit switches on, the mouse-move count back to 0.
void ArmExit();
void SetExitOnMouse(int flag);
void SetExitOnKey(int flag);
}  // namespace elInput
