// The fixture of the desktop tests: a private X server, a scratch folder for
// the save file, and the program run on them.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "x_session.h"

namespace desktop {

// Texts compared with what X reports are UTF-8 (plain literals are Shift-JIS here).
inline std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The frame (640 x 480 at scale 1) on the 1024 x 768 test screen.
constexpr int FrameX = 192, FrameY = 144, FrameW = 640, FrameH = 480;
constexpr std::uint32_t White = 0xFFFFFF;

class DesktopTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (HasFailure()) std::fprintf(stderr, "morivel's standard error:\n%s", Errors().c_str());
        if (!windowsDir_.empty()) {
            unlink(ErrorFile().c_str());
            rmdir(windowsDir_.c_str());
        }
    }

    // Starts the X server (again, after XSession::KillServer); false (with the
    // reason) when the test cannot run here.
    bool StartX(bool windowManager, std::string& why, bool& skip) {
        skip = !HaveProgram("Xvfb") || !HaveProgram("xdotool") ||
               (windowManager && !HaveProgram("evilwm"));
        if (skip) {
            why = "needs Xvfb, xdotool and (for the window-manager cases) evilwm";
            return false;
        }
        std::string dir = testing::TempDir() + "windows-XXXXXX";
        if (windowsDir_.empty() && mkdtemp(dir.data())) windowsDir_ = dir;
        return x.Start(windowManager, why, serverOptions);
    }

    // Without sound unless asked: then the sound device that SDL and env choose.
    bool RunMorivel(Child& child, std::vector<std::string> args,
                    std::vector<std::string> env = {}, bool sound = false) {
        std::vector<std::string> argv{MORIVEL_EXE, "--windows-dir=" + windowsDir_};
        if (!sound) argv.push_back("--audio=none");
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> all = x.Environment();
        all.insert(all.end(), env.begin(), env.end());
        return child.Start(argv, all, ErrorFile());
    }

    // Waits until the show draws: white letters or sparkles inside the frame.
    bool ShowRunning() {
        return Eventually(
            [&] { return x.Capture(FrameX, FrameY, FrameW, FrameH).Count(White, 0, 0, FrameW, FrameH) > 0; },
            10000);
    }

    // What the program last started with RunMorivel wrote to its standard error.
    std::string Errors() {
        std::ifstream f(ErrorFile());
        std::stringstream text;
        text << f.rdbuf();
        return text.str();
    }

    // Runs body in a child process on the test's X server; its result is the
    // exit status.
    bool ForkChild(Child& child, const std::function<int()>& body) {
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid < 0) return false;
        if (pid == 0) {
            setenv("DISPLAY", x.Name().c_str(), 1);
            setenv("SDL_RENDER_DRIVER", "software", 1);
            unsetenv("XSCREENSAVER_WINDOW");
            UseDefaultXErrorHandler();
            _exit(body());
        }
        child.Adopt(pid);
        return true;
    }

    XSession x;
    std::vector<std::string> serverOptions;  // for Xvfb, set before START_X

private:
    std::string ErrorFile() const { return windowsDir_ + "/stderr.txt"; }

    std::string windowsDir_;
};

// Stops the program as a screen-saver host does, with a signal: it must end
// by that same signal.
inline ::testing::AssertionResult EndsBySignal(Child& child, int signal, int timeoutMs = 10000) {
    child.Signal(signal);
    int status = child.Wait(timeoutMs);
    if (child.Running()) return ::testing::AssertionFailure() << "still running after signal " << signal;
    if (child.EndSignal() != signal)
        return ::testing::AssertionFailure() << "after signal " << signal << ": exit status " << status
                                             << ", ended by signal " << child.EndSignal();
    return ::testing::AssertionSuccess();
}

// A PulseAudio server of the test's own, with a null sink, in a scratch
// folder; stopped and started again on the same socket, it stands for a
// sound server that restarts.
class SoundServer {
public:
    ~SoundServer() {
        Stop();
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    bool Start(std::string& why) {
        std::string dir = testing::TempDir() + "pulse-XXXXXX";
        if (dir_.empty() && mkdtemp(dir.data())) dir_ = dir;
        std::string socket = dir_ + "/native";
        server_ = std::make_unique<Child>();
        bool started =
            server_->Start({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                            "--use-pid-file=no", "-L", "module-null-sink", "-L",
                            "module-native-protocol-unix socket=" + socket + " auth-anonymous=1"},
                           {"HOME=" + dir_, "XDG_RUNTIME_DIR=" + dir_}, dir_ + "/log.txt");
        if (dir_.empty() || !started ||
            !Eventually([&] { return access(socket.c_str(), F_OK) == 0; }, 10000)) {
            why = "the sound server did not start";
            return false;
        }
        address_ = "unix:" + socket;
        return true;
    }
    // Ends the server and waits until it has gone, with its socket.
    void Stop() {
        if (!server_) return;
        server_->Signal(SIGTERM);
        server_->Wait(5000);
        server_.reset();
        unlink((dir_ + "/native").c_str());
    }
    const std::string& Address() const { return address_; }

private:
    std::unique_ptr<Child> server_;
    std::string dir_, address_;
};

}  // namespace desktop

// Starts the X server or ends the test: skipped where the tools are missing.
#define START_X(windowManager)                          \
    do {                                                \
        std::string why_;                               \
        bool skip_ = false;                             \
        if (!StartX(windowManager, why_, skip_)) {      \
            if (skip_) GTEST_SKIP() << why_;            \
            FAIL() << why_;                             \
        }                                               \
    } while (0)
