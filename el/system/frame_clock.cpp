// Frame timing and the blink rhythm.
#include "el/system/clock.h"
#include "platform/system.h"

namespace elSystem {

float FrameDelta = 0.0f;
pf::DWORD FrameClock = 0;
int Blink = 1;
pf::DWORD BlinkDeadline = 1000;

namespace {
constexpr pf::DWORD BlinkOnMs = 1000;
constexpr pf::DWORD BlinkOffMs = 200;
}  // namespace

void StampStartTicks() {
    FrameClock = pf::GetTickCount();
    BlinkDeadline = pf::GetTickCount() + BlinkOnMs;
}

void ResetFrameClock() {
    FrameDelta = 0.0f;
    FrameClock = pf::GetTickCount();
}

void UpdateFrameDelta() {
    pf::DWORD elapsed = pf::GetTickCount() - FrameClock;  // wraps to the true small difference
    FrameDelta = static_cast<float>(elapsed) / 1000.0f;
    FrameClock = pf::GetTickCount();
}

void UpdateBlink() {
    if (pf::GetTickCount() >= BlinkDeadline) {
        Blink = 1 - Blink;
        BlinkDeadline = pf::GetTickCount() + (Blink == 1 ? BlinkOnMs : BlinkOffMs);
    }
}

}  // namespace elSystem
