// SIGTERM, SIGINT and SIGHUP as the system's close request.
#pragma once

namespace pf::sdl {

// A first signal sets the request; a second one ends the process as usual.
void InstallStopSignals();
void RestoreStopSignals();
bool StopRequested();
// The request, cleared.
bool TakeStopRequest();
// The first stop signal since InstallStopSignals, 0 for none; kept after
// RestoreStopSignals, so that the process can end by it.
int ReceivedStopSignal();

}  // namespace pf::sdl
