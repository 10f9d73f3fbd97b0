// The headless backend: the real clock, scripted input, a screen of any mode
// that shows nothing, and message boxes written to standard error (the core
// answers them by its policy).
#include <time.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "platform/core/system/backend.h"
#include "platform/core/system/ending.h"
#include "platform/core/system/input_script.h"
#include "platform/core/system/run_rules.h"
#include "platform/core/system/stop_signals.h"
#include "platform/core/window/input.h"
#include "platform/dialog.h"
#include "platform/run.h"
#include "platform/system.h"

namespace pf {
namespace {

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
        if (HWND main = MainWindowOfApp(); main && TakeStopRequest()) PostCloseRequest(main);
        script_.DeliverDue();
        if (!wait || QueuedMessageCount() > 0) return true;
        std::string reason;
        if (!script_.DeliverNext(reason)) EndProcess(RunCutShortStatus, reason + "; ending");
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
        return script_.ReadJoystick(id, out);
    }

private:
    // <chrono> is not used: its literals do not survive the Shift-JIS execution charset.
    static std::uint64_t MonotonicMs() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return std::uint64_t(t.tv_sec) * 1000u + std::uint64_t(t.tv_nsec) / 1000000u;
    }

    ScriptedInput script_;
    std::uint64_t startMs_;
    bool modeSet_ = false;
    SIZE mode_{0, 0};
    int modeBpp_ = 32;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(const Options& options, std::string& error) {
    std::vector<ScriptEvent> script;
    if (!options.inputFile.empty() && !LoadInputScript(options.inputFile, script, error))
        return nullptr;
    return std::make_unique<Headless>(std::move(script));
}

}  // namespace pf
