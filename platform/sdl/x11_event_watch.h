// Whether SDL's event pump has anything to do on the X connection. A pump
// asks the server twice or more even when nothing came (each of Xlib's checks
// reads the socket), which with a frame 60 times a second was most of the
// system calls of a frame. Nothing waits when Xlib's queue is empty and the
// socket has nothing to read, or was read since the last look; the completions of the presenter's puts (see
// shared_image.h), most frames' only events, are taken off the queue here, as
// nothing wants them as events.
#pragma once
#include <SDL.h>

struct _XDisplay;

namespace pf::sdl {

class XEventWatch {
public:
    // Watches the X connection of the window's video (nothing on other
    // video drivers: events may then always wait).
    void Watch(SDL_Window* window);
    bool Watching() const { return watched_; }
    // False only when nothing can be waiting on a watched X connection.
    bool EventsWaiting();

private:
    // Takes completions off the front of Xlib's queue; whether other events
    // are left in it.
    bool OthersQueued();

    _XDisplay* display_ = nullptr;
    bool watched_ = false;
    int completion_ = -1;  // the type of MIT-SHM's completion events; -1 without them
    unsigned long lastRead_ = 0;  // the last request known processed at the last look
};

}  // namespace pf::sdl
