// The show drawn into a window that another program made, as an X screen-saver
// host hands it over.
#include <signal.h>

#include <cstdio>

#include "desktop_fixture.h"

#include <X11/Xlib.h>

namespace desktop {
namespace {

// Runs the show inside windows made over the test's own X connection, then judges it by the pixels
// on the screen, its exit status and its standard error. The parameterized tests each start a
// server, make a window, hand its id over through Run and poll Inside until white appears. Only
// after that do they resize the window, send input or destroy it, so that they meet a show already
// drawing and not one still starting. The window's background is HostBlue, a colour that stands
// for places not yet drawn over. The last two tests need no host window.
constexpr std::uint32_t HostBlue = 0x336699;

// The ways a host hands its window over.
enum class Handover {
    Option,       // --window-id=ID, decimal
    Environment,  // XSCREENSAVER_WINDOW alone
    Preview,      // xscreensaver-settings: --root --window-id 0xID, and the environment
    SingleDash,   // -root -window-id 0xID, as hacks are traditionally given
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Handover. It prints 0 for Option up to 3 for SingleDash.
void PrintTo(Handover h, std::ostream* out) { *out << int(h); }

// With a 64-bit id the text takes at most 19 bytes: the prefix, 16 digits and the terminating
// null. For example, 4194305 becomes 0x400001.
std::string Hex(XWindow w) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%lX", w);
    return text;
}

class HostWindow : public DesktopTest, public ::testing::WithParamInterface<Handover> {
protected:
    XWindow MakeWindow(int width, int height) { return x.MakeWindow(width, height, HostBlue); }

    // True means only that the program was started; callers still have to wait for it to draw.
    // Option and Environment pass the id in decimal, Preview and SingleDash in hex, so both
    // notations are covered.
    bool Run(Child& show, XWindow w) {
        switch (GetParam()) {
        case Handover::Option: return RunMorivel(show, {"--window-id=" + std::to_string(w), "/s"});
        case Handover::Environment:
            return RunMorivel(show, {"/s"}, {"XSCREENSAVER_WINDOW=" + std::to_string(w)});
        case Handover::Preview:
            return RunMorivel(show, {"--root", "--window-id", Hex(w)}, {"XSCREENSAVER_WINDOW=" + Hex(w)});
        case Handover::SingleDash: return RunMorivel(show, {"-root", "-window-id", Hex(w)});
        }
        return false;
    }

    // The geometry is asked for again on each call, so a polling caller sees the window's new size
    // after a resize.
    Shot Inside(XWindow w) {
        Geometry g;
        x.GeometryOf(w, g);
        return x.Capture(g.x, g.y, g.width, g.height);
    }
};

TEST_P(HostWindow, TheShowFillsTheWindowAndFollowsItsSize) {
    START_X(false);
    XWindow w = MakeWindow(400, 300);
    Child show;
    ASSERT_TRUE(Run(show, w));
    // 4:3 like the frame: scaled down smoothly it covers the whole window.
    EXPECT_TRUE(Eventually([&] { Shot s = Inside(w); return s.Count(HostBlue, 0, 0, 400, 300) == 0 && s.Count(White, 0, 0, 400, 300) > 0; }, 10000))
        << "the window is not drawn over";

    XResizeWindow(x.Connection(), w, 800, 700);
    // Xlib buffers requests; the sync sends the resize and waits until the server has handled it.
    XSync(x.Connection(), False);
    // At scale 1 the frame sits at (80, 110) with black bars around it.
    bool barsBlack = false, frameDrawn = false;
    // Both flags live outside the lambda so that the failure message can report the last attempt.
    EXPECT_TRUE(Eventually(
        [&] {
            Shot s = Inside(w);
            // A capture of the old size would not fit the bar rectangles below, so it counts as
            // not ready yet.
            if (s.width != 800 || s.height != 700) return false;
            // (800 - 640) / 2 = 80 and (700 - 480) / 2 = 110; the right bar starts at 80 + 640 =
            // 720 and the bottom one at 110 + 480 = 590.
            barsBlack = s.NonBlack(0, 0, 80, 700) == 0 && s.NonBlack(720, 0, 80, 700) == 0 &&
                        s.NonBlack(0, 0, 800, 110) == 0 && s.NonBlack(0, 590, 800, 110) == 0;
            frameDrawn = s.Count(White, 80, 110, 640, 480) > 0;
            return barsBlack && frameDrawn;
        },
        10000))
        << "after the resize: bars black " << barsBlack << ", frame drawn " << frameDrawn;
    EXPECT_TRUE(EndsBySignal(show, SIGTERM));
}

TEST_P(HostWindow, InputStaysWithTheHostAndTheShowRunsUntilKilled) {
    START_X(false);
    XWindow w = MakeWindow(640, 480);
    Child show;
    ASSERT_TRUE(Run(show, w));
    ASSERT_TRUE(Eventually([&] { return Inside(w).Count(White, 0, 0, 640, 480) > 0; }, 10000));
    ASSERT_TRUE(x.Xdotool({"mousemove", "100", "100", "mousemove", "300", "200", "mousemove",
                           "400", "300", "click", "1", "key", "a"}));
    // The condition is the unwanted outcome, so a passing run waits out the whole second.
    EXPECT_FALSE(Eventually([&] { return !show.Running(); }, 1000)) << "input ended the show";
    EXPECT_TRUE(EndsBySignal(show, SIGTERM));
}

TEST_P(HostWindow, TheShowEndsWhenTheHostDestroysTheWindow) {
    START_X(false);
    XWindow w = MakeWindow(320, 240);
    Child show;
    ASSERT_TRUE(Run(show, w));
    ASSERT_TRUE(Eventually([&] { return Inside(w).Count(White, 0, 0, 320, 240) > 0; }, 10000));
    XDestroyWindow(x.Connection(), w);
    XSync(x.Connection(), False);
    EXPECT_EQ(show.Wait(10000), 0);
    // Xlib's default error handler begins its report with this text, as for a request that names a
    // destroyed window.
    EXPECT_EQ(Errors().find("X Error"), std::string::npos) << Errors();
}

// A host that takes down the window's parent takes the window with it;
// queries of either may already be on their way.
TEST_P(HostWindow, TheShowEndsQuietlyWhenTheWindowsParentGoes) {
    START_X(false);
    // How the show's requests interleave with the destruction varies from run to run, hence
    // several rounds on one server.
    for (int round = 0; round < 4; ++round) {
        XWindow parent = x.MakeWindow(400, 300, HostBlue);
        XWindow w = XCreateSimpleWindow(x.Connection(), parent, 20, 10, 320, 240, 0, 0, HostBlue);
        XMapWindow(x.Connection(), w);
        XSync(x.Connection(), False);
        Child show;
        ASSERT_TRUE(Run(show, w));
        ASSERT_TRUE(Eventually([&] { return Inside(w).Count(White, 0, 0, 320, 240) > 0; }, 10000));
        // The window starts at (20, 10), so each round is a real move, to x = 30 up to 33. No sync
        // stands between the move and the destruction, so the two reach the server close together.
        XMoveWindow(x.Connection(), w, 30 + round, 20);  // news of the move comes after the window went
        XDestroyWindow(x.Connection(), parent);
        XSync(x.Connection(), False);
        EXPECT_EQ(show.Wait(10000), 0) << "round " << round;
        EXPECT_EQ(Errors().find("X Error"), std::string::npos) << "round " << round << ": " << Errors();
    }
}

INSTANTIATE_TEST_SUITE_P(Desktop, HostWindow,
                         ::testing::Values(Handover::Option, Handover::Environment,
                                           Handover::Preview, Handover::SingleDash),
                         [](const ::testing::TestParamInfo<Handover>& info) {
                             switch (info.param) {
                             case Handover::Option: return std::string("WindowIdOption");
                             case Handover::Environment: return std::string("XScreensaverWindow");
                             case Handover::Preview: return std::string("SettingsPreview");
                             case Handover::SingleDash: return std::string("SingleDash");
                             }
                             return std::string();
                         });

// Here the target is the server's own root window, so the whole screen is captured and searched
// where the frame belongs.
TEST_F(DesktopTest, RootDrawsIntoTheRootWindow) {
    START_X(false);
    Child show;
    ASSERT_TRUE(RunMorivel(show, {"--root", "/s"}));
    // 1024 x 768 holds the frame once: centred at (192, 144).
    EXPECT_TRUE(Eventually([&] { return x.CaptureScreen().Count(White, FrameX, FrameY, FrameW, FrameH) > 0; }, 10000));
    EXPECT_TRUE(EndsBySignal(show, SIGTERM));
}

TEST_F(DesktopTest, AWindowIdThatIsNoWindowIsRefused) {
    START_X(false);
    Child show;
    ASSERT_TRUE(RunMorivel(show, {"--window-id", "0x7FFFFFF", "/s"}));
    EXPECT_EQ(show.Wait(10000), 2);
    // The argument had capital digits and the message is expected in small ones, so the id must be
    // parsed and printed anew, not echoed.
    EXPECT_NE(Errors().find("0x7ffffff"), std::string::npos) << "the id in hex: " << Errors();
}

}  // namespace
}  // namespace desktop
