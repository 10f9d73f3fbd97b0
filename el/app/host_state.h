// The program runtime's state: activation, the exit guard and switches, the
// scenes. The program's handles and window settings are Program's
// (el/system/program_state.h).
#pragma once
#include "el/system/program_state.h"

struct HostState {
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
};

extern HostState Host;
