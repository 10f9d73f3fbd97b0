// Joystick set-up and calibration.
#include "el/system/joystick.h"

namespace elInput {

JoyState Joystick[JoystickCount];
JOYINFOEX JoyInfo = {};

bool JoyRead(int joystick, DWORD flags) {
    JoyInfo = {};
    JoyInfo.dwSize = sizeof JoyInfo;
    JoyInfo.dwFlags = flags;
    return joyGetPosEx(static_cast<UINT>(joystick), &JoyInfo) == JOYERR_NOERROR;
}

void JoyCalibrate() {
    for (int j = 0; j < JoystickCount; ++j) {
        bool read = JoyRead(j, JoyReadCalibration);
        Joystick[j].CenterX = read ? static_cast<int>(JoyInfo.dwXpos) : 0;
        Joystick[j].CenterY = read ? static_cast<int>(JoyInfo.dwYpos) : 0;
    }
}

void JoyInit() {
    joyConfigChanged(0);
    JoyCalibrate();
    for (JoyState& joy : Joystick) {
        int centerX = joy.CenterX, centerY = joy.CenterY;
        joy = JoyState{};
        joy.CenterX = centerX;
        joy.CenterY = centerY;
    }
}

}  // namespace elInput
