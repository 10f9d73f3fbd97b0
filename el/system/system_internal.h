// What elSystem shares with the library's other groups and a game does not
// call: the frame clock's start, the key edge rule, and the calls that the
// lower groups make into the groups above them. Not installed.
#pragma once
#include "platform/joystick.h"

namespace elSystem {

// Stamps FrameClock = now and BlinkDeadline = now + 1000: the program's
// start, taken once the platform (and its clock) has started, before the
// window exists.
void StampStartTicks();

// Calls into the groups above elSystem, filled in by their code when it is
// part of the program (at its static initialisation), so that includes run
// one way only. A call left empty does nothing.
struct UpwardCalls {
    void (*BeforeMessageBox)() = nullptr;  // elDraw: the window system's surface brought forward
    bool (*InputHeld)() = nullptr;         // elDraw: a transition runs or the overlay is shown
    int (*Quit)() = nullptr;               // the program runtime: elSystem::Quit
};
extern UpwardCalls Upward;

}  // namespace elSystem

namespace elInput {

// The edge state that follows previous for a key or button that is down or
// not; 0 whenever input is held back (a transition runs, the overlay is
// shown, capture mode).
int NextEdgeState(int previous, bool down);

// The one record every joystick reading fills.
extern JOYINFOEX JoyInfo;

// Flag sets of the three kinds of reading.
constexpr DWORD JoyReadCalibration = JOY_RETURNALL | JOY_USEDEADZONE;            // 0x8FF
constexpr DWORD JoyReadButtons = JOY_RETURNBUTTONS;                              // 0x80
constexpr DWORD JoyReadPositions = JOY_RETURNX | JOY_RETURNY | JOY_USEDEADZONE;  // 0x803

// One reading of joystick into JoyInfo; true when it succeeded. A joystick
// that could not be read at its calibration or since (one plugged in later,
// or again) is first centred where it rests, as JoyCalibrate would.
bool JoyRead(int joystick, DWORD flags);

}  // namespace elInput
