// The joystick functions over the backend's joysticks (or a test's stand-in device).
#include "platform/joystick.h"

#include <bit>

#include "platform/core/system/backend.h"
#include "platform/testing.h"

namespace pf {

namespace {
// Answers joystick queries from the device set in Device when there is one, else from a reading of
// the current backend, filling just the fields the caller's flags ask for. SetJoystickDevice
// replaces Device, and joyGetPosEx looks at it on each call.
JoystickDevice Device = nullptr;

// The smaller value is subtracted from the larger because DWORD is unsigned and would wrap below
// zero.
DWORD WithDeadZone(DWORD position) {
    const DWORD distance = position > JoystickCenter ? position - JoystickCenter : JoystickCenter - position;
    return distance < JoystickDeadZone ? JoystickCenter : position;
}

}  // namespace

MMRESULT joyGetPosEx(UINT id, JOYINFOEX* info) {
    if (!info || id > JOYSTICKID2) return JOYERR_PARMS;
    // A set device gets the call before dwSize is checked.
    if (Device) return Device(id, info);
    if (info->dwSize != sizeof(JOYINFOEX)) return JOYERR_PARMS;
    JoystickReading reading;
    if (!CurrentBackend().ReadJoystick(id, reading)) return JOYERR_UNPLUGGED;
    const DWORD flags = info->dwFlags;
    const bool deadZone = flags & JOY_USEDEADZONE;
    if (flags & JOY_RETURNX) info->dwXpos = deadZone ? WithDeadZone(reading.x) : reading.x;
    if (flags & JOY_RETURNY) info->dwYpos = deadZone ? WithDeadZone(reading.y) : reading.y;
    if (flags & JOY_RETURNZ) info->dwZpos = 0;
    if (flags & JOY_RETURNR) info->dwRpos = 0;
    if (flags & JOY_RETURNU) info->dwUpos = 0;
    if (flags & JOY_RETURNV) info->dwVpos = 0;
    if (flags & JOY_RETURNPOV) info->dwPOV = JOY_POVCENTERED;
    if (flags & JOY_RETURNBUTTONS) {
        info->dwButtons = reading.buttons;
        // How many buttons are down, not which: bits 101 give 2.
        info->dwButtonNumber = DWORD(std::popcount(reading.buttons));
    }
    return JOYERR_NOERROR;
}

MMRESULT joyConfigChanged(DWORD) { return JOYERR_NOERROR; }

void SetJoystickDevice(JoystickDevice device) { Device = device; }

}  // namespace pf
