// A started headless platform with the host's main window and an open
// windowed 640 x 480 display, for the fuzz targets, the benchmarks and the
// tests' fixtures.
#pragma once
#include "el/app/host_state.h"
#include "el/draw/display.h"
#include "platform/resources.h"
#include "platform/run.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace support {

inline LRESULT CALLBACK PlainWindowProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    return DefWindowProc(hwnd, message, w, l);
}

// Makes the host's main window (a plain 640 x 480 popup); null when it fails.
inline HWND MakeMainWindow() {
    Program.Instance = GetModuleHandle(nullptr);
    WNDCLASS wc{};
    wc.lpfnWndProc = PlainWindowProc;
    wc.hInstance = Program.Instance;
    wc.lpszClassName = "HEADLESS";
    RegisterClass(&wc);
    Program.MainWindow = CreateWindowEx(0, "HEADLESS", "headless", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                                        nullptr, nullptr, Program.Instance, nullptr);
    return Program.MainWindow;
}

// False when a step fails.
inline bool OpenHeadlessDisplay(const pf::Options& options) {
    if (!pf::Start(options) || !MakeMainWindow()) return false;
    elDraw::Display.FullScreen = 0;
    return elDraw::Screen(640, 480, 2) == 1;
}

}  // namespace support
