// Looking at the X connection before SDL's pump does.
#include "platform/sdl/x11_event_watch.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <poll.h>

namespace pf::sdl {

void XEventWatch::Watch(SDL_Window* window) {
    if (!window) return;
    watched_ = true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    display_ = info.info.x11.display;
    if (XShmQueryExtension(display_)) completion_ = XShmGetEventBase(display_) + ShmCompletion;
}

bool XEventWatch::OthersQueued() {
    XEvent e;
    while (XEventsQueued(display_, QueuedAlready) > 0) {
        XPeekEvent(display_, &e);  // the queue is not empty: this does not wait
        if (e.type != completion_) return true;
        XNextEvent(display_, &e);
    }
    return false;
}

bool XEventWatch::EventsWaiting() {
    if (!display_) return true;
    if (OthersQueued()) return true;
    // Xlib read the connection since the last look (as it does after each
    // frame's puts): what had come by then is in its queue, and what came
    // since is read with the next frame.
    const unsigned long read = LastKnownRequestProcessed(display_);
    if (read != lastRead_) {
        lastRead_ = read;
        return false;
    }
    pollfd socket{ConnectionNumber(display_), POLLIN, 0};
    const int ready = poll(&socket, 1, 0);
    if (ready == 0) return false;
    // An error, or the connection closed (SDL's pump meets the end of it).
    if (ready < 0 || socket.revents != POLLIN) return true;
    XEventsQueued(display_, QueuedAfterReading);
    return OthersQueued();
}

}  // namespace pf::sdl
