// The command line as users and later tools run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Result {
    int status;
    std::string out, err;
};

std::string ReadFile(const std::string& path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Files of this test alone: ctest runs the cases side by side.
std::string TempFile(const char* suffix) {
    return testing::TempDir() + "morivel_" +
           testing::UnitTest::GetInstance()->current_test_info()->name() + suffix;
}

Result RunMorivel(const std::string& args, const std::string& env = "") {
    std::string out = TempFile(".out"), err = TempFile(".err");
    std::string cmd = env + " " MORIVEL_EXE " " + args + " >" + out + " 2>" + err;
    int raw = std::system(cmd.c_str());
    return Result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(out), ReadFile(err)};
}

std::string Script(const std::string& text) {
    std::string path = TempFile(".script");
    std::ofstream(path) << text;
    return path;
}

TEST(CommandLine, PreviewEndsAtOnce) {
    Result r = RunMorivel("--video=headless /p 1234");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

TEST(CommandLine, FramesLimitEndsTheSaverCleanly) {
    Result r = RunMorivel("--video=headless --frames=100 --tick=20 /s");
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(CommandLine, ScriptedKeyEndsTheSaver) {
    Result r = RunMorivel("--video=headless --tick=20 --frames=100000 --input=" + Script("3 keydown 0x41\n") + " /s");
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(CommandLine, ConfigureEndsOnOk) {
    Result r = RunMorivel("--video=headless --input=" + Script("0 dlgclose\n0 dlgcommand 1000\n") + " /c");
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(CommandLine, WaitingWithNothingLeftToDeliverIsAnError) {
    Result r = RunMorivel("--video=headless /c");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("no more events"), std::string::npos) << r.err;
}

TEST(CommandLine, AFailedDisplayIsReportedAndTheProgramEnds) {
    Result r = RunMorivel("--video=headless --tick=20 --frames=30 --fail-display=CreateSurface /s");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, std::string(reinterpret_cast<const char*>(
                         u8"morivel: message box \"エラー発生\": elDraw::Screen : スプライト(Front)が生成できません\n")));
}

TEST(CommandLine, HelpAndVersion) {
    Result help = RunMorivel("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--frames=N"), std::string::npos);
    Result version = RunMorivel("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.out.find("morivel"), std::string::npos);
}

TEST(CommandLine, BadOptionsAreOneLineErrors) {
    const char* bad[] = {"--frames=0", "--frames=x", "--tick=-1", "--video=tv", "--bogus",
                         "--msgbox=maybe", "--lose-surfaces=1,,2", "--tick-start=4294967296",
                         "--input=/nonexistent/script"};
    for (const char* option : bad) {
        Result r = RunMorivel(std::string("--video=headless ") + option + " /s");
        EXPECT_NE(r.status, 0) << option;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << option << ": " << r.err;
        EXPECT_EQ(r.err.rfind("morivel: ", 0), 0u) << r.err;
    }
}

// --input takes a file, or a pipe the user names; a folder, a device and a
// script over 64 MiB are refused with one line and a non-zero status.
TEST(CommandLine, InputScriptsThatAreRefused) {
    const std::string big = TempFile(".big");
    std::ofstream(big).close();
    std::filesystem::resize_file(big, (64u << 20) + 1);  // sparse: nothing is written
    const struct {
        std::string before, input;
        const char* says;
    } cases[] = {
        {"", "/tmp", "it is a folder"},
        {"", "/dev/zero", "it is neither a file nor a pipe"},
        {"", big, "it is over the 64 MiB limit"},
        {"yes '1 keydown 65' |", "/dev/stdin", "it is over the 64 MiB limit"},
    };
    for (const auto& c : cases) {
        Result r = RunMorivel("--video=headless --tick=20 --frames=50 --input=" + c.input + " /s", c.before);
        EXPECT_NE(r.status, 0) << c.input;
        EXPECT_EQ(r.err, "morivel: cannot read the input script " + c.input + ": " + c.says + "\n");
    }
    std::remove(big.c_str());
    Result piped = RunMorivel("--video=headless --tick=20 --frames=100000 --input=/dev/stdin /s",
                              "printf '3 keydown 0x41\\n' |");
    EXPECT_EQ(piped.status, 0) << piped.err;
}

TEST(CommandLine, BadScriptNamesTheLine) {
    Result r = RunMorivel("--video=headless --input=" + Script("1 keydown 65\n2 jump 3\n") + " /s");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find(":2: unknown event 'jump'"), std::string::npos) << r.err;
}

TEST(CommandLine, NoDisplayMeansHeadlessMustBeAsked) {
    Result r = RunMorivel("/s", "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("--video=headless"), std::string::npos) << r.err;
}

}  // namespace
