// The options' rules of a run, over any backend.
#include "platform/core/system/run_rules.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/core/outputs/png_writer.h"
#include "platform/core/outputs/wave_capture.h"
#include "platform/core/sound/service.h"
#include "platform/core/system/stop_signals.h"
#include "platform/core/window/input.h"
#include "platform/run.h"
#include "platform/system.h"
#include "platform/testing.h"

namespace pf {
namespace {

// Reads of a virtual clock without a frame between them after which it moves
// on by a millisecond, so that a busy wait on it ends.
constexpr unsigned ReadsPerIdleMs = 10000;
// How often a held message box's loop runs.
constexpr DWORD HoldSliceMs = 10;

struct RunState {
    Options options;
    std::uint64_t virtualMs = 0;
    unsigned idleReads = 0;
    std::int64_t startTime = 0;  // seconds since 1970 at the start
    long frames = 0;
    int beeps = 0;
    int boxes = 0;
};

RunState& Run() {
    static RunState& run = *new RunState;
    return run;
}

bool MakeDirs(const std::string& path) {
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') continue;
        std::string part = path.substr(0, i);
        if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Keeps a box up for the hold time of the clock, in short slices, each
// followed by a pass of the box's loop. False when the box ended early.
bool HoldBox(HWND owner) {
    const DWORD hold = Run().options.msgboxHold;
    const DWORD opened = RunTicks();
    while (ModalLoopPass(owner) && !StopRequested()) {
        const DWORD held = DWORD(RunTicks() - opened);
        if (held >= hold) return true;
        RunSleep(std::min<DWORD>(HoldSliceMs, hold - held));
    }
    return false;
}

int PolicyAnswer(MsgBoxPolicy policy, UINT type) {
    const UINT kind = type & MB_TYPEMASK;
    const bool question = kind == MB_YESNO || kind == MB_YESNOCANCEL;
    switch (policy) {
    case MsgBoxPolicy::Yes: return question ? IDYES : IDOK;
    case MsgBoxPolicy::No: return question ? IDNO : kind == MB_OKCANCEL ? IDCANCEL : IDOK;
    case MsgBoxPolicy::Ok:
    case MsgBoxPolicy::Default: return question ? IDNO : IDOK;
    }
    return IDOK;
}

}  // namespace

bool StartRun(const Options& options, std::string& error) {
    RunState& run = Run();
    run = RunState{};
    run.options = options;
    run.startTime = options.epochSet ? options.epoch : std::int64_t(std::time(nullptr));
    if (!options.recordDir.empty() && !MakeDirs(options.recordDir)) {
        error = "cannot create the folder " + options.recordDir;
        return false;
    }
    return true;
}

DWORD RunTicks() {
    RunState& run = Run();
    if (!run.options.virtualClock)
        return run.options.tickStart + DWORD(CurrentBackend().Milliseconds());
    if (++run.idleReads >= ReadsPerIdleMs) {
        run.idleReads = 0;
        ++run.virtualMs;
    }
    return run.options.tickStart + DWORD(run.virtualMs);
}

void RunSleep(DWORD ms) {
    RunState& run = Run();
    if (run.options.virtualClock) run.virtualMs += ms;
    else CurrentBackend().Sleep(ms);
}

std::uint64_t RunMilliseconds() {
    RunState& run = Run();
    return run.options.virtualClock ? run.virtualMs : CurrentBackend().Milliseconds();
}

std::int64_t RunNow() { return Run().startTime + std::int64_t(RunMilliseconds() / 1000); }

void PresentFrame(const FrameView& frame) {
    RunState& run = Run();
    const long number = ++run.frames;
    run.idleReads = 0;
    if (run.options.virtualClock) run.virtualMs += run.options.tickStep;
    CurrentBackend().Present(frame);
    if (!run.options.recordDir.empty()) RecordFrame(run.options.recordDir, number, frame);
    if (run.options.frames > 0 && number == run.options.frames)
        if (HWND main = MainWindowOfApp()) PostMessage(main, WM_CLOSE, 0, 0);
}

long RunFrameCount() { return Run().frames; }
int RunBeepCount() { return Run().beeps; }
int RunMessageBoxCount() { return Run().boxes; }

int AnswerMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) {
    RunState& run = Run();
    ++run.boxes;
    if (run.options.msgbox == MsgBoxPolicy::Default)
        if (int answer = CurrentBackend().MessageBox(owner, text, caption, type)) return answer;
    CurrentBackend().BoxAnswered(text, caption);
    // The box's loop runs until the answer comes after the hold time; a box
    // ended without one (the quit message, its owner gone) says no.
    return PolicyAnswer(HoldBox(ModalOwner(owner)) ? run.options.msgbox : MsgBoxPolicy::No, type);
}

void CountBeep() { ++Run().beeps; }

std::unique_ptr<sound::Output> OpenRunAudio(std::string& error) {
    const Options& options = Run().options;
    if (options.audioCapture.empty()) {
        std::unique_ptr<sound::Output> device = CurrentBackend().OpenAudioDevice(error);
        if (device || !error.empty()) return device;
    }
    return OpenClockedAudio(options, [] { return RunMilliseconds(); }, error);
}

}  // namespace pf
