// WinMain: run mode, window class and window, display start, the message loop.
#include "host/win_main.h"

#include <cstring>

#include "el/draw/display.h"
#include "el/system/clock.h"
#include "host/dialog_host.h"
#include "host/host_state.h"
#include "host/input.h"
#include "host/quit.h"
#include "host/window_proc.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/system.h"
#include "platform/window.h"

HostState Host;


RunMode RunModeOf(const char* text) {
    if (!text || !text[0] || !text[1]) return RunMode::Saver;
    switch (text[1]) {
    case 'p':
    case 'P': return RunMode::Preview;
    case 'c':
    case 'C': return RunMode::Configure;
    default: return RunMode::Saver;
    }
}

std::string ReadSaverOptions(const char* argumentText) {
    std::string text = argumentText ? argumentText : "";
    Host.ShowFps = 0;
    std::string rest;
    bool found = false;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        if (word == "-fps" || word == "--fps") {
            Host.ShowFps = 1;
            found = true;
        } else if (!word.empty()) {
            if (!rest.empty()) rest += ' ';
            rest += word;
        }
        start = end + 1;
    }
    return found ? rest : text;
}

bool CreatesNothing(const char* commandLine) {
    return RunModeOf(ReadSaverOptions(commandLine).c_str()) == RunMode::Preview;
}

namespace {

void RegisterWindowClass(HINSTANCE instance) {
    WNDCLASS wc{};
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(instance, "MAIN");
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszMenuName = "DEFAULT";
    wc.lpszClassName = "DEFAULT";
    RegisterClass(&wc);
}

HWND CreateMainWindow(HINSTANCE instance) {
    if (elDraw::Display.FullScreen || Host.PopupWindow)
        return CreateWindowEx(0, "DEFAULT", "MORIVEL", WS_POPUP | WS_SYSMENU, 0, 0,
                              GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr,
                              nullptr, instance, nullptr);
    int width = Host.ClientWidth + GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXEDGE) +
                GetSystemMetrics(SM_CXDLGFRAME);
    int height = Host.ClientHeight + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYEDGE) +
                 GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYDLGFRAME);
    int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    return CreateWindowEx(0, "DEFAULT", "MORIVEL", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, x, y,
                          width, height, nullptr, nullptr, instance, nullptr);
}

void EnterConfigureMode() {
    Host.ConfigureMode = 1;
    elDraw::Display.FullScreen = 0;
    Host.PopupWindow = 0;
    Host.ClientWidth = 640;
    Host.ClientHeight = 480;
    Host.CursorClipOption = 0;
    Host.WindowFlags = 5;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, char* commandLine, int showCommand) {
    if (!StartProgram(instance, commandLine, showCommand)) return 0;
    while (MessageLoopPass()) {
    }
    return 0;
}

bool StartProgram(HINSTANCE instance, char* commandLine, int showCommand) {
    const std::string argumentText = ReadSaverOptions(commandLine);
    RunMode mode = RunModeOf(argumentText.c_str());
    if (mode == RunMode::Preview) return false;
    elSystem::StampStartTicks();
    elInput::ArmExit();
    RegisterWindowClass(instance);
    if (mode == RunMode::Configure) EnterConfigureMode();

    // The handle is kept before the first message arrives: WM_CREATE and
    // WM_ACTIVATEAPP already reach the window procedure inside these calls.
    HWND window = CreateMainWindow(instance);
    if (!window) return false;
    Host.MainWindow = window;
    ShowWindow(window, (Host.WindowFlags & 4) ? SW_SHOWMINIMIZED : showCommand);
    UpdateWindow(window);
    if (!elDraw::Display.FullScreen && !(Host.WindowFlags & 1))
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);

    Host.Instance = instance;
    // Argument texts longer than the copy are cut.
    std::strncpy(Host.CommandLine, argumentText.c_str(), sizeof Host.CommandLine - 1);
    Host.CommandLine[sizeof Host.CommandLine - 1] = '\0';
    elSystem::SeedRandom(DWORD(pf::CurrentTime()));
    elSystem::EnableIME(0);

    elDraw::Screen(640, 480, 2);
    // Without a back buffer there is nothing to show: the program ends
    // through the normal teardown rather than running a show it cannot draw.
    // (A missing sound device leaves the display ready and the show runs.)
    if (!elDraw::Display.Back) elSystem::Quit();
    Host.SceneId = 1;
    Host.PreviousScene = 0;
    elSystem::ResetFrameClock();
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
    if (Host.Active == 0 && !(Host.WindowFlags & 2)) {
        WaitMessage();
        return true;
    }
    RunFrame();
    return true;
}
