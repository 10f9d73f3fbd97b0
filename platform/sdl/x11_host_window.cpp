// The host's X window: found, checked, wrapped, and watched.
#include "platform/sdl/x11_host_window.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/core/system/options.h"
#include "platform/sdl/x11_errors.h"

namespace pf::sdl {

std::string WindowIdText(unsigned long xid) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%lx", xid);
    return text;
}

unsigned long HostWindowId(const Options& options, std::string& error) {
    if (options.windowId) return options.windowId;
    if (const char* env = std::getenv("XSCREENSAVER_WINDOW"); env && *env) {
        unsigned long id = ParseWindowId(env);
        if (!id) error = "XSCREENSAVER_WINDOW is not a window id: " + QuotedArgument(env);
        return id;
    }
    if (!options.root) return 0;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        const char* name = std::getenv("DISPLAY");
        error = "cannot open the X display DISPLAY=" + QuotedArgument(name ? name : "") +
                " for the root window";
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
    WatchWindow(xid);
    XWindowAttributes attributes{};
    Status ok = XGetWindowAttributes(display, Window(xid), &attributes);
    XSync(display, False);
    XCloseDisplay(display);
    if (TakeWatchedWindowError() || !ok || attributes.width <= 0 || attributes.height <= 0) {
        error = "no X window " + WindowIdText(xid);
        return false;
    }
    width = attributes.width;
    height = attributes.height;
    return true;
}

SDL_Window* OpenHostWindow(unsigned long xid, std::string& error) {
    WatchWindow(xid);
    SDL_Window* window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(std::uintptr_t(xid)));
    if (!window) {
        error = "cannot draw into X window " + WindowIdText(xid) + ": " + SDL_GetError();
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
