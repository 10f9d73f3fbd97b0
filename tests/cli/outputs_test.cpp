// The recorded frames and the sound capture are whole files however a run
// ends: by a stop signal, or by a file system that fills up.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/eventually.h"
#include "tests/support/shell.h"

namespace fs = std::filesystem;

namespace {

std::uint32_t Le32(const std::string& b, std::size_t at) {
    return std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8 | std::uint8_t(b[at + 2]) << 16 |
           std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

// A WAVE file whose header describes exactly the whole frames it holds; the
// number of sample bytes, or -1.
long long WholeWave(const fs::path& path) {
    const std::string b = Read(path);
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(36, 4, "data") != 0) return -1;
    std::uint32_t data = Le32(b, 40);
    if (Le32(b, 4) != b.size() - 8 || data != b.size() - 44 || data % 4) return -1;
    return data;
}

// Every file of the folder is a whole PNG file (its signature and its end);
// their number, or -1.
int WholePngs(const fs::path& folder) {
    static const std::string signature("\x89PNG\r\n\x1A\n", 8);
    static const std::string end("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string b = Read(entry.path());
        if (entry.path().extension() != ".png" || b.size() < 20 ||
            b.compare(0, 8, signature) != 0 || b.compare(b.size() - 12, 12, end) != 0)
            return -1;
        ++count;
    }
    return count;
}

// A stop signal while the saver runs headless: the teardown completes both
// outputs, then the process ends by that signal.
TEST(Outputs, StopSignalsEndTheRunThroughItsTeardown) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        const fs::path dir = fs::path(testing::TempDir()) / std::to_string(signal);
        fs::create_directories(dir / "frames");
        const std::string capture = "--audio=capture:" + (dir / "heard.wav").string();
        const std::string record = "--record=" + (dir / "frames").string();
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            execl(MORIVEL_EXE, MORIVEL_EXE, "--video=headless", "--tick=20", capture.c_str(),
                  record.c_str(), "/s", static_cast<char*>(nullptr));
            _exit(127);
        }
        EXPECT_TRUE(Eventually([&] { return fs::exists(dir / "frames" / "000005.png"); }, 30000));
        kill(pid, signal);
        int status = 0;
        EXPECT_TRUE(Eventually([&] { return waitpid(pid, &status, WNOHANG) == pid; }, 30000));
        ASSERT_TRUE(WIFSIGNALED(status)) << signal << ": " << status;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_GT(WholeWave(dir / "heard.wav"), 0) << signal;
        EXPECT_GE(WholePngs(dir / "frames"), 5) << signal;
    }
}

// A file system of 256 KiB for one output, the other outside it: the run
// ends with one line and status 4, and both files are whole.
TEST(Outputs, AFullFileSystemEndsTheRunWithWholeFiles) {
    const char* unshare = getuid() == 0 ? "unshare -m" : "unshare -Urm";
    if (std::system((std::string(unshare) + " true 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "cannot make a mount namespace for a small file system here";
    const struct {
        const char* what;
        const char* onSmall;  // the output on the small file system
        const char* says;
    } cases[] = {
        {"capture", "capture", "morivel: cannot write the sound capture SMALL/heard.wav: "},
        {"record", "record", "morivel: cannot record frame "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path dir = fs::path(testing::TempDir()) / c.what;
        const fs::path small = dir / "small", kept = dir / "kept";
        fs::create_directories(small);
        fs::create_directories(kept / "frames");
        bool captureSmall = std::string(c.onSmall) == "capture";
        const std::string wave = ((captureSmall ? small : kept) / "heard.wav").string();
        const std::string frames = ((captureSmall ? kept : small) / "frames").string();
        // The small file system lives as long as the command; what it held is copied out.
        const std::string command =
            std::string(unshare) + " sh -c 'mount -t tmpfs -o size=262144 tmpfs " + small.string() +
            " && { " MORIVEL_EXE " --video=headless --tick=20 --frames=100000 --audio=capture:" +
            wave + " --record=" + frames + " /s 2>" + (dir / "said").string() + "; echo $? >" +
            (dir / "status").string() + "; } && cp -r " + small.string() + "/. " + kept.string() +
            "/'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        EXPECT_EQ(Read(dir / "status"), "4\n");
        std::string said = Read(dir / "said"), says = c.says;
        if (std::size_t at = says.find("SMALL"); at != std::string::npos)
            says.replace(at, 5, small.string());
        EXPECT_EQ(said.rfind(says, 0), 0u) << said;
        EXPECT_NE(said.find(": No space left on device\n"), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_GT(WholeWave(kept / "heard.wav"), 0);
        EXPECT_GT(WholePngs(kept / "frames"), 0);
    }
}

}  // namespace
