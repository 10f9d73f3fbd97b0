#include "fuzz/support.h"

#include <cstdlib>
#include <filesystem>

#include "el/draw/objects.h"
#include "resources/resources.h"
#include "tests/support/headless_display.h"

namespace fuzz {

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
    if (!support::OpenHeadlessDisplay(options)) std::abort();
    RegisterResources();
}

void ClearObjects() {
    for (int i = 2; i < elDraw::ObjectCount; ++i) {
        elDraw::ObjectSlot& slot = elDraw::ObjectTable[i];
        if (slot.Surface) slot.Surface->Release();
        slot = elDraw::ObjectSlot{};
    }
}

}  // namespace fuzz
