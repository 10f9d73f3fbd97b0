// The fixture of the desktop tests: a private X server, a scratch folder for
// the save file, and the program run on them.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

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
        if (!windowsDir_.empty()) rmdir(windowsDir_.c_str());
    }

    // Starts the X server; false (with the reason) when the test cannot run here.
    bool StartX(bool windowManager, std::string& why, bool& skip) {
        skip = !HaveProgram("Xvfb") || !HaveProgram("xdotool") ||
               (windowManager && !HaveProgram("evilwm"));
        if (skip) {
            why = "needs Xvfb, xdotool and (for the window-manager cases) evilwm";
            return false;
        }
        char dir[] = "/tmp/morivel-desktop-XXXXXX";
        if (mkdtemp(dir)) windowsDir_ = dir;
        return x.Start(windowManager, why);
    }

    bool RunMorivel(Child& child, std::vector<std::string> args,
                    std::vector<std::string> env = {}) {
        std::vector<std::string> argv{MORIVEL_EXE, "--audio=none", "--windows-dir=" + windowsDir_};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> all = x.Environment();
        all.insert(all.end(), env.begin(), env.end());
        return child.Start(argv, all);
    }

    XSession x;

private:
    std::string windowsDir_;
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
