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

// Shared memory segments the process made that remain: all of them, or only
// those not marked for removal. Nobody can remove an unmarked one once the
// process is gone; a marked one goes with its last attachment, which may be
// the memory of a process already reaped, released a little later.
int SegmentsLeftBy(pid_t pid, bool unmarkedOnly) {
    shm_info info{};
    const int highest = shmctl(0, SHM_INFO, reinterpret_cast<shmid_ds*>(&info));
    int left = 0;
    for (int index = 0; index <= highest; ++index) {
        shmid_ds segment{};
        if (shmctl(index, SHM_STAT, &segment) >= 0 && segment.shm_cpid == pid &&
            !(unmarkedOnly && (segment.shm_perm.mode & SHM_DEST)))
            ++left;
    }
    return left;
}

TEST_P(DisplayLoss, EndsTheProgramAndFreesItsSharedMemory) {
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
        int status = program.Wait(10000);
        ASSERT_FALSE(program.Running()) << "still running after the X server died";
        EXPECT_EQ(status, 3) << "ended by signal " << program.EndSignal();
        std::string errors = Errors();
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_NE(errors.find("morivel: "), std::string::npos) << errors;
        EXPECT_EQ(SegmentsLeftBy(pid, true), 0) << "shared memory of a window surface left behind";
        EXPECT_TRUE(Eventually([&] { return SegmentsLeftBy(pid, false) == 0; }, 10000))
            << "shared memory of a window surface still attached";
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
