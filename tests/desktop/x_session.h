// A private X server for desktop tests: Xvfb (optionally with a window
// manager), programs run on it, windows found by title, screen pixels, input
// through xdotool.
#pragma once
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/eventually.h"

struct _XDisplay;  // Xlib's Display; Xlib's macros stay out of the tests

namespace desktop {

using XWindow = unsigned long;

bool HaveProgram(const char* name);

// Xlib's own error handler again (in a forked child, which would otherwise
// keep the session's handler that ignores every error).
void UseDefaultXErrorHandler();

// A child process; killed (SIGKILL) if still running when destroyed.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    Child(Child&& other) noexcept;
    ~Child();

    // With errorFile, the child's standard error goes to that file.
    bool Start(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
               const std::string& errorFile = "");
    // Adopts a process made with fork().
    void Adopt(pid_t pid) { pid_ = pid; }
    pid_t Pid() const { return pid_; }
    bool Running();
    // Waits up to the timeout; the exit status, or -1 (timeout or ended by a signal).
    int Wait(int timeoutMs);
    // The signal that ended the process; 0 while it runs or when it exited.
    int EndSignal() const { return signal_; }
    void Signal(int signal);

private:
    pid_t pid_ = -1;
    int status_ = -1;
    int signal_ = 0;
};

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;  // in root coordinates
};

struct Shot {
    int width = 0, height = 0;
    std::vector<std::uint32_t> rgb;  // 0xRRGGBB
    std::uint32_t At(int x, int y) const { return rgb[std::size_t(y) * width + x]; }
    // Pixels of one colour inside a rectangle of the shot.
    int Count(std::uint32_t colour, int x, int y, int w, int h) const;
    // Pixels that are not black inside a rectangle.
    int NonBlack(int x, int y, int w, int h) const;
    // Pixels whose three channels are all below 0x60 (text, also antialiased).
    int Dark(int x, int y, int w, int h) const;
};

class XSession {
public:
    XSession() = default;
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;
    ~XSession();

    // Starts Xvfb on a free display (1024 x 768 x 24), with these further
    // options, and evilwm when asked.
    bool Start(bool windowManager, std::string& error, const std::vector<std::string>& options = {});
    // Kills the X server at once (SIGKILL), as a crash would; the session's own
    // connection is closed first.
    void KillServer();
    const std::string& Name() const { return name_; }
    _XDisplay* Connection() const { return display_; }
    // DISPLAY and the pixel-exact renderer, for programs run on this server.
    std::vector<std::string> Environment() const;

    // Runs xdotool with these arguments and waits for it.
    bool Xdotool(const std::vector<std::string>& args);
    // The first viewable window with this title (UTF-8), or 0.
    XWindow Find(const std::string& title);
    // Polls for the window up to the timeout.
    XWindow WaitFor(const std::string& title, int timeoutMs);
    bool GeometryOf(XWindow w, Geometry& out);
    Shot Capture(int x, int y, int width, int height);
    Shot CaptureScreen() { return Capture(0, 0, 1024, 768); }
    // Asks the window to close as a window manager's close box does.
    void SendDeleteWindow(XWindow w);
    // The number of 32-bit items of a window property (0 when it is not set).
    unsigned long PropertyLength(XWindow w, const char* name);
    // A small window of the test's own, mapped at the top left, and the input
    // focus given to a window.
    XWindow MakeWindow(int width, int height, std::uint32_t colour);
    // Destroys a window of the test's own, uncovering what was below it.
    void RemoveWindow(XWindow w);
    void Focus(XWindow w);

private:
    XWindow FindBelow(XWindow parent, const std::string& title);
    std::string TitleOf(XWindow w);

    Child server_, manager_;
    std::string name_;
    _XDisplay* display_ = nullptr;
};

using ::Eventually;
long long NowMs();

}  // namespace desktop
