// The headless backend: the real clock, scripted input, a screen of any mode
// that shows nothing, and message boxes written to standard error (the core
// answers them by its policy).
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/core/system/backend.h"
#include "platform/core/system/run_rules.h"
#include "platform/core/window/input.h"
#include "platform/dialog.h"
#include "platform/headless/input_script.h"
#include "platform/run.h"
#include "platform/system.h"

namespace pf {
namespace {

HWND OpenDialogWindow() {
    for (HWND h : TopLevelWindows())
        if (std::string(GetClassNameOf(h)) == "#32770" && IsWindowVisible(h)) return h;
    return nullptr;
}

class Headless final : public Backend {
public:
    explicit Headless(std::vector<ScriptEvent> script)
        : script_(std::move(script)), startMs_(MonotonicMs()) {}

    std::uint64_t Milliseconds() override { return MonotonicMs() - startMs_; }

    void Sleep(DWORD ms) override {
        timespec t{time_t(ms / 1000), long(ms % 1000) * 1000000L};
        while (nanosleep(&t, &t) != 0 && errno == EINTR) {}
    }

    bool Pump(bool wait) override {
        DeliverDue();
        if (!wait || QueuedMessageCount() > 0) return true;
        if (next_ >= script_.size()) {
            std::fprintf(stderr, "%s: the headless run waits for input, but the input script has no "
                       "more events; ending\n",
                       pf::ProgramName());
            std::fflush(stderr);
            std::_Exit(3);
        }
        if (script_[next_].NeedsDialog() && !OpenDialogWindow()) {
            std::fprintf(stderr, "%s: the input script's next event is for a dialog, but none is "
                       "open; ending\n",
                       pf::ProgramName());
            std::fflush(stderr);
            std::_Exit(3);
        }
        Deliver(script_[next_++]);
        DeliverDue();
        return true;
    }

    SIZE DesktopSize() override { return modeSet_ ? mode_ : SIZE{1024, 768}; }
    int DesktopBpp() override { return modeSet_ ? modeBpp_ : 32; }

    bool SetDisplayMode(int width, int height, int bpp) override {
        modeSet_ = true;
        mode_ = SIZE{width, height};
        modeBpp_ = bpp;
        return true;
    }
    void RestoreDisplayMode() override { modeSet_ = false; }

    void BoxAnswered(const std::string& text, const std::string& caption) override {
        std::fprintf(stderr, "%s: message box \"%s\": %s\n", pf::ProgramName(), caption.c_str(),
                     text.c_str());
        std::fflush(stderr);
    }

    bool ReadJoystick(UINT id, JoystickReading& out) override {
        if (id >= 2 || !joyAttached_[id]) return false;
        out = joy_[id];
        return true;
    }

private:
    // <chrono> is not used: its literals do not survive the Shift-JIS execution charset.
    static std::uint64_t MonotonicMs() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return std::uint64_t(t.tv_sec) * 1000u + std::uint64_t(t.tv_nsec) / 1000000u;
    }

    // Events whose frame has been reached, in order. A dialog event waits until
    // a dialog is open and everything queued before it has been handled.
    void DeliverDue() {
        while (next_ < script_.size() && script_[next_].frame <= RunFrameCount()) {
            bool forDialog = script_[next_].NeedsDialog();
            if (forDialog && (!OpenDialogWindow() || QueuedMessageCount() > 0)) return;
            Deliver(script_[next_++]);
            if (forDialog) return;
        }
    }

    void Deliver(const ScriptEvent& e) {
        int x = int(e.a), y = int(e.b);
        switch (e.kind) {
        case ScriptEvent::KeyDown: PostKey(WM_KEYDOWN, x); break;
        case ScriptEvent::KeyUp: PostKey(WM_KEYUP, x); break;
        case ScriptEvent::SysKeyDown: PostKey(WM_SYSKEYDOWN, x); break;
        case ScriptEvent::MouseMove: PostMouse(WM_MOUSEMOVE, x, y); break;
        case ScriptEvent::LButtonDown: PostMouse(WM_LBUTTONDOWN, x, y); break;
        case ScriptEvent::LButtonUp: PostMouse(WM_LBUTTONUP, x, y); break;
        case ScriptEvent::RButtonDown: PostMouse(WM_RBUTTONDOWN, x, y); break;
        case ScriptEvent::RButtonUp: PostMouse(WM_RBUTTONUP, x, y); break;
        case ScriptEvent::MButtonDown: PostMouse(WM_MBUTTONDOWN, x, y); break;
        case ScriptEvent::Close:
            if (HWND main = MainWindowOfApp()) PostCloseRequest(main);
            break;
        case ScriptEvent::Activate: PostActivate(e.a != 0); break;
        case ScriptEvent::DialogCommand: ClickControl(OpenDialogWindow(), x); break;
        case ScriptEvent::DialogClose: PressCloseBox(OpenDialogWindow()); break;
        case ScriptEvent::Joy:
            joyAttached_[e.a] = true;
            joy_[e.a] = JoystickReading{DWORD(e.b), DWORD(e.c), DWORD(e.d)};
            break;
        case ScriptEvent::JoyOff: joyAttached_[e.a] = false; break;
        }
    }

    std::vector<ScriptEvent> script_;
    std::size_t next_ = 0;
    std::uint64_t startMs_;
    bool modeSet_ = false;
    SIZE mode_{0, 0};
    int modeBpp_ = 32;
    bool joyAttached_[2] = {false, false};  // scripted joysticks
    JoystickReading joy_[2];
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(const Options& options, std::string& error) {
    std::vector<ScriptEvent> script;
    if (!options.inputFile.empty() && !LoadInputScript(options.inputFile, script, error))
        return nullptr;
    return std::make_unique<Headless>(std::move(script));
}

}  // namespace pf
