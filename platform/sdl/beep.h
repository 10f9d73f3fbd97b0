// The simple beep: a short tone through SDL audio when a device opens.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace pf::sdl {

// Mono signed 16-bit samples of the tone for a MessageBeep type.
std::vector<std::int16_t> BeepTone(int sampleRate, UINT type);
// Queues the tone; opens the audio device on first use. Silent when no device opens.
void PlayBeep(UINT type);
void CloseBeep();

}  // namespace pf::sdl
