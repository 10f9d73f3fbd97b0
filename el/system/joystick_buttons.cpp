// Joystick buttons: held tests, edge states and hold powers.
#include "el/system/clock.h"
#include "el/system/joystick.h"
#include "el/system/system_internal.h"

namespace elInput {
namespace {

// Answers button queries from a fresh JoyRead, whose result Held picks out of the shared JoyInfo.
// StepState and StepPower then advance what is stored for the button, so asking is not neutral: a
// second query in the same frame moves the edge state or adds the frame's growth again.
bool Known(int joystick) { return joystick >= 0 && joystick < JoystickCount; }
bool KnownButton(int button) { return button >= 1 && button <= JoyButtonCount; }

// Button 3 is bit 2. Callers check the range first, as a shift outside 0..31 is undefined.
bool Held(int button) { return (JoyInfo.dwButtons >> (button - 1)) & 1; }

// The edge state of button (1..4) after a successful buttons reading.
int StepState(JoyState& joy, int button) {
    int& state = joy.ButtonState[button - 1];
    state = NextEdgeState(state, Held(button));
    return state;
}

// The hold power of button (1..4): grows while held, up to exactly 100; 0 when not held.
int StepPower(JoyState& joy, int button, bool held) {
    float& power = joy.ButtonPower[button - 1];
    if (held) {
        // At a rate of 50 and a frame of 0.02 s the power grows by 1, so 99.5 becomes 100.5 and is
        // cut to 100. The fraction is kept in the float and dropped only from the returned
        // integer.
        power = joy.ButtonRate * elSystem::FrameDelta + power;
        if (power >= 100.0f) power = 100.0f;
    } else {
        power = 0.0f;
    }
    return static_cast<int>(power);
}

void Zero(int* out) {
    for (int b = 0; b < JoyButtonCount; ++b) out[b] = 0;
}

}  // namespace

int JoyButton(int joystick, int button) {
    // The limit is 32, not JoyButtonCount, because no stored state is touched and dwButtons has 32
    // bits.
    if (!Known(joystick) || button < 1 || button > 32) return 0;
    if (!JoyRead(joystick, JoyReadButtons)) return 0;
    return Held(button) ? 1 : 0;
}

int JoyButtonState(int joystick, int button) {
    if (!Known(joystick) || !KnownButton(button)) return 0;
    if (!JoyRead(joystick, JoyReadButtons)) return 0;
    return StepState(Joystick[joystick], button);
}

void JoyButtons(int joystick, int* held) {
    if (!Known(joystick) || !held) return;
    if (!JoyRead(joystick, JoyReadButtons)) return Zero(held);
    for (int b = 1; b <= JoyButtonCount; ++b) held[b - 1] = Held(b) ? 1 : 0;
}

void JoyButtonStates(int joystick, int* states) {
    if (!Known(joystick) || !states) return;
    if (!JoyRead(joystick, JoyReadButtons)) return Zero(states);
    for (int b = 1; b <= JoyButtonCount; ++b) states[b - 1] = StepState(Joystick[joystick], b);
}

int JoyButtonPower(int joystick, int button) {
    if (!Known(joystick) || !KnownButton(button)) return 0;
    // A failed reading looks like a released button here and resets the power to 0.
    const bool held = JoyButton(joystick, button) == 1;
    return StepPower(Joystick[joystick], button, held);
}

void JoyButtonPowers(int joystick, int* powers) {
    if (!Known(joystick) || !powers) return;
    // Only the outputs are zeroed on failure; the stored powers go on from their old values at the
    // next good reading.
    if (!JoyRead(joystick, JoyReadButtons)) return Zero(powers);
    for (int b = 1; b <= JoyButtonCount; ++b)
        powers[b - 1] = StepPower(Joystick[joystick], b, Held(b));
}

}  // namespace elInput
