// Runs WinMain in this process on the headless backend with a scripted input.
#pragma once
#include <cstdio>
#include <string>

#include "el/app/program.h"
#include "host/saver.h"
#include "host/win_main.h"
#include "platform/resources.h"
#include "platform/run.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "resources/resources.h"

inline std::string WriteScript(const std::string& text) {
    std::string path = testing::TempDir() + "script-XXXXXX";
    int fd = mkstemp(path.data());
    FILE* f = fdopen(fd, "w");
    std::fputs(text.c_str(), f);
    std::fclose(f);
    return path;
}

inline pf::Options HeadlessOptions(const std::string& script, long frames = 200) {
    pf::Options o;
    o.video = "headless";
    o.virtualClock = true;
    o.tickStep = 20;
    o.frames = frames;
    o.audioNone = false;
    o.windowsDir = "/nonexistent-morivel-windows-dir";
    if (!script.empty()) o.inputFile = WriteScript(script);
    return o;
}

inline int RunWinMain(const pf::Options& o, std::string arguments) {
    if (!pf::Start(o)) return -1;
    RegisterResources();
    return WinMain(GetModuleHandle(nullptr), nullptr, arguments.data(), SW_SHOWNORMAL);
}
