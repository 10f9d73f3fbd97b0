#include "show/scenes.h"

#include <cstring>

#include "el/draw/blit.h"
#include "el/draw/display.h"
#include "el/draw/objects.h"
#include "el/draw/present.h"
#include "el/draw/text.h"
#include "host/dialog_host.h"
#include "host/host_state.h"
#include "host/input.h"
#include "show/banner.h"
#include "show/save_file.h"
#include "show/sparkles.h"

int WorkObject = 0;

namespace {
constexpr int AboutBox = 107;
constexpr int BannerSceneId = 5;
}  // namespace

void SetupScene() {
    if (Host.ConfigureMode) {
        elInput::SetExitOnMouse(0);
        elInput::SetExitOnKey(0);
        elSystem::OpenDialog(AboutBox);
        return;
    }
    WorkObject = elDraw::CreateObject(elDraw::Display.Width, elDraw::Display.Height, 2);
    elDraw::ClearScreen();
    elDraw::GrabScreen(WorkObject, 0, 0, 160, 120);
    Host.SceneId = BannerSceneId;
    Host.PreviousScene = 0;
}

void BannerScene() {
    if (Host.SceneChanged == 1) SetUpBanner();
    elDraw::ClearScreen();
    UpdateSparkles();
    StepBanner(int(std::strlen(PlayerName)));
    if (Host.ShowFps) elDraw::ShowFps();
    elDraw::Flip();
}
