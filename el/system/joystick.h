// Joystick state of the library's input group: two joysticks, numbers 0 and 1.
#pragma once
#include "platform/joystick.h"

namespace elInput {

constexpr int JoystickCount = 2;
constexpr int JoyButtonCount = 4;

struct JoyState {
    int CenterX = 0, CenterY = 0;        // resting position at calibration; 0, 0 when it failed
    float PowerX = 0.0f, PowerY = 0.0f;  // axis powers, -100..100
    float AxisRate = 0.0f;               // power units per second of the axes
    float ButtonPower[JoyButtonCount] = {};  // hold powers of buttons 1..4, 0..100
    float ButtonRate = 0.0f;                 // power units per second of a held button
    int ButtonState[JoyButtonCount] = {};    // edge states of buttons 1..4, 0..3
};
extern JoyState Joystick[JoystickCount];

// The one record every reading fills.
extern JOYINFOEX JoyInfo;

// Flag sets of the three kinds of reading.
constexpr DWORD JoyReadCalibration = JOY_RETURNALL | JOY_USEDEADZONE;  // 0x8FF
constexpr DWORD JoyReadButtons = JOY_RETURNBUTTONS;                         // 0x80
constexpr DWORD JoyReadPositions = JOY_RETURNX | JOY_RETURNY | JOY_USEDEADZONE;  // 0x803

// One reading of joystick into JoyInfo; true when it succeeded.
bool JoyRead(int joystick, DWORD flags);

// Display setup: rereads the configuration, calibrates, zeroes powers, rates and edge states.
void JoyInit();
// Centres of both joysticks from their current positions; (0, 0) for one that cannot be read.
void JoyCalibrate();

}  // namespace elInput
