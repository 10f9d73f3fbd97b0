// X key events that SDL drops.
#include "platform/sdl/x11_unmapped_keys.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace pf::sdl {

void UnmappedKeys::Watch() { SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE); }

bool UnmappedKeys::Dropped(const SDL_Event& event, bool& down) {
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x = event.syswm.msg->msg.x11.event;
    if (x.type != KeyPress && x.type != KeyRelease) return false;
    down = x.type == KeyPress;
    unsigned code = x.xkey.keycode;
    if (!down) return pressed_.erase(code) > 0;
    // SDL queues its own event for an X event right after passing it on.
    SDL_Event next;
    if (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
        next.type == SDL_KEYDOWN)
        return false;
    pressed_.insert(code);
    return true;
}

}  // namespace pf::sdl
