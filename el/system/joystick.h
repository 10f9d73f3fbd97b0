/// @file
/// The joysticks of the library's input group: numbers 0 and 1, read as
/// buttons with edge states and hold powers, eight-way directions, keypad
/// digits, positions and ramped axis powers. Every operation but JoyInit,
/// JoyClear, JoySetRates and JoyGetCenter makes its own reading; a joystick
/// that cannot be read counts as nothing pressed and centred. Joystick numbers
/// other than 0 and 1, button numbers outside 1..4 (1..32 for JoyButton) and
/// null outputs are ignored: nothing is read, stored or written.
#pragma once
#include "platform/joystick.h"

namespace elInput {

constexpr int JoystickCount = 2;   ///< joysticks 0 and 1
constexpr int JoyButtonCount = 4;  ///< buttons 1..4 have edge states and powers

/// What the library keeps of one joystick between readings.
struct JoyState {
    ///@{
    /// The resting position at calibration; 0, 0 when it failed.
    int CenterX = 0, CenterY = 0;
    ///@}
    ///@{
    /// The axis powers, -100..100.
    float PowerX = 0.0f, PowerY = 0.0f;
    ///@}
    float AxisRate = 0.0f;                   ///< power units per second of the axes
    float ButtonPower[JoyButtonCount] = {};  ///< hold powers of buttons 1..4, 0..100
    float ButtonRate = 0.0f;                 ///< power units per second of a held button
    int ButtonState[JoyButtonCount] = {};    ///< edge states of buttons 1..4, 0..3
};
/// Joysticks 0 and 1.
extern JoyState Joystick[JoystickCount];

/// Display setup: rereads the configuration, calibrates, zeroes powers, rates and edge states.
void JoyInit();
/// Centres of both joysticks from their current positions; (0, 0) for one that
/// cannot be read, until it can: its first reading then gives its centre.
void JoyCalibrate();
/// Both joysticks' axis and button powers back to 0.
void JoyClear();
/// The power units per second of the joystick's axes (JoyAnalog) and held
/// buttons (JoyButtonPower).
void JoySetRates(int joystick, float axisRate, float buttonRate);
/// The joystick's resting position found by the last calibration.
void JoyGetCenter(int joystick, int* x, int* y);

/// 1 while button 1..32 is held, 0 when it is not or the joystick cannot be read.
int JoyButton(int joystick, int button);
/// The edge state of button 1..4 (KEY_UP, KEY_PRESSED, KEY_HELD,
/// KEY_RELEASED) moved on by a reading; a failed reading gives 0 and keeps it.
int JoyButtonState(int joystick, int button);
/// JoyButton of buttons 1..4 from one reading, into four outputs.
void JoyButtons(int joystick, int* held);
/// JoyButtonState of buttons 1..4 from one reading, into four outputs.
void JoyButtonStates(int joystick, int* states);
/// Hold power 0..100, growing by the button rate per second while held, 0 once let go.
int JoyButtonPower(int joystick, int button);
/// The same for buttons 1..4 from one reading; a failed reading keeps the powers.
void JoyButtonPowers(int joystick, int* powers);

/// The stick. Directions are -1, 0, 1 per axis against half the centre.
void JoyDirection(int joystick, int* x, int* y);
/// The numeric-keypad digit of the direction (8 up, 6 right, 5 centred or not read).
int JoyKeypad(int joystick);
/// The stick's raw position (0..65535 on each axis; 0, 0 when it cannot be read).
void JoyPosition(int joystick, int* x, int* y);
/// Axis powers -100..100, swinging by the axis rate per second towards the
/// pushed side and back to 0 when centred.
void JoyAnalog(int joystick, int* x, int* y);

}  // namespace elInput
