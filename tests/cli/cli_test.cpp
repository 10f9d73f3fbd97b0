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

// Runs the built program through the shell and checks its exit status and what it writes to its
// two output streams. RunMorivel sends both streams into temporary files, waits for the end and
// reads them back into a Result; events for a run are first written to a file by Script, whose
// path goes into --input. The file names come from the running test, so the helpers work only
// inside a test body. A second run in the same test overwrites the files of the first, whose
// Result keeps its own copies.
struct Result {
    // The program's exit code, or -1 when the shell itself did not exit normally or could not be
    // started.
    int status;
    std::string out, err;
};

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Files of this test, in its own folder.
std::string TempFile(const char* suffix) { return testing::TempDir() + "morivel" + suffix; }

// The shell splits args into words, so paths in it must hold no spaces. Whatever env holds stands
// before the program: variable settings, an env command, or the left side of a pipe. The
// redirections come last and so catch the program's streams, not those of a command that feeds it.
Result RunMorivel(const std::string& args, const std::string& env = "") {
    std::string out = TempFile(".out"), err = TempFile(".err");
    std::string cmd = env + " " MORIVEL_EXE " " + args + " >" + out + " 2>" + err;
    // The status of a pipeline is that of its last command, which here is the program.
    int raw = std::system(cmd.c_str());
    return Result{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(out), ReadFile(err)};
}

std::string Script(const std::string& text) {
    std::string path = TempFile(".script");
    // The unnamed stream is destroyed at the end of this statement, so the text is flushed and the
    // file closed before the program opens it.
    std::ofstream(path) << text;
    return path;
}

TEST(CommandLine, PreviewEndsAtOnce) {
    // Neither a frame limit nor a script is given, so the run has to end by itself.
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
    // Without events the same mode ends in an error, as WaitingWithNothingLeftToDeliverIsAnError
    // checks; the script supplies what brings the dialog to its end.
    Result r = RunMorivel("--video=headless --input=" + Script("0 dlgclose\n0 dlgcommand 1000\n") + " /c");
    EXPECT_EQ(r.status, 0) << r.err;
}

// The saver's own option may come among the platform options, in either form,
// and the run mode is read without it.
TEST(CommandLine, FpsPassesToTheSaver) {
    // One dash with /c here, two dashes with /s below. The second run also has to leave the error
    // stream empty, so an accepted option may not cause a warning.
    Result c = RunMorivel("--video=headless -fps --input=" + Script("0 dlgclose\n0 dlgcommand 1000\n") + " /c");
    EXPECT_EQ(c.status, 0) << c.err;
    Result s = RunMorivel("--video=headless --fps --tick=20 --frames=30 /s");
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(s.err, "");
}

TEST(CommandLine, WaitingWithNothingLeftToDeliverIsAnError) {
    // A headless dialog without a script could wait for ever; the program has to stop with a
    // message instead.
    Result r = RunMorivel("--video=headless /c");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("no more events"), std::string::npos) << r.err;
}

TEST(CommandLine, AFailedDisplayIsReportedAndTheProgramEnds) {
    Result r = RunMorivel("--video=headless --tick=20 --frames=30 --fail-display=CreateSurface /s");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, std::string(reinterpret_cast<const char*>(
                         u8"elDraw::Screen: スプライト(Front)が生成できません\n"
                         u8"morivel: message box \"エラー発生\": elDraw::Screen : スプライト(Front)が生成できません\n")));
}

// The saver's usage, its own lines first; the options for tests are in the
// README, not in the help.
TEST(CommandLine, HelpAndVersion) {
    const std::string usage =
        "usage: morivel [options] [/s | /c[:N] | /p N]\n"
        "  /s (or nothing) runs the screen saver, /c shows the About box, /p ends at once\n"
        "  --fps or -fps (the saver's own) shows the frame rate over the saver\n"
        "options:\n"
        "  --video=sdl|headless     the display (default: sdl when a display is reachable)\n"
        "  --frames=N               close after N presented frames\n"
        "  --tick=MS                virtual clock: MS milliseconds per presented frame\n"
        "  --windows-dir=DIR        the folder holding MORIVEL.dat\n"
        "  --record=DIR             write every presented frame as DIR/000001.png, ...\n"
        "  --audio=none             run without a sound device\n"
        "  --audio=capture:FILE     mix the sound into a 16-bit stereo WAVE file, timed by the "
        "clock\n"
        "  --soundfont=FILE         the General MIDI soundfont for MIDI music\n"
        "  --window-id ID           draw into this existing X window (XSCREENSAVER_WINDOW)\n"
        "  --root                   draw into the root window (or XSCREENSAVER_WINDOW)\n"
        "  --help, -h, --version\n";
    for (const char* option : {"--help", "-h"}) {
        Result help = RunMorivel(option, "env -u DISPLAY -u WAYLAND_DISPLAY");
        EXPECT_EQ(help.status, 0) << option;
        EXPECT_EQ(help.out, usage) << option;
    }
    Result version = RunMorivel("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "morivel 1.00\n");
    Result bad = RunMorivel("--bogus /s");
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.err, "morivel: --bogus: unknown option (see --help)\n");
}

// Preview creates nothing, so it needs no display at all.
TEST(CommandLine, PreviewEndsAtOnceWithoutADisplay) {
    // Display :199 stands for one that is set but cannot be reached; the second setting has none
    // at all.
    for (const char* env : {"env -u WAYLAND_DISPLAY DISPLAY=:199", "env -u DISPLAY -u WAYLAND_DISPLAY"}) {
        for (const char* text : {"/p 1234", "-P", "/P:5"}) {
            Result r = RunMorivel(text, env);
            EXPECT_EQ(r.status, 0) << env << " " << text << ": " << r.err;
            EXPECT_EQ(r.err, "") << env << " " << text;
        }
    }
}

TEST(CommandLine, ADisplayThatCannotOpenIsNamedFirst) {
    // With WAYLAND_DISPLAY removed, the unreachable X display is the one left to try.
    Result r = RunMorivel("/s", "env -u WAYLAND_DISPLAY DISPLAY=:199");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.rfind("morivel: ", 0), 0u) << r.err;
    // Only the first line is searched; without a newline, substr takes the whole text.
    EXPECT_NE(r.err.substr(0, r.err.find('\n')).find("DISPLAY=:199"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

TEST(CommandLine, CountsAreDecimal) {
    std::filesystem::path dir = TempFile(".frames");
    // Frames left by an earlier run that was cut short would be counted too.
    std::filesystem::remove_all(dir);
    Result r = RunMorivel("--video=headless --tick=20 --frames=010 --record=" + dir.string() + " /s");
    EXPECT_EQ(r.status, 0) << r.err;
    auto frames = std::distance(std::filesystem::directory_iterator(dir), {});
    // Read as octal, 010 would give 8 frames.
    EXPECT_EQ(frames, 10) << "--frames=010 is ten frames";
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, BadOptionsAreOneLineErrors) {
    // The values sit at the edges of what is accepted: 4294967296 is 2 to the 32nd, one more than
    // 32 bits hold, and "1,,2" has an empty item between two good ones.
    const char* bad[] = {"--frames=0", "--frames=x", "--tick=-1", "--video=tv", "--bogus",
                         "--msgbox=maybe", "--lose-surfaces=1,,2", "--tick-start=4294967296",
                         "--input=/nonexistent/script"};
    for (const char* option : bad) {
        // The bad option follows a good --video, so --video=tv has to be refused even though a
        // valid value came before it.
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
        {"", testing::TempDir(), "it is a folder"},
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
    // The first line is valid, so the 2 in the message shows that lines count from 1 and that the
    // bad one is named.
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
