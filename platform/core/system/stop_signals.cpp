// Stop signals: the handler only notes the signal, the pump turns it into a close request.
#include "platform/core/system/stop_signals.h"

#include <csignal>
#include <iterator>

namespace pf {
namespace {

constexpr int Signals[] = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t Requested = 0;
volatile std::sig_atomic_t Received = 0;
bool Installed = false;
struct sigaction Previous[std::size(Signals)];

extern "C" void OnStopSignal(int signal) {
    if (!Received) Received = signal;
    Requested = 1;
}

}  // namespace

void InstallStopSignals() {
    if (Installed) return;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (std::size_t i = 0; i < std::size(Signals); ++i) sigaction(Signals[i], &action, &Previous[i]);
    Installed = true;
    Requested = 0;
    Received = 0;
}

void RestoreStopSignals() {
    if (!Installed) return;
    for (std::size_t i = 0; i < std::size(Signals); ++i) sigaction(Signals[i], &Previous[i], nullptr);
    Installed = false;
    Requested = 0;
}

bool StopRequested() { return Requested != 0; }

bool TakeStopRequest() {
    bool was = Requested != 0;
    Requested = 0;
    return was;
}

int ReceivedStopSignal() { return Received; }

}  // namespace pf
