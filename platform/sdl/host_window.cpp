// The host's X window: found, checked, wrapped, and watched.
#include "platform/sdl/host_window.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace pf::sdl {
namespace {

unsigned long Watched = 0;
XErrorHandler PreviousHandler = nullptr;
bool HandlerInstalled = false;
bool ErrorSeen = false;

// Errors about the host's window (it may vanish at any time) are noted and
// dropped; all others go to the handler that was there before.
extern "C" int OnXError(Display* display, XErrorEvent* error) {
    if (Watched && error->resourceid == Watched) {
        ErrorSeen = true;
        return 0;
    }
    return PreviousHandler ? PreviousHandler(display, error) : 0;
}

void Watch(unsigned long xid) {
    Watched = xid;
    if (HandlerInstalled) return;
    PreviousHandler = XSetErrorHandler(OnXError);
    HandlerInstalled = true;
}

}  // namespace

unsigned long ParseWindowId(const char* text) {
    if (!text || !*text) return 0;
    errno = 0;
    char* end = nullptr;
    unsigned long id = std::strtoul(text, &end, 0);
    if (errno != 0 || !end || *end != '\0' || text[0] == '-') return 0;
    return id;
}

unsigned long HostWindowId(const Options& options, std::string& error) {
    if (options.windowId) return options.windowId;
    if (const char* env = std::getenv("XSCREENSAVER_WINDOW"); env && *env) {
        unsigned long id = ParseWindowId(env);
        if (!id) error = std::string("XSCREENSAVER_WINDOW is not a window id: ") + env;
        return id;
    }
    if (!options.root) return 0;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        error = "cannot open the X display for the root window";
        return 0;
    }
    unsigned long root = DefaultRootWindow(display);
    XCloseDisplay(display);
    return root;
}

bool HostWindowSize(unsigned long xid, int& width, int& height, std::string& error) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        error = "cannot open the X display";
        return false;
    }
    Watch(xid);
    ErrorSeen = false;
    XWindowAttributes attributes{};
    Status ok = XGetWindowAttributes(display, Window(xid), &attributes);
    XSync(display, False);
    XCloseDisplay(display);
    if (!ok || ErrorSeen || attributes.width <= 0 || attributes.height <= 0) {
        error = "no X window " + std::to_string(xid);
        return false;
    }
    width = attributes.width;
    height = attributes.height;
    return true;
}

SDL_Window* OpenHostWindow(unsigned long xid, std::string& error) {
    Watch(xid);
    SDL_Window* window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(std::uintptr_t(xid)));
    if (!window) {
        error = std::string("cannot draw into X window ") + std::to_string(xid) + ": " +
                SDL_GetError();
        return nullptr;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XSelectInput(info.info.x11.display, Window(xid), ExposureMask | StructureNotifyMask);
        XFlush(info.info.x11.display);
    }
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return window;
}

bool IsHostWindowGone(const SDL_Event& event, unsigned long xid) {
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg ||
        event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    return x.type == DestroyNotify && x.xdestroywindow.window == Window(xid);
}

}  // namespace pf::sdl
