// Joystick readings, set-up, calibration, rates and centres.
#include "el/system/joystick.h"
#include "el/system/system_internal.h"

namespace elInput {

// Holds the state of both joysticks and the single record that JoyRead fills. JoyInfo is shared,
// so its contents must be used before the next reading of either joystick.
JoyState Joystick[JoystickCount];
JOYINFOEX JoyInfo = {};

namespace {

// Whether the joystick's centre came from a reading of the device attached
// now: false after a failed reading, so that one plugged in later is centred.
bool Centred[JoystickCount] = {};

bool InRange(int joystick) { return joystick >= 0 && joystick < JoystickCount; }

bool ReadDevice(int joystick, DWORD flags) {
    JoyInfo = {};
    JoyInfo.dwSize = sizeof JoyInfo;
    JoyInfo.dwFlags = flags;
    const bool read = joyGetPosEx(static_cast<UINT>(joystick), &JoyInfo) == JOYERR_NOERROR;
    if (!read && InRange(joystick)) Centred[joystick] = false;
    return read;
}

void Centre(int joystick) {
    const bool read = ReadDevice(joystick, JoyReadCalibration);
    Joystick[joystick].CenterX = read ? static_cast<int>(JoyInfo.dwXpos) : 0;
    Joystick[joystick].CenterY = read ? static_cast<int>(JoyInfo.dwYpos) : 0;
    Centred[joystick] = read;
}

}  // namespace

bool JoyRead(int joystick, DWORD flags) {
    if (InRange(joystick) && !Centred[joystick]) {
        // Absent at the last calibration or since: a device that is there now
        // was plugged in later and rests where it is, as at set-up.
        Centre(joystick);
        if (!Centred[joystick]) return false;
    }
    return ReadDevice(joystick, flags);
}

void JoyCalibrate() {
    for (int j = 0; j < JoystickCount; ++j) Centre(j);
}

void JoyInit() {
    joyConfigChanged(0);
    JoyCalibrate();
    for (JoyState& joy : Joystick) {
        // The centres just calibrated are set aside, since assigning a fresh JoyState would zero
        // them along with powers, rates and edge states.
        int centerX = joy.CenterX, centerY = joy.CenterY;
        joy = JoyState{};
        joy.CenterX = centerX;
        joy.CenterY = centerY;
    }
}

// Rates, centres and edge states are left alone.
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
