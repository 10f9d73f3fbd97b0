/// @file
/// The program's handles and the settings of its main window: set by the
/// program and the program runtime's start, read by every group of the library.
#pragma once
#include "platform/types.h"

/// The program's handles and its main window's settings (one instance,
/// Program). A program sets the window settings before
/// elSystem::StartProgram; the start fills in the handles.
struct ProgramState {
    HINSTANCE Instance = nullptr;  ///< the program's instance, as WinMain received it
    HWND MainWindow = nullptr;     ///< owns the message boxes, the display and the sound device
    char CommandLine[256] = {};    ///< the argument text the program was started with
    int PopupWindow = 0;           ///< a screen-sized popup even when not in full screen
    int ClientWidth = 0;  ///< the windowed client area's width (640 × 480 with elDraw::Screen's -1)
    int ClientHeight = 0;  ///< its height
    int WindowFlags =
        0;  ///< 1 not topmost + window clipper, 2 run while inactive, 4 start minimised
    int CursorClipOption = 0;  ///< the cursor clipped to the display while active
};

/// The program's state.
extern ProgramState Program;
