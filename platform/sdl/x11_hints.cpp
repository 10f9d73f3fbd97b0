// Window manager hints on X11 windows.
#include "platform/sdl/x11_hints.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace pf::sdl {
namespace {

// Reads and sets window manager properties on the X11 window behind an SDL window. Each function
// first gets the display and window through X11Of, which fills in the version that SDL requires
// before the query, and leaves early on other video drivers. Those that change something end with
// a flush, since Xlib otherwise keeps requests in its buffer.
bool X11Of(SDL_Window* window, SDL_SysWMinfo& info) {
    SDL_VERSION(&info.version);
    return SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

}  // namespace

bool WindowManagerRunning(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!X11Of(window, info)) return true;
    Display* display = info.info.x11.display;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                       &format, &count, &after, &data);
    if (data) XFree(data);
    // A missing property, or one of another type than XA_WINDOW, yields no items and so counts as
    // no window manager.
    return count > 0;
}

bool HintFullScreen(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!X11Of(window, info)) return false;
    Display* display = info.info.x11.display;
    Atom state = XInternAtom(display, "_NET_WM_STATE", False);
    Atom fullScreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
    // Format 32 makes Xlib read an array of longs, which is what an Atom is, even where a long has
    // 64 bits. Replacing drops any other states the property held.
    XChangeProperty(display, info.info.x11.window, state, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&fullScreen), 1);
    XFlush(display);
    return true;
}

bool BlackBackground(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!X11Of(window, info)) return false;
    Display* display = info.info.x11.display;
    XSetWindowBackground(display, info.info.x11.window, 0);  // black in every true-colour visual
    // Setting the background alone repaints nothing; the clear makes it show at once.
    XClearWindow(display, info.info.x11.window);
    XFlush(display);
    return true;
}

void RequestFullScreen(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!X11Of(window, info)) return;
    Display* display = info.info.x11.display;
    // Zeroing leaves data.l[2] at 0, which says that no second state is to be changed.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = info.info.x11.window;
    e.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;  // _NET_WM_STATE_ADD
    e.xclient.data.l[1] = long(XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    e.xclient.data.l[3] = 1;  // from a normal application
    // The event goes to the root window with the substructure masks, where a window manager
    // listens, while e.xclient.window names the window meant.
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureNotifyMask | SubstructureRedirectMask, &e);
    XFlush(display);
}

}  // namespace pf::sdl
