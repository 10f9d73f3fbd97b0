// Configure mode on a real X server: the About box as a window of its own.
#include <signal.h>

#include <thread>

#include "desktop_fixture.h"
#include "platform/run.h"
#include "platform/testing.h"

// After the tests' headers: Xlib's macros would clash with them.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace desktop {
namespace {

// Dialog 107 at 9 points: 6 x 12 pixels per 4 x 8 dialog units.
constexpr int AboutWidth = 187 * 6 / 4, AboutHeight = 93 * 12 / 8;
constexpr int OkX = 67 * 6 / 4, OkY = 73 * 12 / 8, OkW = 50 * 6 / 4, OkH = 14 * 12 / 8;
constexpr int TextY = 31 * 12 / 8, TextH = 10 * 12 / 8;
constexpr std::uint32_t Face = 0xC0C0C0;

class Configure : public DesktopTest, public ::testing::WithParamInterface<bool> {
protected:
    // Starts /c and waits for the box; its window, or 0.
    XWindow OpenAbout(Child& program) {
        if (!RunMorivel(program, {"/c"})) return 0;
        return x.WaitFor("ABOUT", 10000);
    }
};

TEST_P(Configure, ShowsTheAboutBoxAndReturnEndsTheProgram) {
    START_X(GetParam());
    Child program;
    XWindow about = OpenAbout(program);
    ASSERT_NE(about, 0u) << "no window named ABOUT";
    Geometry g;
    ASSERT_TRUE(x.GeometryOf(about, g));
    EXPECT_EQ(g.width, AboutWidth);
    EXPECT_EQ(g.height, AboutHeight);
    bool drawn = Eventually(
        [&] {
            Shot s = x.Capture(g.x, g.y, g.width, g.height);
            return s.Count(Face, 0, 0, g.width, g.height) > g.width * g.height / 2 &&
                   s.Dark(0, TextY, g.width, TextH) > 100 && s.Dark(OkX, OkY, OkW, OkH) > 100;
        },
        5000);
    EXPECT_TRUE(drawn) << "the box's face, its text or its button is missing";
    // The main window is minimised; with no window manager that leaves it unmapped.
    if (!GetParam()) {
        EXPECT_EQ(x.Find("MORIVEL"), 0u);
    }
    ASSERT_TRUE(x.Xdotool({"key", "Return"}));
    EXPECT_EQ(program.Wait(10000), 0);
}

TEST_P(Configure, AClickOnOkEndsTheProgram) {
    START_X(GetParam());
    Child program;
    XWindow about = OpenAbout(program);
    ASSERT_NE(about, 0u);
    Geometry g;
    ASSERT_TRUE(x.GeometryOf(about, g));
    ASSERT_TRUE(x.Xdotool({"mousemove", std::to_string(g.x + OkX + OkW / 2),
                           std::to_string(g.y + OkY + OkH / 2), "click", "1"}));
    EXPECT_EQ(program.Wait(10000), 0);
}

TEST_P(Configure, TheCloseBoxMakesTheBoxComeBackAndEscapeDoesNothing) {
    START_X(GetParam());
    Child program;
    XWindow about = OpenAbout(program);
    ASSERT_NE(about, 0u);
    x.SendDeleteWindow(about);
    XWindow again = 0;
    EXPECT_TRUE(Eventually([&] { again = x.Find("ABOUT"); return again != 0 && again != about; }, 10000))
        << "the box did not come back";
    ASSERT_TRUE(x.Xdotool({"key", "Escape"}));
    EXPECT_FALSE(Eventually([&] { return !program.Running(); }, 1000)) << "Escape ended the program";
    ASSERT_TRUE(x.Xdotool({"key", "Return"}));
    EXPECT_EQ(program.Wait(10000), 0);
}

// SDL ends its waits for events by sending an event, over a connection of its
// own, to one of the program's windows. When the program destroys that window
// right then (as the close box above does), the X server can take the
// destruction first; the error then comes back on SDL's other connection and
// is read when SDL closes it at the end. It must not make the program fail.
// A server grab holds SDL's event back until the window is gone.
TEST_F(DesktopTest, AWakeupOvertakenByTheWindowsDestructionIsHarmless) {
    START_X(false);
    Child child;
    ASSERT_TRUE(ForkChild(child, [] {
        pf::Options options;
        options.video = "sdl";
        options.audioNone = true;
        if (!pf::Start(options)) return 90;
        SDL_Window* window = SDL_CreateWindow("WAKEUP", 0, 0, 40, 40, SDL_WINDOW_HIDDEN);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!window || !SDL_GetWindowWMInfo(window, &info)) return 91;
        Display* display = info.info.x11.display;
        XGrabServer(display);
        XSync(display, False);
        std::thread pusher([] {
            SDL_Delay(100);
            SDL_Event e{};
            e.type = SDL_USEREVENT;
            SDL_PushEvent(&e);  // wakes the wait through the window
        });
        SDL_Event e;
        SDL_WaitEventTimeout(&e, 300);
        pusher.join();
        SDL_DestroyWindow(window);
        XUngrabServer(display);
        XSync(display, False);
        pf::Shutdown();
        return 0;
    }));
    EXPECT_EQ(child.Wait(10000), 0);
}

INSTANTIATE_TEST_SUITE_P(Desktop, Configure, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WithWindowManager" : "Bare");
                         });

}  // namespace
}  // namespace desktop
