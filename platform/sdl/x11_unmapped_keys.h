// Keys that SDL knows no code for: it drops their events, but the X events
// that SDL passes on as they come still show them.
#pragma once
#include <SDL.h>

#include <set>

namespace pf::sdl {

class UnmappedKeys {
public:
    // Asks SDL to pass the X events on.
    static void Watch();
    // For the event just taken from the queue: true when it is an X key
    // press, or the release of such a press, for which SDL queued no key event
    // of its own; down tells which.
    bool Dropped(const SDL_Event& event, bool& down);

private:
    std::set<unsigned> pressed_;  // X key codes pressed and dropped by SDL
};

}  // namespace pf::sdl
