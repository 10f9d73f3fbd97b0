// MORIVEL.scr under Wine at its start: preview ends at once, and a display
// that cannot be set up shows the error box, in Japanese, before the end.
#include "tests/wine/wine_session.h"

namespace wine {
namespace {

TEST_F(WineTest, PreviewEndsAtOnceWithoutAWindow) {
    Child program;
    ASSERT_TRUE(session.Run(program, "/p 1"));
    bool window = false;
    EXPECT_TRUE(Eventually(
        [&] {
            window = window || session.x.Find("MORIVEL") != 0;
            return !program.Running();
        },
        30000));
    EXPECT_EQ(program.Wait(0), 0) << session.Log();
    EXPECT_FALSE(window);
    ExpectCleanEnd({});
}

// The stand-in ddraw.dll refuses the primary surface, the first display call
// with an error box of its own.
TEST_F(WineTest, AFailingDisplayShowsTheErrorBoxAndTheProgramEnds) {
    ASSERT_TRUE(session.Install(MORIVEL_FAIL_PRIMARY_DLL));
    Child program;
    ASSERT_TRUE(session.Run(program, "/s", {"WINEDLLOVERRIDES=ddraw=n,b;mscoree,mshtml="}));
    const std::string title = Utf8(u8"エラー発生");
    const XWindow box = session.x.WaitFor(title, 30000);
    ASSERT_NE(box, 0u) << "no error box\n" << session.Log();
    Shot shot;
    Eventually(
        [&] {
            shot = session.CaptureWindow(box);
            return shot.Dark(0, 0, shot.width, shot.height) > 200;
        },
        10000);
    session.Keep(shot, "error");
    EXPECT_GT(shot.Dark(0, 0, shot.width, shot.height), 200) << "no text in the box";
    EXPECT_TRUE(program.Running());

    ASSERT_TRUE(session.x.Xdotool({"key", "Return"}));
    EXPECT_EQ(program.Wait(10000), 0) << session.Log();
    ExpectCleanEnd({title, "MORIVEL"});
}

}  // namespace
}  // namespace wine
