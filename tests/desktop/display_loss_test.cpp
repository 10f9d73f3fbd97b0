// The X server going away under the program: it ends at once, every time,
// and leaves no shared memory behind.
#include <sys/shm.h>

#include "desktop_fixture.h"

namespace desktop {
namespace {

constexpr int Runs = 20;

struct LossCase {
    const char* name;
    std::vector<std::string> args;
    bool windowManager;
    const char* window;  // the title to wait for; null: the show's frame
};

void PrintTo(const LossCase& c, std::ostream* out) { *out << c.name; }

class DisplayLoss : public DesktopTest, public ::testing::WithParamInterface<LossCase> {};

// Shared memory segments the process made that remain (nobody can remove them
// once it is gone).
int SegmentsLeftBy(pid_t pid) {
    shm_info info{};
    const int highest = shmctl(0, SHM_INFO, reinterpret_cast<shmid_ds*>(&info));
    int left = 0;
    for (int index = 0; index <= highest; ++index) {
        shmid_ds segment{};
        if (shmctl(index, SHM_STAT, &segment) >= 0 && segment.shm_cpid == pid) ++left;
    }
    return left;
}

TEST_P(DisplayLoss, EndsTheProgramWithinTwoSeconds) {
    const LossCase& c = GetParam();
    for (int run = 1; run <= Runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        START_X(c.windowManager);  // a new server for each run
        Child program;
        ASSERT_TRUE(RunMorivel(program, c.args));
        if (c.window) ASSERT_NE(x.WaitFor(c.window, 10000), 0u);
        else ASSERT_TRUE(ShowRunning());
        const pid_t pid = program.Pid();
        x.KillServer();
        long long start = NowMs();
        int status = program.Wait(2000);
        ASSERT_FALSE(program.Running()) << "still running 2 s after the X server died";
        EXPECT_EQ(status, 3) << "ended by signal " << program.EndSignal() << " after "
                             << NowMs() - start << " ms";
        std::string errors = Errors();
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_NE(errors.find("morivel: "), std::string::npos) << errors;
        EXPECT_EQ(SegmentsLeftBy(pid), 0) << "shared memory of a window surface left behind";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, DisplayLoss,
    ::testing::Values(LossCase{"Saver", {"/s"}, false, nullptr},
                      LossCase{"SaverWithWindowManager", {"/s"}, true, nullptr},
                      LossCase{"AboutBox", {"/c"}, false, "ABOUT"},
                      LossCase{"AboutBoxWithWindowManager", {"/c"}, true, "ABOUT"},
                      LossCase{"HostWindow", {"--root"}, false, nullptr}),
    [](const ::testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace desktop
