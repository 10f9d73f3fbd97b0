// The sound service: the output, the regular work on the program's thread,
// and the memory the mixer may still be reading.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/types.h"

namespace pf::sound {

// Opens the output on first use. False when there is none: audio is off, or
// no device opened (told once on stderr).
bool OutputReady();
// Called often on the program's thread (message pumping, presentation, waits,
// sound calls): a clocked output catches up with the clock, the music stream is
// topped up, ends of music are told, memory the mixer let go of is freed.
void Service();
// How long a backend may block waiting for events between two services.
int WaitSliceMs();
// Keeps memory alive until the mixer can no longer be reading it.
void Retire(std::shared_ptr<const void> memory);
// Changes each time the output is closed, so that objects of an earlier run
// leave the voices of a later one alone.
std::uint32_t Session();
// The output finishes where it is (a capture file is completed; a device is
// left for the exit), for an end of the process without the platform's
// teardown.
void FinishOutput();
// The platform's end: the output finishes (a capture file is completed). With
// processEnds, a device may be left for the process's exit to release.
void CloseOutput(bool processEnds = false);

// The simple beep: a short tone whose pitch tells the MessageBeep type.
std::vector<std::int16_t> BeepTone(int sampleRate, UINT type);
void PlayBeep(UINT type);

}  // namespace pf::sound
