// The program's start on the library: window class and window, display start, the message loop.
#include "el/app/program.h"

#include <cstring>

#include "el/app/dialog_host.h"
#include "el/app/host_state.h"
#include "el/app/quit.h"
#include "el/app/window_proc.h"
#include "el/draw/display.h"
#include "el/draw/text.h"
#include "el/system/clock.h"
#include "el/system/input.h"
#include "el/system/system_internal.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/system.h"

HostState Host;

namespace elSystem {
namespace {

void RegisterWindowClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASS wc{};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(instance, "MAIN");
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszMenuName = "DEFAULT";
    wc.lpszClassName = "DEFAULT";
    RegisterClass(&wc);
}

HWND CreateMainWindow(HINSTANCE instance, const char* title) {
    if (elDraw::Display.FullScreen || Program.PopupWindow)
        return CreateWindowEx(0, "DEFAULT", title, WS_POPUP | WS_SYSMENU, 0, 0,
                              GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                              nullptr, instance, nullptr);
    int width = Program.ClientWidth + GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXEDGE) +
                GetSystemMetrics(SM_CXDLGFRAME);
    int height = Program.ClientHeight + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYEDGE) +
                 GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYDLGFRAME);
    int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    return CreateWindowEx(0, "DEFAULT", title, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, x, y,
                          width, height, nullptr, nullptr, instance, nullptr);
}

}  // namespace

bool StartProgram(HINSTANCE instance, const char* commandLine, int showCommand,
                  const ProgramSetup& setup) {
    // The program's start: the frame clock, the blink and the frame-rate
    // meter's first period begin now.
    StampStartTicks();
    elDraw::FpsMeter.NextUpdate = GetTickCount();
    Host.Scene = setup.Scene;
    RegisterWindowClass(instance, setup.WindowProcedure ? setup.WindowProcedure : WindowProc);

    // The handle is kept before the first message arrives: WM_CREATE and
    // WM_ACTIVATEAPP already reach the window procedure inside these calls.
    HWND window = CreateMainWindow(instance, setup.Title ? setup.Title : "");
    if (!window) return false;
    Program.MainWindow = window;
    ShowWindow(window, (Program.WindowFlags & 4) ? SW_SHOWMINIMIZED : showCommand);
    UpdateWindow(window);
    if (!elDraw::Display.FullScreen && !(Program.WindowFlags & 1))
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    Program.Instance = instance;
    // Argument texts longer than the copy are cut.
    std::strncpy(Program.CommandLine, commandLine ? commandLine : "", sizeof Program.CommandLine - 1);
    Program.CommandLine[sizeof Program.CommandLine - 1] = '\0';
    SeedRandom(DWORD(pf::CurrentTime()));
    EnableIME(0);

    elDraw::Screen(setup.Width, setup.Height, 2);
    // Without a back buffer there is nothing to show: the program ends
    // through the normal teardown rather than running frames it cannot draw.
    // (A missing sound device leaves the display ready and the frames run.)
    if (!elDraw::Display.Back) Quit();
    Host.SceneId = 1;
    Host.PreviousScene = 0;
    ResetFrameClock();
    return true;
}

bool MessageLoopPass() {
    MSG msg;
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) return false;
        if (!DialogOpen) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            return true;
        }
        if (Host.Active == 1) DestroyWindow(Dialog);
        if (!IsDialogMessage(Dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        } else if (Host.CursorShown == 0) {
            ShowCursor(TRUE);
            Host.CursorShown = 1;
        }
        return true;
    }
    if (Host.Active == 0 && !(Program.WindowFlags & 2)) {
        WaitMessage();
        return true;
    }
    RunFrame();
    return true;
}

int RunMessageLoop() {
    while (MessageLoopPass()) {
    }
    return 0;
}

}  // namespace elSystem
