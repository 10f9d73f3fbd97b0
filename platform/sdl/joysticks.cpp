#include "platform/sdl/joysticks.h"

#include "platform/core/window/input.h"

namespace pf::sdl {
namespace {

// Controller buttons in the order of the system's joystick buttons: A, B, X,
// Y, the shoulders, Back, Start, the stick clicks, then the rest. The D-pad
// steers the stick instead.
constexpr SDL_GameControllerButton ButtonOrder[] = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,          SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,  SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_GUIDE,      SDL_CONTROLLER_BUTTON_MISC1,
    SDL_CONTROLLER_BUTTON_PADDLE1,    SDL_CONTROLLER_BUTTON_PADDLE2,
    SDL_CONTROLLER_BUTTON_PADDLE3,    SDL_CONTROLLER_BUTTON_PADDLE4,
    SDL_CONTROLLER_BUTTON_TOUCHPAD,
};

// A pushed D-pad or hat overrides the stick on its axis.
void Steer(DWORD& position, bool low, bool high) {
    // With both directions down the later test wins, so the axis goes to JoystickMax; with neither
    // the stick's value stays.
    if (low) position = 0;
    if (high) position = JoystickMax;
}

JoystickReading ReadController(SDL_GameController* c) {
    JoystickReading r;
    r.x = JoystickAxisPosition(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX));
    r.y = JoystickAxisPosition(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY));
    Steer(r.x, SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
          SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    Steer(r.y, SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP),
          SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    int bit = 0;
    for (SDL_GameControllerButton b : ButtonOrder) {
        if (SDL_GameControllerGetButton(c, b)) r.buttons |= DWORD(1) << bit;
        ++bit;
    }
    return r;
}

JoystickReading ReadJoystick(SDL_Joystick* j) {
    JoystickReading r;
    if (SDL_JoystickNumAxes(j) >= 2) {
        r.x = JoystickAxisPosition(SDL_JoystickGetAxis(j, 0));
        r.y = JoystickAxisPosition(SDL_JoystickGetAxis(j, 1));
    }
    if (SDL_JoystickNumHats(j) >= 1) {
        const Uint8 hat = SDL_JoystickGetHat(j, 0);
        Steer(r.x, hat & SDL_HAT_LEFT, hat & SDL_HAT_RIGHT);
        Steer(r.y, hat & SDL_HAT_UP, hat & SDL_HAT_DOWN);
    }
    const int buttons = SDL_JoystickNumButtons(j);
    for (int b = 0; b < buttons && b < 32; ++b)
        if (SDL_JoystickGetButton(j, b)) r.buttons |= DWORD(1) << b;
    return r;
}

}  // namespace

bool Joysticks::Start() {
    // Set before the attempt, so a failed start is not repeated at each Read; Stop clears it.
    tried_ = true;
    // The system's joystick reads whether or not the program has the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    return started_;
}

void Joysticks::Stop() {
    tried_ = false;
    if (!started_) return;
    for (Port& p : ports_) Close(p);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    started_ = false;
}

void Joysticks::Close(Port& p) {
    // A controller owns its joystick, so closing both would close that one twice.
    if (p.controller) SDL_GameControllerClose(p.controller);
    else if (p.joystick) SDL_JoystickClose(p.joystick);
    p = Port{};
}

void Joysticks::Refresh() {
    // Brings the states up to date without the event loop, for both the attachment test and the
    // readings.
    SDL_JoystickUpdate();
    for (Port& p : ports_)
        if (p.joystick && !SDL_JoystickGetAttached(p.joystick)) Close(p);
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(i);
        Port* free = nullptr;
        bool known = false;
        for (Port& p : ports_) {
            known = known || (p.joystick && p.instance == instance);
            if (!p.joystick && !free) free = &p;
        }
        bool refused = false;
        for (SDL_JoystickID r : refused_) refused = refused || r == instance;
        // With both ports taken a further device is passed over but not refused, so it gets a port
        // once one is free.
        if (known || refused || !free || instance < 0) continue;
        // A controller that fails to open leaves the pointer null, and the device is tried as a
        // plain joystick.
        if (SDL_IsGameController(i) && (free->controller = SDL_GameControllerOpen(i)))
            free->joystick = SDL_GameControllerGetJoystick(free->controller);
        else
            free->joystick = SDL_JoystickOpen(i);
        if (free->joystick) {
            free->instance = instance;
        } else {
            *free = Port{};
            refused_.push_back(instance);
        }
    }
}

bool Joysticks::Read(UINT id, JoystickReading& out) {
    if (!tried_) Start();
    if (!started_ || id >= 2) return false;
    Refresh();
    const Port& p = ports_[id];
    if (!p.joystick) return false;
    out = p.controller ? ReadController(p.controller) : ReadJoystick(p.joystick);
    return true;
}

}  // namespace pf::sdl
