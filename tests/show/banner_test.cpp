// The name banner: scene hand-over, the phases and their timeline, the line the
// letters fly into, and the bounce rules.
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "el/app/dialog_host.h"
#include "el/fonts/big_font.h"
#include "el/system/clock.h"
#include "host/saver.h"
#include "platform/testing.h"
#include "show/banner.h"
#include "show/save_file.h"
#include "show/scenes.h"
#include "show_fixture.h"

using namespace screentest;

namespace {

class BannerTest : public showtest::ShowTest {
protected:
    // Runs banner frames of delta seconds until the given phase has been run
    // and left, counting the frames each phase ran in.
    std::map<int, int> RunCycle(float delta, int maxFrames = 2000) {
        std::map<int, int> frames;
        Host.SceneId = 5;
        Host.SceneChanged = 1;
        elSystem::FrameDelta = delta;
        for (int i = 0; i < maxFrames; ++i) {
            const int phase = BannerPhase;
            BannerScene();
            Host.SceneChanged = 0;
            ++frames[phase];
            if (phase == 3) break;
        }
        return frames;
    }
    // Runs frames until the converge has its letters in the line (counter == fps + 1).
    void RunToTheLine() {
        Host.SceneId = 5;
        Host.SceneChanged = 1;
        elSystem::FrameDelta = 0.02f;
        for (int i = 0; i < 2000; ++i) {
            BannerScene();
            Host.SceneChanged = 0;
            if (BannerPhase == 2 && BannerCounter == BannerFps + 1) return;
        }
        FAIL() << "never reached the line";
    }
    static std::vector<int> LinePositions() {
        std::vector<int> x;
        for (int i = 0; i < int(std::strlen(PlayerName)); ++i) x.push_back(LetterX[i] + LetterDX[i]);
        return x;
    }
};

}  // namespace

TEST_F(BannerTest, SaverSetupHandsOverToTheBanner) {
    Saver.ConfigureMode = 0;
    Host.SceneId = 1;
    Host.PreviousScene = 1;
    SetupScene();
    EXPECT_EQ(Host.SceneId, 5);
    EXPECT_EQ(Host.PreviousScene, 0);
    EXPECT_GE(WorkObject, 2);
    EXPECT_EQ(DialogOpen, 0);
}

TEST_F(BannerTest, ConfigureSetupOpensTheAboutBoxAndStays) {
    Saver.ConfigureMode = 1;
    Host.SceneId = 1;
    Host.ExitOnMouse = Host.ExitOnKey = 1;
    SetupScene();
    SetupScene();  // later calls leave the open box alone
    EXPECT_EQ(Host.SceneId, 1);
    EXPECT_EQ(Host.ExitOnMouse, 0);
    EXPECT_EQ(Host.ExitOnKey, 0);
    EXPECT_EQ(DialogOpen, 1);
    EXPECT_EQ(WorkObject, 0);
}

TEST_F(BannerTest, FailedWorkObjectStillHandsOver) {
    Saver.ConfigureMode = 0;
    Host.SceneId = 1;
    ::testing::internal::CaptureStderr();
    pf::FailDisplayCall(pf::DisplayCall::CreateSurface, 1);
    SetupScene();
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("elDraw::CreateObject"), std::string::npos) << shown;
    EXPECT_EQ(WorkObject, 0);
    EXPECT_EQ(Host.SceneId, 5);
}

// Pictures that cannot be loaded: their error boxes, then the show goes on.
TEST(BannerWithoutPictures, ShowGoesOn) {
    screentest::StartWithWindow(pf::Options{});
    elDraw::Display.FullScreen = 0;
    ASSERT_EQ(elDraw::Screen(640, 480, 2), 1);
    ::testing::internal::CaptureStderr();
    Host.SceneId = 5;
    Host.SceneChanged = 1;
    elSystem::FrameDelta = 0.02f;
    for (int i = 0; i < 400; ++i) {
        BannerScene();
        Host.SceneChanged = 0;
    }
    const std::string shown = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(shown.find("elDraw::LoadObject"), std::string::npos) << shown;
    EXPECT_EQ(LetterObject, 0);
    EXPECT_EQ(DigitObject, 0);
    EXPECT_GT(pf::PresentedFrameCount(), 399);
    elDraw::CloseScreen();
    pf::Shutdown();
}

TEST_F(BannerTest, TimelineAtTwentyMilliseconds) {
    const std::map<int, int> frames = RunCycle(0.02f);
    EXPECT_EQ(BannerFps, 50);
    EXPECT_EQ(frames.at(1), 101);  // bounce
    EXPECT_EQ(frames.at(2), 61);   // converge: 51 moving, 10 holding
    EXPECT_EQ(frames.at(3), 1);
    EXPECT_NEAR(frames.at(0), 195, 2);  // 610 / 180 s scrolling, then 0.5 s fading
    EXPECT_EQ(BannerPhase, 0);
    EXPECT_EQ(BannerFade, 10.0f);
}

TEST_F(BannerTest, MissingFileShowsMorivelInTheLine) {
    RunToTheLine();
    EXPECT_STREQ(PlayerName, "MORIVEL");
    EXPECT_EQ(LinePositions(), (std::vector<int>{110, 170, 230, 290, 350, 410, 470}));
    for (int i = 0; i < 7; ++i) EXPECT_EQ(LetterY[i] + LetterDY[i], 210);
}

TEST_F(BannerTest, ShortNameIsCentred) {
    WriteSaveFile("TARO      ");
    RunToTheLine();
    EXPECT_EQ(LinePositions(), (std::vector<int>{200, 260, 320, 380}));
    // The letters are on screen in the presented frame, dimmed but not black.
    const pf::PresentedFrame* frame = pf::LastPresentedFrame();
    ASSERT_NE(frame, nullptr);
    int lit = 0;
    for (int y = 210; y < 270; ++y)
        for (int x = 200; x < 440; ++x) lit += frame->Pixel(x, y) != 0;
    EXPECT_GT(lit, 1000);
}

TEST_F(BannerTest, TenLettersStartTheLineAtTwenty) {
    WriteSaveFile("ABCDEFGHIJ");
    RunToTheLine();
    EXPECT_EQ(LinePositions().front(), 20);
    EXPECT_EQ(LinePositions().back(), 560);
}

TEST_F(BannerTest, BlankAndEmptyNamesStillRunThePhases) {
    for (const char* name : {"          ", ""}) {
        SCOPED_TRACE(std::string("\"") + name + "\"");
        WriteSaveFile(name, *name ? 1136 : 16);
        const std::map<int, int> frames = RunCycle(0.02f);
        EXPECT_EQ(frames.at(1), 101);
        EXPECT_EQ(frames.at(2), 61);
        std::strcpy(PlayerName, "MORIVEL   ");
    }
}

TEST_F(BannerTest, BounceTurnsAtItsBounds) {
    BannerPhase = 1;
    BannerFade = 10;
    std::strcpy(PlayerName, "ABCD");
    const int startX[] = {575, 3, 300, 300}, startY[] = {100, 100, 415, 3};
    const int dx[] = {1, -1, 1, 1}, dy[] = {1, 1, 1, -1};
    for (int i = 0; i < 4; ++i) {
        LetterX[i] = startX[i];
        LetterY[i] = startY[i];
        LetterDX[i] = dx[i];
        LetterDY[i] = dy[i];
    }
    elSystem::FrameDelta = 0.025f;  // 7 pixels
    StepBanner(4);
    EXPECT_EQ(LetterX[0], 582);
    EXPECT_EQ(LetterDX[0], -1);  // past 580: turns left
    EXPECT_EQ(LetterX[1], -4);
    EXPECT_EQ(LetterDX[1], 1);   // below 1: turns right
    EXPECT_EQ(LetterDY[2], -1);  // past 420
    EXPECT_EQ(LetterDY[3], 1);   // below 1
    EXPECT_EQ(LetterDY[0], 1);   // unchanged inside the bounds
    elSystem::FrameDelta = 0.003f;  // shorter than 1/280 s: no letter moves
    StepBanner(4);
    EXPECT_EQ(LetterX[0], 582);
    EXPECT_EQ(LetterY[2], 422);
}

TEST(BannerFpsTest, FrameRateTable) {
    const struct {
        float delta;
        int previous, want;
    } cases[] = {{0.02f, 10, 50}, {0.05f, 10, 19}, {0.1f, 10, 9},     {0.0f, 37, 37},
                 {0.0f, 0, 1},    {2.0f, 10, 1},   {1e-9f, 10, 1000000}, {-1.0f, 12, 12}};
    for (const auto& c : cases) EXPECT_EQ(FrameRate(c.delta, c.previous), c.want) << c.delta;
}

// A frame with FrameDelta 0 at the end of the bounce keeps the measured rate,
// so the converge never divides by 0.
TEST_F(BannerTest, ZeroFrameDeltaInTheBounce) {
    RunCycle(0.0f, 5);  // nothing moves; phase 0 stays
    EXPECT_EQ(BannerPhase, 0);
    BannerPhase = 1;
    BannerFps = 10;
    elSystem::FrameDelta = 0.0f;
    for (int i = 0; i < 30 && BannerPhase == 1; ++i) BannerScene();
    EXPECT_EQ(BannerPhase, 2);
    EXPECT_EQ(BannerFps, 10);
    for (int i = 0; i < 30 && BannerPhase == 2; ++i) BannerScene();
    EXPECT_EQ(BannerPhase, 3);
}
