// The save file on any bytes, and the banner showing the name it gives: the
// first 1136 bytes are MORIVEL.dat (a shorter input is a shorter file); any
// bytes after them are the lengths of the frames, in 1/50 s, so the phases
// run at any pace. Without them every frame lasts 0.25 s.
#include <cstdio>
#include <cstring>
#include <string>

#include "el/system/clock.h"
#include "fuzz/support.h"
#include "fuzz/targets.h"
#include "el/app/host_state.h"
#include "show/banner.h"
#include "show/save_file.h"
#include "show/scenes.h"

namespace fuzz {

int SaveFile(const std::uint8_t* data, std::size_t size) {
    StartDisplayOnce();
    static bool pictures = false;
    if (!pictures) {
        LoadBannerPictures();
        pictures = true;
    }
    const std::size_t fileSize = size < SaveFileSize ? size : SaveFileSize;
    const std::string path = ScratchFolder() + "/MORIVEL.dat";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (fileSize) std::fwrite(data, 1, fileSize, f);
    std::fclose(f);

    std::memcpy(PlayerName, "MORIVEL   ", SaveNameSize + 1);
    if (!ReadSaveFile()) Fail("save_file", "a regular save file did not open");
    if (std::memcmp(PlayerName, SaveBuffer + SaveNameOffset, SaveNameSize) != 0 || PlayerName[SaveNameSize] != 0)
        Fail("save_file", "the name is not bytes 16 to 25");
    StartBanner();  // reads the file again, as the banner's first frame does
    Host.SceneChanged = 0;

    // One cycle of the phases, or at most 100 frames.
    bool restarted = false;
    for (std::size_t frame = 0; frame < 100 && !restarted; ++frame) {
        std::size_t at = SaveFileSize + frame;
        elSystem::FrameDelta = at < size ? float(data[at]) / 50.0f : 0.25f;
        restarted = BannerPhase == 3;
        BannerScene();
        if (BannerFps < 1) Fail("save_file", "frame rate below 1");
    }
    return 0;
}

}  // namespace fuzz
