// Joystick readings, set-up, calibration, rates and centres.
#include "el/system/joystick.h"
#include "el/system/system_internal.h"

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

void JoyClear() {
    for (JoyState& joy : Joystick) {
        joy.PowerX = joy.PowerY = 0.0f;
        for (float& power : joy.ButtonPower) power = 0.0f;
    }
}

void JoySetRates(int joystick, float axisRate, float buttonRate) {
    if (joystick < 0 || joystick >= JoystickCount) return;
    Joystick[joystick].AxisRate = axisRate;
    Joystick[joystick].ButtonRate = buttonRate;
}

void JoyGetCenter(int joystick, int* x, int* y) {
    if (joystick < 0 || joystick >= JoystickCount) return;
    if (x) *x = Joystick[joystick].CenterX;
    if (y) *y = Joystick[joystick].CenterY;
}

}  // namespace elInput
