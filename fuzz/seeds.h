// Small seed corpora, made here from the program's own pictures and sound
// and the bitmap and WAVE builders of the tests.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "fuzz/targets.h"

namespace fuzz {

using Seeds = std::vector<std::pair<std::string, Bytes>>;

Seeds BmpSeeds();
Seeds BitmapLoadSeeds();
Seeds SaveFileSeeds();
Seeds InputScriptSeeds();
Seeds OptionsSeeds();
Seeds PathsSeeds();
Seeds WaveLoadSeeds();
Seeds MciSeeds();
Seeds MidiSeeds();

}  // namespace fuzz
