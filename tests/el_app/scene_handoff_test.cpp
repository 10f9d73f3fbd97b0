// The loop's scene hand-off and its per-frame bookkeeping.
#include <gtest/gtest.h>

#include "el/app/host_state.h"
#include "el/app/program.h"
#include "el/draw/blit.h"
#include "el/draw/display.h"
#include "el/system/clock.h"
#include "el/system/input.h"

namespace {

// Scene numbers 2 and 3 run nothing, so only the bookkeeping is seen.
TEST(SceneHandoff, ChangedForExactlyOneFrameOfTheNewScene) {
    elDraw::Display.FullScreen = 1;
    Host.SceneId = 2;
    elSystem::RunFrame();
    EXPECT_EQ(Host.PreviousScene, 2);
    EXPECT_EQ(Host.SceneChanged, 0) << "cleared at the end of the first frame";
    Host.SceneId = 3;  // as a scene would switch during its frame
    elSystem::RunFrame();
    EXPECT_EQ(Host.SceneChanged, 1) << "the next frame of scene 3 sees the change";
    elSystem::RunFrame();
    EXPECT_EQ(Host.SceneChanged, 0);
}

TEST(SceneHandoff, SceneChangeEndsARunningWipe) {
    elDraw::Display.FullScreen = 1;
    Host.SceneId = 2;
    elSystem::RunFrame();
    elDraw::SavedClipRect = RECT{0, 0, 640, 480};
    elDraw::ClipRect = RECT{300, 200, 340, 280};
    elDraw::WipeState = 1;
    Host.SceneId = 3;
    elSystem::RunFrame();
    EXPECT_EQ(elDraw::WipeState, 0);
    EXPECT_EQ(elDraw::ClipRect.left, 0);
    EXPECT_EQ(elDraw::ClipRect.right, 640);
}

TEST(SceneHandoff, MouseAndClickBookkeeping) {
    elDraw::Display.FullScreen = 1;
    Input.MouseX = 50;
    Input.MouseY = 60;
    Input.PrevMouseX = 40;
    Input.PrevMouseY = 70;
    Input.LeftClick = Input.RightClick = 1;
    elSystem::RunFrame();
    EXPECT_EQ(Input.MouseDX, 10);
    EXPECT_EQ(Input.MouseDY, -10);
    EXPECT_EQ(Input.PrevMouseX, 50);
    EXPECT_EQ(Input.LeftClick, 0);
    EXPECT_EQ(Input.RightClick, 0);
}

}  // namespace
