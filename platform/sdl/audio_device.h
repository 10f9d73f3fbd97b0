// The desktop's sound output: the SDL audio device, its callback mixing.
#pragma once
#include <memory>
#include <string>

#include "platform/core/sound/output.h"

namespace pf::sdl {

// Opens the default device for 16-bit stereo at 44.1 or 48 kHz, 1024 frames a
// callback. Null with error set when there is none.
std::unique_ptr<sound::Output> OpenAudioDevice(std::string& error);

}  // namespace pf::sdl
