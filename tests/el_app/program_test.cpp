// A program's own start on the library: its title, its window procedure ahead
// of the library's, and its scene function called with the current scene.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "el/app/host_state.h"
#include "el/app/program.h"
#include "el/app/window_proc.h"
#include "el/draw/present.h"
#include "el/system/input.h"
#include "tests/support/win_main_fixture.h"

namespace {

std::vector<std::pair<int, int>> ScenesRun;  // the scene's number and SceneChanged
int KeysSeen = 0;

void Scenes(int scene) {
    ScenesRun.emplace_back(scene, Host.SceneChanged);
    if (scene == 1) Host.SceneId = 7;
    elDraw::Flip();
}

LRESULT CALLBACK OwnProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) ++KeysSeen;
    return WindowProc(window, message, wParam, lParam);
}

TEST(Program, ItsTitleItsWindowProcedureAndItsScenes) {
    ASSERT_TRUE(pf::Start(HeadlessOptions("2 keydown 0x41\n", 4)));
    ASSERT_TRUE(elSystem::StartProgram(GetModuleHandle(nullptr), "words", SW_SHOWNORMAL,
                                       {.Title = "GAME", .Scene = Scenes, .WindowProcedure = OwnProcedure}));
    char title[16] = {};
    GetWindowText(Program.MainWindow, title, sizeof title);
    EXPECT_STREQ(title, "GAME");
    EXPECT_STREQ(Program.CommandLine, "words");
    EXPECT_EQ(elSystem::RunMessageLoop(), 0) << "after the close request of --frames";
    const std::vector<std::pair<int, int>> expected{{1, 1}, {7, 1}, {7, 0}, {7, 0}};
    EXPECT_EQ(ScenesRun, expected);
    EXPECT_EQ(KeysSeen, 1);
    EXPECT_EQ(Input.LastKey, 'A') << "passed on to WindowProc";
    EXPECT_EQ(Host.ExitState, 2);
}

}  // namespace
