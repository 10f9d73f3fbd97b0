// The saver ends on a key, a left or right press or the third mouse move, and only then.
#include <gtest/gtest.h>

#include "el/app/host_state.h"
#include "el/draw/display.h"
#include "platform/core/window/input.h"
#include "platform/testing.h"
#include "tests/support/win_main_fixture.h"

namespace {

struct ExitCase {
    const char* name;
    const char* script;
    long framesShown;  // presented frames when the run ended
};

class ExitRules : public testing::TestWithParam<ExitCase> {};

TEST_P(ExitRules, EndsWhereTheRulesSay) {
    const ExitCase& c = GetParam();
    EXPECT_EQ(RunWinMain(HeadlessOptions(c.script, 60), "/s"), 0);
    EXPECT_EQ(pf::RunFrameCount(), c.framesShown);
    EXPECT_EQ(Host.ExitState, 2);
    EXPECT_EQ(pf::QueuedMessageCount(), 0u) << "no close request is left over";
    EXPECT_EQ(elDraw::Display.DirectDraw, nullptr) << "the display was closed";
}

INSTANTIATE_TEST_SUITE_P(
    Saver, ExitRules,
    testing::Values(ExitCase{"KeyPress", "5 keydown 65\n", 5},
                    ExitCase{"SystemKey", "5 syskeydown 0x09\n", 5},
                    ExitCase{"LeftPress", "7 lbuttondown 10 10\n", 7},
                    ExitCase{"RightPress", "7 rbuttondown 10 10\n", 7},
                    ExitCase{"MiddlePressIsIgnored", "7 mbuttondown 10 10\n", 60},
                    ExitCase{"TwoMovesAreTolerated", "3 mousemove 1 1\n4 mousemove 2 2\n", 60},
                    ExitCase{"ThirdMoveEnds", "3 mousemove 1 1\n4 mousemove 2 2\n9 mousemove 3 3\n", 9},
                    ExitCase{"CloseRequest", "12 close\n", 12},
                    ExitCase{"KeyReleaseIsIgnored", "5 keyup 65\n", 60}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExitRules, FrameLimitIsANormalClose) {
    EXPECT_EQ(RunWinMain(HeadlessOptions(""), "/s"), 0);
    EXPECT_EQ(pf::RunFrameCount(), 200);
    EXPECT_EQ(Host.ExitState, 2);
}

TEST(ExitRules, InactiveSaverDrawsNothingUntilActivatedAgain) {
    // Deactivated after frame 3: the loop waits, so the next scripted event
    // (activation) comes at once, and drawing resumes.
    EXPECT_EQ(RunWinMain(HeadlessOptions("3 activate 0\n3 activate 1\n", 10), "/s"), 0);
    EXPECT_EQ(pf::RunFrameCount(), 10);
}

}  // namespace
