// What the program does about X errors and a lost X connection.
#pragma once
#include <functional>

struct _XDisplay;

namespace pf::sdl {

// Installs the handlers (once per process; again after SDL put back the ones
// it found). Call before SDL opens its connections:
// - a broken connection (the X server went away) prints one line and ends the
//   process at once with status 3, running no destructors that would call
//   into the dead connection (SIGPIPE is ignored, so that a write to it comes
//   to this handler too);
// - BadWindow from SendEvent is dropped: SDL wakes its waits by sending an
//   event to one of our windows over a second connection, and the server may
//   take the destruction of that window first;
// - errors about the watched window are noted and dropped;
// - all other errors go to the handler that was there before.
void InstallXErrorHandlers();

// The host's window, which may vanish at any time; 0 for none.
void WatchWindow(unsigned long xid);
// Whether an error about the watched window came since the last call; clears it.
bool TakeWatchedWindowError();

// Sends the requests and waits until the server has handled them; the X
// errors they cause are caught, not passed on. False when any came.
bool WithoutXErrors(_XDisplay* display, const std::function<void()>& requests);

}  // namespace pf::sdl
