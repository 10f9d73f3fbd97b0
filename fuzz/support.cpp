#include "fuzz/support.h"

#include <cstdlib>
#include <filesystem>

#include "el/draw/elDraw.h"
#include "el/draw/objects.h"
#include "host/host_state.h"
#include "platform/resources.h"
#include "platform/run.h"
#include "platform/window.h"
#include "resources/resources.h"

namespace fuzz {
namespace {

LRESULT CALLBACK QuietWindowProc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    return DefWindowProc(hwnd, message, w, l);
}

}  // namespace

const std::string& ScratchFolder() {
    static const struct Folder {
        std::string path;
        Folder() {
            char pattern[] = "/tmp/morivel-fuzz-XXXXXX";
            if (!mkdtemp(pattern)) std::abort();
            path = pattern;
        }
        ~Folder() { std::filesystem::remove_all(path); }
    } folder;
    return folder.path;
}

void StartDisplayOnce() {
    static bool started = false;
    if (started) return;
    started = true;
    pf::Options options;
    options.video = "headless";
    options.virtualClock = true;
    options.tickStep = 20;
    options.msgbox = pf::MsgBoxPolicy::Ok;
    options.windowsDir = ScratchFolder();
    if (!pf::Start(options)) std::abort();
    RegisterResources();
    Host.Instance = GetModuleHandle(nullptr);
    WNDCLASS wc{};
    wc.lpfnWndProc = QuietWindowProc;
    wc.hInstance = Host.Instance;
    wc.lpszClassName = "FUZZ";
    RegisterClass(&wc);
    Host.MainWindow = CreateWindowEx(0, "FUZZ", "fuzz", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480,
                                     nullptr, nullptr, Host.Instance, nullptr);
    elDraw::Display.FullScreen = 0;
    if (!Host.MainWindow || elDraw::Screen(640, 480, 2) != 1) std::abort();
}

void ClearObjects() {
    for (int i = 2; i < elDraw::ObjectCount; ++i) {
        elDraw::ObjectSlot& slot = elDraw::ObjectTable[i];
        if (slot.Surface) slot.Surface->Release();
        slot = elDraw::ObjectSlot{};
    }
}

}  // namespace fuzz
