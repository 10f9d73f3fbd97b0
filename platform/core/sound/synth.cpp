// The synthesiser through its module.
#include "platform/core/sound/synth.h"

#include "platform/core/system/module.h"

// Gets a synthesiser by loading the fluidsynth module and calling its open function; if either
// step fails, the result is null.
MORIVEL_MODULE_LINKED(fluidsynth);

namespace pf::sound {

std::unique_ptr<Synth> OpenSynth(int rate, const std::string& soundfont, std::string& error) {
    auto* module = static_cast<const SynthModule*>(LoadModule("fluidsynth", morivel_fluidsynth_module, error));
    return module ? module->open(rate, soundfont, error) : nullptr;
}

}  // namespace pf::sound
