// The X error handlers.
#include "platform/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <sys/shm.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include "platform/core/system/ending.h"

namespace pf {
// From platform/run.h, which cannot come with Xlib's headers (both declare BOOL).
const char* ProgramName();
}  // namespace pf

namespace pf::sdl {
namespace {

XErrorHandler PreviousHandler = nullptr;
unsigned long Watched = 0;
bool WatchedError = false;

bool Caught = false;

extern "C" int OnCaughtXError(Display*, XErrorEvent*) {
    Caught = true;
    return 0;
}

extern "C" int OnXError(Display* display, XErrorEvent* error) {
    // The host's window gone: errors about it, and those of SDL's position
    // query that follows a failed look at its parent (whose id is then no
    // window at all, 0 or whatever the failed look left).
    if (Watched && (error->resourceid == Watched ||
                    (error->error_code == BadWindow &&
                     (error->resourceid == 0 || error->request_code == X_TranslateCoords)))) {
        WatchedError = true;
        return 0;
    }
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return PreviousHandler ? PreviousHandler(display, error) : 0;
}

// SDL marks the shared memory of a window surface for removal only once the
// server has attached it: a connection lost in between would leave the
// segment behind for good, until the system's are used up and every X client
// does without. Those this process made and has not marked go on the way out.
void RemoveUnmarkedSegments() {
    shm_info info{};
    const int highest = shmctl(0, SHM_INFO, reinterpret_cast<shmid_ds*>(&info));
    const pid_t self = getpid();
    for (int index = 0; index <= highest; ++index) {
        shmid_ds segment{};
        const int id = shmctl(index, SHM_STAT, &segment);
        if (id >= 0 && segment.shm_cpid == self && !(segment.shm_perm.mode & SHM_DEST))
            shmctl(id, IPC_RMID, nullptr);
    }
}

extern "C" int OnXConnectionLost(Display* display) {
    RemoveUnmarkedSegments();
    char line[160];
    const char* name = display ? DisplayString(display) : nullptr;
    int n = std::snprintf(line, sizeof line, "%s: lost the connection to the X display %s\n",
                          pf::ProgramName(), name && *name ? name : "(unknown)");
    if (n > 0) {
        ssize_t written = write(STDERR_FILENO, line, std::min(std::size_t(n), sizeof line - 1));
        (void)written;
    }
    EndProcess(RunCutShortStatus, "");
}

}  // namespace

void InstallXErrorHandlers() {
    // A write to a connection that the server has closed then fails, and Xlib
    // calls the handler, instead of SIGPIPE ending the process without a word.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    XSetIOErrorHandler(OnXConnectionLost);
    XErrorHandler current = XSetErrorHandler(OnXError);
    if (current != OnXError) PreviousHandler = current;
}

void WatchWindow(unsigned long xid) {
    Watched = xid;
    WatchedError = false;
}

bool WithoutXErrors(Display* display, const std::function<void()>& requests) {
    XSync(display, False);  // errors of earlier requests go where they always go
    XErrorHandler before = XSetErrorHandler(OnCaughtXError);
    Caught = false;
    requests();
    XSync(display, False);
    XSetErrorHandler(before);
    return !Caught;
}

bool TakeWatchedWindowError() {
    bool seen = WatchedError;
    WatchedError = false;
    return seen;
}

}  // namespace pf::sdl
