// The saver on a real X server: it covers the screen, shows the name over the
// sparkles, and ends on the user's input or the system's close request.
#include <signal.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "desktop_fixture.h"
#include "el/app/host_state.h"
#include "host/win_main.h"
#include "platform/run.h"
#include "resources/resources.h"

namespace desktop {
namespace {

// The name's line: rows 210 to 270 of the frame.
constexpr int LetterTop = FrameY + 210, LetterRows = 60;

class Saver : public DesktopTest, public ::testing::WithParamInterface<bool> {};

std::string WindowManagerName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "WithWindowManager" : "Bare";
}

TEST_P(Saver, CoversTheScreenAndShowsTheNameOverSparkles) {
    START_X(GetParam());
    Child saver;
    ASSERT_TRUE(RunMorivel(saver, {"/s"}));
    XWindow w = x.WaitFor("MORIVEL", 10000);
    ASSERT_NE(w, 0u) << "no window named MORIVEL";
    Geometry g;
    EXPECT_TRUE(Eventually([&] { return x.GeometryOf(w, g) && g.x == 0 && g.y == 0 && g.width == 1024 && g.height == 768; }, 5000))
        << g.x << "," << g.y << " " << g.width << "x" << g.height;

    // The letters are big white glyphs on their line; sparkles are white dots
    // elsewhere; the bars around the frame stay black.
    bool letters = false, sparkles = false, barsBlack = true;
    Eventually(
        [&] {
            Shot s = x.CaptureScreen();
            letters = letters || s.Count(White, FrameX, LetterTop, FrameW, LetterRows) >= 300;
            sparkles = sparkles || s.Count(White, FrameX, FrameY, FrameW, LetterTop - FrameY) > 0 ||
                       s.Count(White, FrameX, LetterTop + LetterRows, FrameW, FrameY + FrameH - LetterTop - LetterRows) > 0;
            barsBlack = barsBlack && s.NonBlack(0, 0, 1024, FrameY) == 0 &&
                        s.NonBlack(0, FrameY + FrameH, 1024, 768 - FrameY - FrameH) == 0 &&
                        s.NonBlack(0, FrameY, FrameX, FrameH) == 0 &&
                        s.NonBlack(FrameX + FrameW, FrameY, 1024 - FrameX - FrameW, FrameH) == 0;
            return letters && sparkles;
        },
        15000);
    EXPECT_GT(x.PropertyLength(w, "_NET_WM_ICON"), 2u) << "no window icon";
    EXPECT_TRUE(letters) << "no white letters on the name's line";
    EXPECT_TRUE(sparkles) << "no white sparkles off the name's line";
    EXPECT_TRUE(barsBlack) << "something drawn outside the frame";

    EXPECT_TRUE(EndsBySignal(saver, SIGTERM));
}

// A host logs a hack that dies of its signal as ending normally.
TEST_P(Saver, StopSignalsEndItBySameSignal) {
    START_X(GetParam());
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        Child saver;
        ASSERT_TRUE(RunMorivel(saver, {"/s"}));
        ASSERT_TRUE(ShowRunning());
        EXPECT_TRUE(EndsBySignal(saver, signal));
    }
}

TEST_P(Saver, MiddleButtonAndASingleMoveLeaveItRunning) {
    START_X(GetParam());
    Child saver;
    ASSERT_TRUE(RunMorivel(saver, {"/s"}));
    ASSERT_TRUE(ShowRunning());
    // Mapping under the pointer counted as the first move; this is the second.
    ASSERT_TRUE(x.Xdotool({"click", "2", "mousemove", "100", "100"}));
    EXPECT_FALSE(Eventually([&] { return !saver.Running(); }, 1000)) << "ended too early";
    ASSERT_TRUE(x.Xdotool({"mousemove", "900", "700"}));
    EXPECT_EQ(saver.Wait(10000), 0);
}

// Focus going to another program's window deactivates the saver: its frames
// stop until the focus comes back.
TEST_P(Saver, StopsDrawingWhileAnotherWindowHasTheFocus) {
    START_X(GetParam());
    Child saver;
    ASSERT_TRUE(RunMorivel(saver, {"/s"}));
    ASSERT_TRUE(ShowRunning());
    XWindow saverWindow = x.Find("MORIVEL");
    ASSERT_NE(saverWindow, 0u);
    XWindow other = x.MakeWindow(40, 40, 0x808080);
    x.Focus(other);
    auto frame = [&] { return x.Capture(FrameX, FrameY, FrameW, FrameH).rgb; };
    auto still = [&] {
        std::vector<std::uint32_t> before = frame();
        Eventually([] { return false; }, 300);
        return frame() == before;
    };
    EXPECT_TRUE(Eventually(still, 5000)) << "frames go on without the focus";
    x.Focus(saverWindow);
    EXPECT_TRUE(Eventually([&] { return !still(); }, 5000)) << "frames did not come back";
    EXPECT_TRUE(saver.Running());
    EXPECT_TRUE(EndsBySignal(saver, SIGTERM));
}

// A window over the whole show takes the focus, so that frames stop; when it
// goes, the show's window is drawn again from the last frame: the letters,
// which no later frame changes, come back.
TEST_P(Saver, AnUncoveredWindowIsDrawnAgain) {
    START_X(GetParam());
    Child saver;
    ASSERT_TRUE(RunMorivel(saver, {"/s"}));
    auto letters = [&] { return x.CaptureScreen().Count(White, FrameX, LetterTop, FrameW, LetterRows); };
    ASSERT_TRUE(Eventually([&] { return letters() >= 300; }, 15000)) << "no letters";
    XWindow cover = x.MakeWindow(1024, 768, 0x808080);
    x.Focus(cover);
    ASSERT_TRUE(Eventually([&] { return x.CaptureScreen().Count(0x808080, 0, 0, 1024, 768) == 1024 * 768; }, 5000));
    Eventually([] { return false; }, 300);  // the show sees the focus go and stops
    x.RemoveWindow(cover);
    EXPECT_TRUE(Eventually([&] { return letters() >= 300; }, 5000)) << "the letters did not come back";
    Shot s = x.CaptureScreen();
    EXPECT_EQ(s.Count(0x808080, 0, 0, 1024, 768), 0) << "the cover's colour stayed";
    EXPECT_EQ(s.NonBlack(0, 0, 1024, FrameY), 0) << "bars not black";
    EXPECT_TRUE(EndsBySignal(saver, SIGTERM));
}

// The signal is raised again only after the program's own teardown: WinMain
// has returned with the exit guard at 2 when the process dies of it.
TEST_F(DesktopTest, TheTeardownRunsBeforeTheSignalIsRaisedAgain) {
    START_X(false);
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    static int reportFd = pipeFds[1];
    reportFd = pipeFds[1];
    Child saver;
    ASSERT_TRUE(ForkChild(saver, [] {
        RegisterResources();
        std::string args[] = {"morivel", "--audio=none", "/s"};
        char* argv[] = {args[0].data(), args[1].data(), args[2].data(), nullptr};
        return pf::RunProgram(3, argv, [](HINSTANCE i, HINSTANCE p, char* text, int show) {
            int result = WinMain(i, p, text, show);
            char report[32];
            int n = std::snprintf(report, sizeof report, "returned %d, guard %d", result, Host.ExitState);
            if (write(reportFd, report, std::size_t(n)) != n) return 99;
            return result;
        });
    }));
    close(pipeFds[1]);
    ASSERT_TRUE(ShowRunning());
    EXPECT_TRUE(EndsBySignal(saver, SIGTERM));
    char report[64] = {};
    EXPECT_GT(read(pipeFds[0], report, sizeof report - 1), 0);
    EXPECT_STREQ(report, "returned 0, guard 2");
    close(pipeFds[0]);
}

INSTANTIATE_TEST_SUITE_P(Desktop, Saver, ::testing::Values(false, true), WindowManagerName);

struct InputCase {
    const char* name;
    std::vector<std::string> xdotool;
    bool windowManager;
};

void PrintTo(const InputCase& c, std::ostream* out) { *out << c.name; }

class SaverInput : public DesktopTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(SaverInput, EndsTheSaverWithStatusZero) {
    START_X(GetParam().windowManager);
    Child saver;
    ASSERT_TRUE(RunMorivel(saver, {"/s"}));
    ASSERT_TRUE(ShowRunning());
    long long start = NowMs();
    ASSERT_TRUE(x.Xdotool(GetParam().xdotool));
    EXPECT_EQ(saver.Wait(10000), 0);
    std::printf("[ measure ] %s: input to exit %lld ms\n", GetParam().name, NowMs() - start);
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, SaverInput,
    ::testing::Values(InputCase{"Key", {"key", "a"}, false},
                      InputCase{"AltTab", {"key", "alt+Tab"}, false},
                      InputCase{"F10", {"key", "F10"}, false},
                      InputCase{"MuteKey", {"key", "XF86AudioMute"}, false},
                      InputCase{"VolumeUpKey", {"key", "XF86AudioRaiseVolume"}, false},
                      // A key that SDL itself has no code for.
                      InputCase{"UnknownVendorKey", {"key", "XF86TouchpadToggle"}, false},
                      InputCase{"LeftClick", {"click", "1"}, false},
                      InputCase{"RightClick", {"click", "3"}, false},
                      InputCase{"ThreeMoves",
                                {"mousemove", "10", "10", "mousemove", "1000", "700", "mousemove",
                                 "500", "300"},
                                false},
                      InputCase{"KeyWithWindowManager", {"key", "space"}, true},
                      InputCase{"LeftClickWithWindowManager", {"click", "1"}, true},
                      InputCase{"ThreeMovesWithWindowManager",
                                {"mousemove", "10", "10", "mousemove", "1000", "700", "mousemove",
                                 "500", "300"},
                                true}),
    [](const ::testing::TestParamInfo<InputCase>& info) { return std::string(info.param.name); });

// With a sound server, closing a device less than about two seconds after it
// opened does not keep the process waiting for the rest of that time: a host
// stops the saver right after its start when the user moves on at once. The
// time from the signal to the end is printed, not asserted.
TEST_F(DesktopTest, WithASoundServerASignalRightAfterTheStartEndsIt) {
    if (!HaveProgram("pulseaudio")) GTEST_SKIP() << "needs pulseaudio";
    START_X(false);
    SoundServer sound;
    std::string why;
    ASSERT_TRUE(sound.Start(why)) << why;
    Child saver;
    ASSERT_TRUE(RunMorivel(saver, {"/s"}, {"PULSE_SERVER=" + sound.Address(), "SDL_AUDIODRIVER=pulseaudio"}, true));
    ASSERT_TRUE(ShowRunning());
    long long signalled = NowMs();
    EXPECT_TRUE(EndsBySignal(saver, SIGTERM));
    std::printf("[ measure ] from SIGTERM to the end %lld ms\n", NowMs() - signalled);
    EXPECT_EQ(Errors().find("no sound device"), std::string::npos) << Errors();
}

// Speed is not asserted; this prints what a run on this machine reaches.
TEST_F(DesktopTest, ReportsLaunchTimeAndFrameRate) {
    START_X(true);
    constexpr int Frames = 300;
    Child saver;
    long long launch = NowMs();
    ASSERT_TRUE(RunMorivel(saver, {"--frames=" + std::to_string(Frames), "/s"}));
    ASSERT_TRUE(ShowRunning());
    long long shown = NowMs();
    EXPECT_EQ(saver.Wait(60000), 0);
    long long end = NowMs();
    std::printf("[ measure ] launch to first visible frame %lld ms; %d frames from launch to exit "
                "in %lld ms, about %.1f frames per second after the first\n",
                shown - launch, Frames, end - launch, Frames * 1000.0 / double(end - shown));
}

}  // namespace
}  // namespace desktop
