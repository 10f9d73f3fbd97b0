// The colour-depth check of windowed runs.
#include <cstring>

#include "el/draw/display.h"
#include "el/system/elSystem.h"
#include "el/system/system_internal.h"

namespace elDraw {

namespace {

// Compares the desktop's depth with the wanted one before a windowed run, and offers full screen
// when the desktop has too few colours. Accepting sets Display.FullScreen, which Screen reads, so
// the check belongs before it.
const char* const DepthNames[4] = {"16", "256", "65536", "1670万"};

int DepthIndex(int depth) {
    switch (depth) {
        case 8: return 1;
        case 16: return 2;
        case 24:
        case 32: return 3;
        default: return 0;
    }
}

const char* QuestionFor(const char* name) {
    if (name[0] == '\0') return nullptr;
    if (std::strcmp(name, "*") == 0) return "フルスクリーンに切り換えますか？";
    return "フルスクリーンに設定し直しますか？";
}

}  // namespace

int CheckColorDepth(const char* name) {
    if (!name) name = "";
    int k = DepthIndex(Display.ColorDepth);
    if (k == 0 || !IsWindowed()) return 1;
    if (GetDesktopDepth() >= Display.ColorDepth) return 1;

    elSystem::Message("　ウィンドウ状態で実行しようとしていますが、"
                      "画面が%s色以下に設定されています。\n"
                      "正しく動作させるには、%s色以上に設定するか、"
                      "フルスクリーンで実行させて下さい。",
                      DepthNames[k - 1], DepthNames[k]);
    const char* question = QuestionFor(name);
    if (!question || !elSystem::Question("%s", question)) {
        if (elSystem::Upward.Quit) elSystem::Upward.Quit();
        return 0;
    }
    if (std::strcmp(name, "*") != 0) elSystem::WriteInt(name, 1);
    Display.FullScreen = 1;
    return 1;
}

}  // namespace elDraw
