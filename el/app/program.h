/// @file
/// The start and the message loop of a program on the library: what WinMain
/// does once the program has decided how to run. The program's own WinMain
/// sets the window settings it wants (Program), the exit switches,
/// calls StartProgram, then RunMessageLoop.
#pragma once
#include "platform/window.h"

namespace elSystem {

/// What StartProgram needs to know of the program.
struct ProgramSetup {
    const char* Title = "";                ///< the main window's title
    void (*Scene)(int sceneId) = nullptr;  ///< runs the current scene, once per frame
    /// The main window's procedure; null is WindowProc. A program's own passes
    /// every message it does not end itself on to WindowProc.
    WNDPROC WindowProcedure = nullptr;
    int Width = 640;   ///< the display's width, as elDraw::Screen takes it
    int Height = 480;  ///< the display's height
};

/// Registers the window class "DEFAULT" (icon "MAIN" from the program's
/// resources, arrow cursor, black background), creates the main window (a
/// screen-sized popup when FullScreen or PopupWindow is set, else a centred
/// captioned window of ClientWidth x ClientHeight), shows it (minimised with
/// WindowFlags bit 2) and makes a windowed one topmost unless WindowFlags bit 0
/// is set; keeps the instance and the argument text, seeds the random numbers
/// from the time, switches the input method editor off, opens the display and,
/// through it, sound, music, waits, the font record and the joystick. Without
/// a back buffer the program is shut down at once (elSystem::Quit). Then scene
/// 1 is current and the frame clock runs. False when no window could be made.
bool StartProgram(HINSTANCE instance, const char* commandLine, int showCommand,
                  const ProgramSetup& setup);

/// One pass of the message loop: a message is handled (fed to an open modeless
/// dialog first), or, with none waiting, one frame runs while the program is
/// active (or WindowFlags bit 1 is set); otherwise it waits for a message.
/// False once WM_QUIT has been removed.
bool MessageLoopPass();

/// Passes until WM_QUIT; 0, the result for WinMain.
int RunMessageLoop();

/// One frame: FrameDelta, the mouse movement, the current scene (or, during a
/// fade-out, only the presentation and at its end the switch to NextScene),
/// SceneChanged, Blink, the mouse and click bookkeeping, and, windowed, the
/// cursor hidden over the client area.
void RunFrame();

}  // namespace elSystem
