/// @file
/// The main window's procedure (input state, the exit rules, activation,
/// position) and the exit switches it follows.
#pragma once
#include "platform/types.h"

/// The main window's procedure: keeps Input (mouse, buttons, keys), the
/// activation (Host.Active) and the window's place; while the exit switches
/// are on, ends the program (elSystem::Quit) on any key, a left or right
/// press or the third mouse move; refuses the system's screen saver;
/// restarts MIDI music at its end; a close request quits once. A program's
/// own procedure passes the messages it does not end on to it.
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

namespace elInput {
/// Both exit switches on, the mouse-move count back to 0.
void ArmExit();
/// The switch of the mouse's exit rule (Host.ExitOnMouse).
void SetExitOnMouse(int flag);
/// The switch of the keys' exit rule (Host.ExitOnKey).
void SetExitOnKey(int flag);
}  // namespace elInput
