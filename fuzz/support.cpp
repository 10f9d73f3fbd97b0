#include "fuzz/support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "el/draw/objects.h"
#include "el/system/paths.h"
#include "platform/core/system/stop_signals.h"
#include "resources/resources.h"
#include "tests/support/headless_display.h"

namespace fuzz {

const std::string& ScratchFolder() {
    static const struct Folder {
        std::string path;
        Folder() {
            const char* base = std::getenv("TMPDIR");
            std::string pattern =
                std::string(base && *base == '/' ? base : "/tmp") + "/morivel-fuzz-XXXXXX";
            if (!mkdtemp(pattern.data())) std::abort();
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
    pf::RestoreStopSignals();  // libFuzzer's own handlers end a run
    RegisterResources();
}

void ClearObjects() {
    // Slots 0 and 1 are left as they are.
    for (int i = 2; i < elDraw::ObjectCount; ++i) {
        elDraw::ObjectSlot& slot = elDraw::ObjectTable[i];
        if (slot.Surface) slot.Surface->Release();
        slot = elDraw::ObjectSlot{};
    }
}

PlacedInput::PlacedInput(bool asFile, const char* extension, const char* resourceType,
                         const std::uint8_t* data, std::size_t size) {
    // A resource's bytes must outlive its use; each input gets a block of its
    // own size, so that a read past it is caught.
    static std::vector<std::uint8_t> bytes;
    if (!asFile) {
        // This frees the block of the previous resource input, so two of them must not be in use
        // at once.
        bytes = std::vector<std::uint8_t>(data, data + size);
        pf::AddResource(resourceType, "FUZZ", bytes.data(), bytes.size());
        name_ = "FUZZ";
        ready_ = true;
        return;
    }
    // The process id keeps runs side by side from writing the same file.
    name_ = "fuzz" + std::to_string(getpid()) + extension;
    path_ = std::string(elSystem::ProgramDir(0)) + name_;
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    if (!f) return;
    if (size) std::fwrite(data, 1, size, f);
    // Closing flushes the buffered bytes, so a write that fails here leaves the input not ready.
    ready_ = std::fclose(f) == 0;
}

PlacedInput::~PlacedInput() {
    if (!path_.empty()) std::remove(path_.c_str());
}

const char* PlacedInput::Path() const { return path_.empty() ? name_.c_str() : path_.c_str(); }

}  // namespace fuzz
