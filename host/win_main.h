// The program's entry and its message loop.
#pragma once
#include "platform/types.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int showCommand);
// True for the argument text of a run that ends at once (preview): the
// platform then starts nothing for it.
bool CreatesNothing(const char* commandLine);
// Start-up up to the message loop; false when the program ends at once
// (preview, or no window).
bool StartProgram(HINSTANCE instance, char* commandLine, int showCommand);
// One pass of the message loop; false once WM_QUIT has been removed.
bool MessageLoopPass();
// One frame of the current scene, with the loop's bookkeeping around it.
void RunFrame();
