// The joystick functions. No joystick device is provided: every joystick reads
// as unplugged unless a stand-in device is set.
#include "platform/joystick.h"

namespace pf {

namespace {
JoystickDevice Device = nullptr;
}  // namespace

MMRESULT joyGetPosEx(UINT id, JOYINFOEX* info) {
    if (!info || id > JOYSTICKID2) return JOYERR_PARMS;
    if (Device) return Device(id, info);
    return JOYERR_UNPLUGGED;
}

MMRESULT joyConfigChanged(DWORD) { return JOYERR_NOERROR; }

void SetJoystickDevice(JoystickDevice device) { Device = device; }

}  // namespace pf
