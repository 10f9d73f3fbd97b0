/// @file
/// The program runtime's state: activation, the exit guard and switches, the
/// scenes. The program's handles and window settings are Program's
/// (el/system/program_state.h).
#pragma once
#include "el/system/program_state.h"

/// The program runtime's state (one instance, Host). A scene switches to
/// another by setting SceneId, or through a fade-out by elDraw::FadeOut and
/// NextScene.
struct HostState {
    int Active = 0;       ///< 1 while the program is active and no modeless dialog holds the loop
    int CursorShown = 1;  ///< 1 while the library shows the mouse cursor
    int ExitState = 0;    ///< 0 running, 1 close requested, 2 torn down
    int ExitOnMouse = 0;  ///< 1: a click or the third mouse move ends the program
    int ExitOnKey = 0;    ///< 1: any key ends the program
    int MouseMoveCount = 0;                ///< mouse moves since the exit was armed
    int SceneId = 0;                       ///< the current scene, from 1 at the start
    int PreviousScene = 0;                 ///< the scene of the previous frame; 0 before the first
    int NextScene = 0;                     ///< the scene that becomes current when a fade-out ends
    int SceneChanged = 0;                  ///< 1 during the first frame of a newly current scene
    int ScenesSuspended = 0;               ///< 1: frames run no scene and no transition
    void (*Scene)(int sceneId) = nullptr;  ///< the program's scenes, called once per frame
};

/// The runtime's state.
extern HostState Host;
