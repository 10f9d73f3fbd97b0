// The screen saver's entry.
#pragma once
#include "platform/types.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int showCommand);
// Start-up up to the message loop: the run mode, the exit rules, configure
// mode's window, then the library's start. False when the program ends at
// once (preview, or no window).
bool StartSaver(HINSTANCE instance, char* commandLine, int showCommand);
