// SIGTERM and SIGINT as the system's close request.
#pragma once

namespace pf::sdl {

// A first signal sets the request; a second one ends the process as usual.
void InstallStopSignals();
void RestoreStopSignals();
bool StopRequested();
// The request, cleared.
bool TakeStopRequest();

}  // namespace pf::sdl
