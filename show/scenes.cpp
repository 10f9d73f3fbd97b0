#include "show/scenes.h"

#include <cstring>

#include "el/app/dialog_host.h"
#include "el/app/host_state.h"
#include "el/app/window_proc.h"
#include "el/draw/blit.h"
#include "el/draw/display.h"
#include "el/draw/objects.h"
#include "el/draw/present.h"
#include "el/draw/text.h"
#include "host/saver.h"
#include "show/banner.h"
#include "show/save_file.h"
#include "show/sparkles.h"

int WorkObject = 0;

namespace {
// Must equal AboutDialogId, under which RegisterResources stores the dialog.
constexpr int AboutBox = 107;
constexpr int BannerSceneId = 5;
}  // namespace

void SetupScene() {
    if (Saver.ConfigureMode) {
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
    if (Saver.ShowFps) elDraw::ShowFps();
    elDraw::Flip();
}

void RunSaverScene(int sceneId) {
    switch (sceneId) {
    case 1: SetupScene(); break;
    case BannerSceneId: BannerScene(); break;
    default: break;
    }
}
