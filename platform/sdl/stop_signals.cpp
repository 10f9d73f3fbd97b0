// Stop signals: the handler only sets a flag, the pump turns it into a close request.
#include "platform/sdl/stop_signals.h"

#include <csignal>

namespace pf::sdl {
namespace {

volatile std::sig_atomic_t Requested = 0;
bool Installed = false;
struct sigaction PreviousTerm, PreviousInt;

extern "C" void OnStopSignal(int) { Requested = 1; }

}  // namespace

void InstallStopSignals() {
    if (Installed) return;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGTERM, &action, &PreviousTerm);
    sigaction(SIGINT, &action, &PreviousInt);
    Installed = true;
}

void RestoreStopSignals() {
    if (!Installed) return;
    sigaction(SIGTERM, &PreviousTerm, nullptr);
    sigaction(SIGINT, &PreviousInt, nullptr);
    Installed = false;
    Requested = 0;
}

bool StopRequested() { return Requested != 0; }

bool TakeStopRequest() {
    bool was = Requested != 0;
    Requested = 0;
    return was;
}

}  // namespace pf::sdl
