// The multimedia joystick functions (joyGetPosEx, joyConfigChanged).
#pragma once
#ifdef _WIN32
#include "platform/sdk.h"
#else
#include "platform/types.h"

using MMRESULT = UINT;

struct JOYINFOEX {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwXpos, dwYpos, dwZpos, dwRpos, dwUpos, dwVpos;
    DWORD dwButtons;
    DWORD dwButtonNumber;
    DWORD dwPOV;
    DWORD dwReserved1, dwReserved2;
};
static_assert(sizeof(JOYINFOEX) == 52);

constexpr UINT JOYSTICKID1 = 0, JOYSTICKID2 = 1;
constexpr DWORD JOY_RETURNX = 0x01, JOY_RETURNY = 0x02, JOY_RETURNZ = 0x04, JOY_RETURNR = 0x08,
                JOY_RETURNU = 0x10, JOY_RETURNV = 0x20, JOY_RETURNPOV = 0x40,
                JOY_RETURNBUTTONS = 0x80, JOY_RETURNALL = 0xFF, JOY_USEDEADZONE = 0x800;
constexpr MMRESULT JOYERR_NOERROR = 0, JOYERR_PARMS = 165, JOYERR_NOCANDO = 166,
                   JOYERR_UNPLUGGED = 167;

namespace pf {

// Fills info with the fields dwFlags asks for. JOYERR_UNPLUGGED when no
// joystick with this id is attached (no joystick device is provided here).
MMRESULT joyGetPosEx(UINT id, JOYINFOEX* info);
// Asks the system to reread the joystick configuration.
MMRESULT joyConfigChanged(DWORD flags);

// A stand-in joystick device (tests): joyGetPosEx passes its calls to it; null
// restores "nothing attached".
using JoystickDevice = MMRESULT (*)(UINT id, JOYINFOEX* info);
void SetJoystickDevice(JoystickDevice device);

}  // namespace pf

using pf::joyGetPosEx;
using pf::joyConfigChanged;
#endif  // _WIN32
