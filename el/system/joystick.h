// The joysticks of the library's input group: numbers 0 and 1, read as
// buttons with edge states and hold powers, eight-way directions, keypad
// digits, positions and ramped axis powers. Every operation but JoyInit,
// JoyClear, JoySetRates and JoyGetCenter makes its own reading; a joystick
// that cannot be read counts as nothing pressed and centred. Joystick numbers
// other than 0 and 1, button numbers outside 1..4 (1..32 for JoyButton) and
// null outputs are ignored: nothing is read, stored or written.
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

// Display setup: rereads the configuration, calibrates, zeroes powers, rates and edge states.
void JoyInit();
// Centres of both joysticks from their current positions; (0, 0) for one that
// cannot be read, until it can: its first reading then gives its centre.
void JoyCalibrate();
// Both joysticks' axis and button powers back to 0.
void JoyClear();
void JoySetRates(int joystick, float axisRate, float buttonRate);
void JoyGetCenter(int joystick, int* x, int* y);

// Buttons. Edge states: 0 up, 1 pressed since the last reading, 3 held, 2
// released since the last reading; a failed reading gives 0 and keeps them.
int JoyButton(int joystick, int button);  // 1 held, 0 not held or not read
int JoyButtonState(int joystick, int button);
void JoyButtons(int joystick, int* held);        // four outputs, buttons 1..4
void JoyButtonStates(int joystick, int* states);  // four outputs
// Hold power 0..100, growing by the button rate per second while held, 0 once let go.
int JoyButtonPower(int joystick, int button);
// The same for buttons 1..4 from one reading; a failed reading keeps the powers.
void JoyButtonPowers(int joystick, int* powers);

// The stick. Directions are -1, 0, 1 per axis against half the centre.
void JoyDirection(int joystick, int* x, int* y);
// The numeric-keypad digit of the direction (8 up, 6 right, 5 centred or not read).
int JoyKeypad(int joystick);
void JoyPosition(int joystick, int* x, int* y);
// Axis powers -100..100, swinging by the axis rate per second towards the
// pushed side and back to 0 when centred.
void JoyAnalog(int joystick, int* x, int* y);

}  // namespace elInput
