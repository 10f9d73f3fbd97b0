// The host's state: window flags, activation, exit guard, scenes, the main window.
#pragma once
#include "platform/types.h"

struct HostState {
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
    void (*Scene)(int sceneId) = nullptr;  // the program's scenes, called once per frame
    HWND MainWindow = nullptr;
    HINSTANCE Instance = nullptr;
    char CommandLine[256] = {};
};

extern HostState Host;
