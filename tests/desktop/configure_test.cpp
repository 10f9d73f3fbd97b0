// Configure mode on a real X server: the About box as a window of its own.
#include <signal.h>

#include "desktop_fixture.h"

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

INSTANTIATE_TEST_SUITE_P(Desktop, Configure, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WithWindowManager" : "Bare");
                         });

}  // namespace
}  // namespace desktop
