// Frame timing and the blink rhythm.
#include "el/system/clock.h"
#include "el/system/system_internal.h"
#include "platform/system.h"

namespace elSystem {

// Derives the frame time and the blink flag from the system tick count. StampStartTicks sets the
// starting points; after that each update measures from the stamp the previous one left.
float FrameDelta = 0.0f;
DWORD FrameClock = 0;
int Blink = 1;
DWORD BlinkDeadline = 1000;

namespace {
constexpr DWORD BlinkOnMs = 1000;
constexpr DWORD BlinkOffMs = 200;
}  // namespace

void StampStartTicks() {
    FrameClock = GetTickCount();
    BlinkDeadline = GetTickCount() + BlinkOnMs;
}

void ResetFrameClock() {
    FrameDelta = 0.0f;
    FrameClock = GetTickCount();
}

void UpdateFrameDelta() {
    DWORD elapsed = GetTickCount() - FrameClock;  // wraps to the true small difference
    FrameDelta = static_cast<float>(elapsed) / 1000.0f;
    FrameClock = GetTickCount();
}

void UpdateBlink() {
    if (GetTickCount() >= BlinkDeadline) {
        Blink = 1 - Blink;
        // The new phase picks its length: switching off at tick 5000 sets the deadline to 5200,
        // switching on there sets it to 6200.
        BlinkDeadline = GetTickCount() + (Blink == 1 ? BlinkOnMs : BlinkOffMs);
    }
}

}  // namespace elSystem
