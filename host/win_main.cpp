// WinMain: the run mode, the exit rules and configure mode's window, then the
// library's start and message loop with the saver's scenes.
#include "host/win_main.h"

#include "el/app/host_state.h"
#include "el/app/program.h"
#include "el/app/window_proc.h"
#include "el/draw/display.h"
#include "host/saver.h"
#include "show/scenes.h"

namespace {

void EnterConfigureMode() {
    Saver.ConfigureMode = 1;
    elDraw::Display.FullScreen = 0;
    Program.PopupWindow = 0;
    Program.ClientWidth = 640;
    Program.ClientHeight = 480;
    Program.CursorClipOption = 0;
    Program.WindowFlags = 5;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, char* commandLine, int showCommand) {
    if (!StartSaver(instance, commandLine, showCommand)) return 0;
    return elSystem::RunMessageLoop();
}

bool StartSaver(HINSTANCE instance, char* commandLine, int showCommand) {
    const std::string argumentText = ReadSaverOptions(commandLine);
    RunMode mode = RunModeOf(argumentText.c_str());
    if (mode == RunMode::Preview) return false;
    elInput::ArmExit();
    if (mode == RunMode::Configure) EnterConfigureMode();
    return elSystem::StartProgram(instance, argumentText.c_str(), showCommand,
                                  {.Title = "MORIVEL", .Scene = RunSaverScene});
}
