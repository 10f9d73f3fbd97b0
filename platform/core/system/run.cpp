// Start and shutdown of the platform, and the call of the program's entry.
#include "platform/run.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/core/sound/service.h"
#include "platform/core/system/backend.h"
#include "platform/core/system/ending.h"
#include "platform/core/system/module.h"
#include "platform/core/system/options.h"
#include "platform/core/system/program_file.h"
#include "platform/core/system/run_rules.h"
#include "platform/core/system/stop_signals.h"
#include "platform/core/window/key_state.h"
#include "platform/core/window/window_table.h"
#include "platform/resources.h"
#include "platform/testing.h"
#include "platform/window.h"

EL_MODULE_LINKED(sdl);

namespace pf {
namespace {

Options options;
std::unique_ptr<Backend> backend;
std::string programName;  // empty: not given yet

// Ends the process by the signal that asked it to stop, now that its teardown
// has run: the default action, with the signal let through.
void EndBySignal(int signal) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signal);
}

// With processEnds, the process exits next and a sound device is left to it.
void Stop(bool processEnds) {
    sound::CloseOutput(processEnds);
    ResetWindowTable();
    ResetMessageQueue();
    ResetInputState();
    backend.reset();
    RestoreStopSignals();
}

}  // namespace

const Options& CurrentOptions() { return options; }

const char* ProgramName() {
    if (programName.empty()) programName = NameOfProgram({}, ProgramFile().c_str());
    return programName.c_str();
}

bool Start(const Options& opts) {
    Shutdown();
    options = opts;
    if (options.video == "headless-default") {
        std::fprintf(stderr,
                     "%s: no display found (DISPLAY and WAYLAND_DISPLAY are unset); "
                     "run with --video=headless to run without one\n",
                     ProgramName());
        return false;
    }
    std::string error;
    backend = options.video == "sdl"   ? MakeSdlBackend(options, error)
              : options.video == "web" ? MakeWebBackend(options, error)
                                       : MakeHeadlessBackend(options, error);
    if (backend && !StartRun(options, error)) backend.reset();
    if (!backend) {
        std::fprintf(stderr, "%s: %s\n", ProgramName(), error.c_str());
        return false;
    }
    if (const DisplayCall* call = DisplayCallNamed(options.failDisplayCall)) FailDisplayCall(*call);
    // After the backend's start, whose libraries may set handlers of their own.
    InstallStopSignals();
    return true;
}

void Shutdown() { Stop(false); }

std::unique_ptr<Backend> MakeSdlBackend(const Options& opts, std::string& error) {
    auto* desktop = static_cast<const DesktopModule*>(LoadModule("sdl", el_sdl_module, error));
    return desktop ? desktop->make(opts, error) : nullptr;
}

#ifndef __EMSCRIPTEN__
std::unique_ptr<Backend> MakeWebBackend(const Options&, std::string& error) {
    error = "the web backend is part of the web build only";
    return nullptr;
}
#endif

Backend& CurrentBackend() {
    if (!backend) {
        std::string error;
        backend = MakeHeadlessBackend(options, error);
        if (backend && !StartRun(options, error)) backend.reset();
        if (!backend) {
            std::fprintf(stderr, "%s: %s\n", ProgramName(), error.c_str());
            std::exit(BadStartStatus);
        }
    }
    return *backend;
}

void EndProcess(int status, const std::string& reason) {
    static bool ending = false;
    if (!ending) {
        ending = true;
        if (!reason.empty()) std::fprintf(stderr, "%s: %s\n", ProgramName(), reason.c_str());
        sound::Service();  // a clocked output catches up first
        sound::FinishOutput();
    }
    std::fflush(stderr);
    std::_Exit(status);
}

void EndForFailedOutput(const std::string& reason) { EndProcess(OutputFailedStatus, reason); }

int RunProgram(int argc, char** argv, WinMainProc entry, const ProgramInfo& program) {
    programName = NameOfProgram(program, argc > 0 ? argv[0] : nullptr);
    Options opts;
    std::string rest, error;
    bool done = false;
    if (!ParseOptions(argc, argv, opts, rest, error, done, program)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return BadStartStatus;
    }
    if (done) return 0;
    std::string commandLine = Utf8ToSjis(rest.c_str());
    // A run that creates nothing needs no display.
    if (program.createsNothing && program.createsNothing(commandLine.c_str()))
        return entry(GetModuleHandle(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
    if (!Start(opts)) return BadStartStatus;
    int result = entry(GetModuleHandle(nullptr), nullptr, commandLine.data(), SW_SHOWNORMAL);
    int signal = ReceivedStopSignal();
    Stop(true);
    if (signal) EndBySignal(signal);
    return result;
}

}  // namespace pf
