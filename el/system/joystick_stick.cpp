// The joystick's stick: directions, keypad digits, positions and axis powers.
#include "el/system/clock.h"
#include "el/system/joystick.h"
#include "el/system/system_internal.h"

namespace elInput {
namespace {

// Turns the stick's raw axis readings into directions, a keypad digit, raw positions or gradually
// building axis powers. Each query rejects unknown joystick numbers first, leaving the outputs
// untouched, then calls JoyRead before using the shared JoyInfo. A failed read gives 0, 0, or 5
// for the keypad.
bool Known(int joystick) { return joystick >= 0 && joystick < JoystickCount; }

// -1 at or below half the centre, +1 at or beyond centre + half, else 0 (signed).
int Direction(DWORD position, int center) {
    // The wide type keeps centre + half from overflowing int. With centre 1000, 500 gives -1, 501
    // to 1499 give 0, and 1500 gives +1.
    const long long p = static_cast<int>(position), half = center / 2;
    if (p <= half) return -1;
    if (p >= center + half) return 1;
    return 0;
}

// One axis power moved by its direction at rate units per second.
int StepAxis(float& power, int direction, float rate) {
    const float step = rate * elSystem::FrameDelta;
    if (direction != 0) {
        power = power + direction * step;
        if (power >= 100.0f) power = 100.0f;
        if (power <= -100.0f) power = -100.0f;
    } else {
        // A centred stick lets the power decay; stopping at 0 keeps a large step from swinging it
        // to the other side.
        if (power > 0.0f) {
            power = power - step;
            if (power < 0.0f) power = 0.0f;
        }
        if (power < 0.0f) {
            power = power + step;
            if (power > 0.0f) power = 0.0f;
        }
    }
    return static_cast<int>(power);
}

void Put(int* x, int* y, int vx, int vy) {
    if (x) *x = vx;
    if (y) *y = vy;
}

}  // namespace

void JoyDirection(int joystick, int* x, int* y) {
    if (!Known(joystick)) return;
    if (!JoyRead(joystick, JoyReadPositions)) return Put(x, y, 0, 0);
    const JoyState& joy = Joystick[joystick];
    Put(x, y, Direction(JoyInfo.dwXpos, joy.CenterX), Direction(JoyInfo.dwYpos, joy.CenterY));
}

int JoyKeypad(int joystick) {
    if (!Known(joystick) || !JoyRead(joystick, JoyReadPositions)) return 5;
    const JoyState& joy = Joystick[joystick];
    const int dx = Direction(JoyInfo.dwXpos, joy.CenterX);
    const int dy = Direction(JoyInfo.dwYpos, joy.CenterY);
    // Up is the smaller Y, so up-left (dx -1, dy -1) gives 5 - 1 + 3 = 7.
    return 5 + dx - 3 * dy;
}

void JoyPosition(int joystick, int* x, int* y) {
    if (!Known(joystick)) return;
    if (!JoyRead(joystick, JoyReadPositions)) return Put(x, y, 0, 0);
    Put(x, y, static_cast<int>(JoyInfo.dwXpos), static_cast<int>(JoyInfo.dwYpos));
}

void JoyAnalog(int joystick, int* x, int* y) {
    if (!Known(joystick)) return;
    // Returning before StepAxis leaves both stored powers as they were, although 0, 0 is reported.
    if (!JoyRead(joystick, JoyReadPositions)) return Put(x, y, 0, 0);
    JoyState& joy = Joystick[joystick];
    const int dx = Direction(JoyInfo.dwXpos, joy.CenterX);
    const int dy = Direction(JoyInfo.dwYpos, joy.CenterY);
    const int px = StepAxis(joy.PowerX, dx, joy.AxisRate);
    const int py = StepAxis(joy.PowerY, dy, joy.AxisRate);
    Put(x, y, px, py);
}

}  // namespace elInput
