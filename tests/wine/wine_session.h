// One Wine case: its own copy of the run's prefix (made by make_prefix.sh), its
// own X server, and MORIVEL.scr installed in C:\morivel, run in Japanese with
// ALSA's null device.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/desktop/desktop_fixture.h"

namespace wine {

using desktop::Child;
using desktop::Eventually;
using desktop::Geometry;
using desktop::Shot;
using desktop::Utf8;
using desktop::XWindow;

class WineSession {
public:
    WineSession() = default;
    WineSession(const WineSession&) = delete;
    WineSession& operator=(const WineSession&) = delete;
    // Ends the case's Wine processes and removes its prefix.
    ~WineSession();

    // Copies the prefix, installs MORIVEL.scr and starts the X server; false
    // with the reason.
    bool Start(std::string& why);
    // Puts a file into the program's folder (C:\morivel).
    bool Install(const std::string& file);
    // The prefix's Windows directory (C:\windows), where the save file lives.
    std::string WindowsDir() const;
    // Runs C:\morivel\MORIVEL.scr with the argument text; its output goes to
    // the case's log. extraEnv adds or replaces variables.
    bool Run(Child& child, const std::string& arguments, const std::vector<std::string>& extraEnv = {});
    // What Wine and the program wrote; a crash leaves Wine's report there.
    std::string Log() const;
    bool CrashReported() const;

    // The area of the window with this title, as it is on the screen.
    Shot CaptureWindow(XWindow w);
    // Keeps a screenshot as build/wine-shots/<case>-<label>.png for a look.
    void Keep(const Shot& shot, const std::string& label);

    desktop::XSession x;

private:
    std::vector<std::string> Environment() const;

    std::string root_;  // the case's folder: prefix and log
};

// The common fixture: a started session, or the reason the case cannot run.
class WineTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        ASSERT_TRUE(session.Start(why)) << why;
    }
    // After the program has ended with status 0: no crash report, and no window
    // of the program left on the desktop.
    void ExpectCleanEnd(const std::vector<std::string>& titles);

    WineSession session;
};

}  // namespace wine
