// The program's handles and the settings of its main window: set by the
// program and the program runtime's start, read by every group of the library.
#pragma once
#include "platform/types.h"

struct ProgramState {
    HINSTANCE Instance = nullptr;
    HWND MainWindow = nullptr;   // owns the message boxes, the display and the sound device
    char CommandLine[256] = {};  // the argument text the program was started with
    int PopupWindow = 0;         // a screen-sized popup even when not in full screen
    int ClientWidth = 0, ClientHeight = 0;  // the windowed client area
    int WindowFlags = 0;  // 1 not topmost + window clipper, 2 run while inactive, 4 start minimised
    int CursorClipOption = 0;  // the cursor clipped to the display while active
};

extern ProgramState Program;
