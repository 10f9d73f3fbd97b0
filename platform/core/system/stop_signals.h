// SIGTERM, SIGINT and SIGHUP as the system's close request, while the
// platform runs (from Start to Shutdown), whatever the backend.
#pragma once

namespace pf {

// A first signal sets the request; a second one ends the process as usual.
void InstallStopSignals();
void RestoreStopSignals();
bool StopRequested();
// The request, cleared.
bool TakeStopRequest();
// The first stop signal since InstallStopSignals, 0 for none; kept after
// RestoreStopSignals, so that the process can end by it.
int ReceivedStopSignal();

}  // namespace pf
