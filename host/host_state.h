// The host's state: run mode, window flags, activation, exit guard, scenes.
#pragma once
#include <string>

#include "platform/types.h"

struct HostState {
    int ConfigureMode = 0;
    int PopupWindow = 0;
    int ClientWidth = 0, ClientHeight = 0;
    int WindowFlags = 0;  // 1 not topmost + window clipper, 2 run while inactive, 4 start minimised
    int CursorClipOption = 0;
    int Active = 0;
    int CursorShown = 1;
    int ExitState = 0;  // 0 running, 1 close requested, 2 torn down
    int ExitOnMouse = 0, ExitOnKey = 0;
    int MouseMoveCount = 0;
    int SceneId = 0;
    int PreviousScene = 0;
    int NextScene = 0;
    int SceneChanged = 0;
    int ScenesSuspended = 0;
    int ShowFps = 0;  // the frame-rate meter over the saver's frames
    HWND MainWindow = nullptr;
    HINSTANCE Instance = nullptr;
    char CommandLine[256] = {};
};

extern HostState Host;

enum class RunMode { Preview, Configure, Saver };
// The run mode from the argument text: only its second character counts.
RunMode RunModeOf(const char* argumentText);
// The saver's own options among the words of the argument text: "-fps" or
// "--fps" (as X screen-saver hosts pass it) sets ShowFps. Returns the text
// without them, from which the run mode is read.
std::string ReadSaverOptions(const char* argumentText);
