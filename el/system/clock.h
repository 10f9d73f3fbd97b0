/// @file
/// The frame clock, the blink flag, the wait slots, the busy delay and the random source.
/// All time is the millisecond tick count (GetTickCount), unsigned and wrapping at 2^32.
#pragma once
#include <cstdint>

#include "platform/types.h"

namespace elSystem {

constexpr DWORD WAIT_IDLE = 999999999;  ///< the deadline of a wait slot that is not set
constexpr int WaitSlotCount = 10;       ///< slots are numbered 1..10

extern float FrameDelta;                   ///< seconds the previous frame took
extern DWORD FrameClock;                   ///< tick at which the current frame began
extern int Blink;                          ///< 1 for 1000 ms, then 0 for 200 ms, and again
extern DWORD BlinkDeadline;                ///< tick at which Blink toggles next
extern DWORD WaitSlot[WaitSlotCount + 1];  ///< deadlines; index 0 is unused
extern DWORD DelayDeadline;                ///< deadline of the running Delay
extern DWORD RandomSeed;                   ///< state of the random generator

/// FrameDelta = 0, FrameClock = now.
void ResetFrameClock();
/// The frame timing step: FrameDelta from the ticks since FrameClock, then FrameClock = now.
void UpdateFrameDelta();
/// The loop's blink step: toggles Blink when its deadline has come.
void UpdateBlink();

/// Slot n (1..10) expires ms from now. 1, or the error report's 0 for a bad n.
int SetWait(int n, int ms);
/// Slot n back to WAIT_IDLE. 1, or the error report's 0 for a bad n.
int InitWait(int n);
/// 1 when the tick count is past slot n's deadline (strictly greater), else 0.
int WaitDone(int n);
/// All slots idle, then elInput::EndCapture.
void InitWaits();
/// Spins on the tick count until ms have passed, then resets the frame clock.
void Delay(int ms);

/// Starts the random generator's sequence from seed (the start seeds it from the time).
void SeedRandom(DWORD seed);
/// Next number of the 32-bit linear congruential generator, 0..32767.
int Random();

}  // namespace elSystem
