// The headless backend: a virtual or real clock, scripted input, frame
// recording and message boxes answered by a policy.
#include <sys/stat.h>
#include <cerrno>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <time.h>

#include "platform/core/system/backend.h"
#include "platform/core/window/input.h"
#include "platform/dialog.h"
#include "platform/headless/headless.h"
#include "platform/headless/input_script.h"
#include "platform/headless/png_writer.h"
#include "platform/headless/wave_capture.h"
#include "platform/core/sound/service.h"
#include "platform/system.h"

namespace pf {
namespace {

// Reads of a virtual clock without a frame between them after which it moves
// on by a millisecond, so that a busy wait on it ends.
constexpr unsigned ReadsPerIdleMs = 10000;
// How often a held message box's loop runs.
constexpr DWORD HoldSliceMs = 10;

long frameCount = 0;
int beepCount = 0;
int messageBoxCount = 0;

bool MakeDirs(const std::string& path) {
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') continue;
        std::string part = path.substr(0, i);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

HWND OpenDialogWindow() {
    for (HWND h : TopLevelWindows())
        if (std::string(GetClassNameOf(h)) == "#32770" && IsWindowVisible(h)) return h;
    return nullptr;
}

class Headless final : public Backend {
public:
    Headless(const Options& o, std::vector<ScriptEvent> script)
        : options_(o), script_(std::move(script)), startMs_(MonotonicMs()) {}

    DWORD Ticks() override {
        if (options_.virtualClock) {
            if (++reads_ >= ReadsPerIdleMs) {
                reads_ = 0;
                ++virtualMs_;
            }
            return options_.tickStart + DWORD(virtualMs_);
        }
        return options_.tickStart + DWORD(ElapsedMs());
    }

    void Sleep(DWORD ms) override {
        if (options_.virtualClock) virtualMs_ += ms;
        else {
            timespec t{time_t(ms / 1000), long(ms % 1000) * 1000000L};
            while (nanosleep(&t, &t) != 0 && errno == EINTR) {
            }
        }
    }

    std::int64_t Now() override {
        std::int64_t elapsed = options_.virtualClock ? std::int64_t(virtualMs_ / 1000)
                                                     : std::int64_t(ElapsedMs() / 1000);
        return options_.epochSet ? options_.epoch + elapsed : std::int64_t(std::time(nullptr));
    }

    bool Pump(bool wait) override {
        DeliverDue();
        if (!wait || QueuedMessageCount() > 0) return true;
        if (next_ >= script_.size()) {
            std::fputs("morivel: the headless run waits for input, but the input script has no "
                       "more events; ending\n",
                       stderr);
            std::fflush(stderr);
            std::_Exit(3);
        }
        if (script_[next_].NeedsDialog() && !OpenDialogWindow()) {
            std::fputs("morivel: the input script's next event is for a dialog, but none is "
                       "open; ending\n",
                       stderr);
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

    void Present(const FrameView& frame) override {
        ++frameCount;
        reads_ = 0;
        if (options_.virtualClock) virtualMs_ += options_.tickStep;
        if (!options_.recordDir.empty()) Record(frame);
        if (options_.frames > 0 && frameCount == options_.frames)
            if (HWND main = MainWindowOfApp()) PostMessage(main, WM_CLOSE, 0, 0);
    }

    int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) override {
        ++messageBoxCount;
        std::fprintf(stderr, "morivel: message box \"%s\": %s\n", caption.c_str(), text.c_str());
        std::fflush(stderr);
        UINT kind = type & MB_TYPEMASK;
        bool question = kind == MB_YESNO || kind == MB_YESNOCANCEL;
        // The box's loop runs until the answer comes after the hold time; a box
        // ended without one (the quit message, its owner gone) says no.
        MsgBoxPolicy policy = HoldBox(ModalOwner(owner)) ? options_.msgbox : MsgBoxPolicy::No;
        switch (policy) {
        case MsgBoxPolicy::Yes: return question ? IDYES : IDOK;
        case MsgBoxPolicy::No: return question ? IDNO : kind == MB_OKCANCEL ? IDCANCEL : IDOK;
        case MsgBoxPolicy::Ok:
        case MsgBoxPolicy::Default: return question ? IDNO : IDOK;
        }
        return IDOK;
    }

    void Beep(UINT type) override {
        ++beepCount;
        sound::PlayBeep(type);
    }

    std::unique_ptr<sound::Output> OpenAudio(std::string& error) override {
        return OpenClockedAudio(options_, [this] {
            return options_.virtualClock ? virtualMs_ : ElapsedMs();
        }, error);
    }

    bool ReadJoystick(UINT id, JoystickReading& out) override {
        if (id >= 2 || !joyAttached_[id]) return false;
        out = joy_[id];
        return true;
    }

private:
    // Keeps a box up for the hold time of the clock, in short slices, each
    // followed by a pass of the box's loop. False when the box ended early.
    bool HoldBox(HWND owner) {
        DWORD opened = Ticks();
        while (ModalLoopPass(owner)) {
            DWORD held = DWORD(Ticks() - opened);
            if (held >= options_.msgboxHold) return true;
            Sleep(std::min<DWORD>(HoldSliceMs, options_.msgboxHold - held));
        }
        return false;
    }

    // <chrono> is not used: its literals do not survive the Shift-JIS execution charset.
    static std::uint64_t MonotonicMs() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return std::uint64_t(t.tv_sec) * 1000u + std::uint64_t(t.tv_nsec) / 1000000u;
    }
    std::uint64_t ElapsedMs() const { return MonotonicMs() - startMs_; }

    // Events whose frame has been reached, in order. A dialog event waits until
    // a dialog is open and everything queued before it has been handled.
    void DeliverDue() {
        while (next_ < script_.size() && script_[next_].frame <= frameCount) {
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

    void Record(const FrameView& frame) {
        char name[32];
        std::snprintf(name, sizeof name, "/%06ld.png", frameCount);
        std::string error;
        if (!WriteFramePng(options_.recordDir + name, frame, &error)) {
            std::fprintf(stderr, "morivel: cannot record frame %ld: %s\n", frameCount, error.c_str());
            std::_Exit(4);
        }
    }

    Options options_;
    std::vector<ScriptEvent> script_;
    std::size_t next_ = 0;
    std::uint64_t startMs_;
    std::uint64_t virtualMs_ = 0;
    unsigned reads_ = 0;
    bool modeSet_ = false;
    SIZE mode_{0, 0};
    int modeBpp_ = 32;
    bool joyAttached_[2] = {false, false};  // scripted joysticks
    JoystickReading joy_[2];
};

}  // namespace

long HeadlessFrameCount() { return frameCount; }
int HeadlessBeepCount() { return beepCount; }
int HeadlessMessageBoxCount() { return messageBoxCount; }

std::unique_ptr<Backend> MakeHeadlessBackend(const Options& options, std::string& error) {
    std::vector<ScriptEvent> script;
    if (!options.inputFile.empty() && !LoadInputScript(options.inputFile, script, error))
        return nullptr;
    if (!options.recordDir.empty() && !MakeDirs(options.recordDir)) {
        error = "cannot create the folder " + options.recordDir;
        return nullptr;
    }
    frameCount = 0;
    return std::make_unique<Headless>(options, std::move(script));
}

}  // namespace pf
