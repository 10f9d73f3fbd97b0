// Run modes from the argument text, and the window each mode creates.
#include <gtest/gtest.h>

#include "el/app/host_state.h"
#include "el/draw/display.h"
#include "platform/core/window/input.h"
#include "platform/testing.h"
#include "tests/support/win_main_fixture.h"

namespace {

// Checks how the argument text selects a run mode and what each mode puts on the screen. The
// parsing tests call the functions directly, while the others start the program on the headless
// platform. The window tests stop after StartSaver through StartOnly, look at the live window and
// state, and then close it with RunToEnd. The meter and preview tests go through the complete
// WinMain instead.
TEST(RunMode, OnlyTheSecondCharacterCounts) {
    struct {
        const char* text;
        RunMode mode;
    } cases[] = {
        {"/p 1234", RunMode::Preview}, {"-P", RunMode::Preview},      {"/P:5", RunMode::Preview},
        {"/c:4242", RunMode::Configure}, {"-C", RunMode::Configure}, {"/C", RunMode::Configure},
        {"/s", RunMode::Saver},         {"/S", RunMode::Saver},       {"", RunMode::Saver},
        {"x", RunMode::Saver},          {"pc", RunMode::Configure},
    };
    // "pc" gives Configure because its first character is ignored, and texts too short to have a
    // second character fall back to Saver.
    for (auto& c : cases) EXPECT_EQ(RunModeOf(c.text), c.mode) << c.text;
}

TEST(RunMode, TheSaversOwnOptionIsAWordOfTheArgumentText) {
    struct {
        const char* text;
        const char* rest;
        int fps;
    } cases[] = {
        {"-fps /c", "/c", 1},       {"/c -fps", "/c", 1},   {"--fps", "", 1},
        {"/p 12 --fps", "/p 12", 1}, {"/s", "/s", 0},       {"/c:-fps", "/c:-fps", 0},
        {"-fpsx /c", "-fpsx /c", 0}, {"", "", 0},
    };
    for (auto& c : cases) {
        EXPECT_EQ(ReadSaverOptions(c.text), c.rest) << c.text;
        // Cases expecting 0 come after cases expecting 1, so each call has to set the flag anew
        // and not only raise it.
        EXPECT_EQ(Saver.ShowFps, c.fps) << c.text;
    }
    // The option has to be taken out before the mode is read: in the raw text the second character
    // is "f", which would select the saver, while the remaining "/c" selects Configure.
    EXPECT_EQ(RunModeOf(ReadSaverOptions("-fps /c").c_str()), RunMode::Configure);
    EXPECT_TRUE(CreatesNothing("-fps /p 1"));
    EXPECT_FALSE(CreatesNothing("-fps /s"));
}

// The meter: white on navy in the top left corner of the saver's frames.
TEST(RunMode, FpsShowsTheMeterOverTheSaversFrames) {
    for (const char* arguments : {"/s", "-fps /s"}) {
        ASSERT_EQ(RunWinMain(HeadlessOptions("", 30), arguments), 0);
        // The presented frame can still be read after WinMain has returned, so it is examined
        // before the shutdown at the end of the pass.
        const pf::PresentedFrame* frame = pf::LastPresentedFrame();
        ASSERT_NE(frame, nullptr);
        long navy = 0;
        // Counts the 16-bit value of navy in a strip of 200 by 12, or 2400 pixels. The white text
        // covers part of the meter, so the test asks for more than 1000 rather than an exact
        // number.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 200; ++x) navy += frame->Pixel(x, y) == 0x0010;
        if (std::string(arguments) == "/s") EXPECT_EQ(navy, 0);
        else EXPECT_GT(navy, 1000) << arguments;
        // Ends this run's platform so that the next argument text starts on a new one.
        pf::Shutdown();
    }
}

TEST(RunMode, PreviewCreatesNothing) {
    EXPECT_EQ(RunWinMain(HeadlessOptions(""), "/p 1234"), 0);
    EXPECT_EQ(Program.MainWindow, nullptr);
    EXPECT_TRUE(pf::TopLevelWindows().empty());
}

// Goes only as far as StartSaver, so the caller can inspect the window before any loop pass has
// run. The result is 1 on success and -1 if the platform did not start.
int StartOnly(const pf::Options& o, std::string arguments) {
    if (!pf::Start(o)) return -1;
    RegisterResources();
    return StartSaver(GetModuleHandle(nullptr), arguments.data(), SW_SHOWNORMAL);
}

void RunToEnd() {
    PostMessage(Program.MainWindow, WM_CLOSE, 0, 0);
    while (elSystem::MessageLoopPass()) {
    }
}

TEST(RunMode, SaverCoversTheScreenFromTheOrigin) {
    ASSERT_EQ(StartOnly(HeadlessOptions(""), "/s"), 1);
    RECT r{};
    GetWindowRect(Program.MainWindow, &r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 1024);
    EXPECT_EQ(r.bottom, 768);
    EXPECT_EQ(pf::GetWindowStyle(Program.MainWindow), LONG(WS_POPUP | WS_SYSMENU));
    EXPECT_FALSE(pf::IsTopmost(Program.MainWindow));
    EXPECT_EQ(elDraw::Display.FullScreen, 1);
    EXPECT_EQ(Saver.ConfigureMode, 0);
    EXPECT_EQ(Host.Active, 1) << "shown, so activated";
    EXPECT_EQ(Host.SceneId, 1);
    RunToEnd();
}

TEST(RunMode, ConfigureMakesACentredMinimisedCaptionedWindow) {
    ASSERT_EQ(StartOnly(HeadlessOptions(""), "/c:4242"), 1);
    RECT client{}, outer{};
    GetClientRect(Program.MainWindow, &client);
    GetWindowRect(Program.MainWindow, &outer);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    int width = 640 + 1 + 2 + 3, height = 480 + 19 + 2 + 1 + 3;
    EXPECT_EQ(outer.left, (1024 - width) / 2);
    EXPECT_EQ(outer.top, (768 - height) / 2);
    EXPECT_EQ(outer.right - outer.left, width);
    EXPECT_EQ(outer.bottom - outer.top, height);
    EXPECT_TRUE(IsIconic(Program.MainWindow));
    EXPECT_FALSE(pf::IsTopmost(Program.MainWindow)) << "window flag 1 keeps the z-order";
    EXPECT_EQ(Program.WindowFlags, 5);
    EXPECT_EQ(elDraw::Display.FullScreen, 0);
    EXPECT_EQ(Saver.ConfigureMode, 1);
    RunToEnd();
}

TEST(RunMode, ArgumentTextIsKeptAndCut) {
    std::string longText = "/s" + std::string(400, 'x');
    ASSERT_EQ(StartOnly(HeadlessOptions(""), longText), 1);
    EXPECT_EQ(std::string(Program.CommandLine), longText.substr(0, 255));
    RunToEnd();
}

}  // namespace
