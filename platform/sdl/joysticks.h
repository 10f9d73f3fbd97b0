// Joysticks 0 and 1 of the desktop: SDL game controllers and plain joysticks,
// each taking the lowest free number when it is found and giving it up when it
// is unplugged, as the system's joystick ids do.
#pragma once
#include <SDL.h>

#include <vector>

#include "platform/joystick.h"

namespace pf::sdl {

class Joysticks {
public:
    // Starts SDL's game-controller subsystem; false (no joysticks, nothing
    // else affected) when it cannot start. The first Read starts it.
    bool Start();
    void Stop();
    // The current state of joystick id after looking for devices plugged in or
    // out since the last reading; false when none is attached as id.
    bool Read(UINT id, JoystickReading& out);

private:
    struct Port {
        SDL_Joystick* joystick = nullptr;
        SDL_GameController* controller = nullptr;  // set when the device has a controller mapping
        SDL_JoystickID instance = -1;
    };
    void Refresh();
    void Close(Port& port);

    bool tried_ = false;
    bool started_ = false;
    Port ports_[2];
    std::vector<SDL_JoystickID> refused_;  // devices that would not open, not tried again
};

}  // namespace pf::sdl
