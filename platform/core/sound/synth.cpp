// The synthesiser through its module.
#include "platform/core/sound/synth.h"

#include "platform/core/system/module.h"

EL_MODULE_LINKED(fluidsynth);

namespace pf::sound {
namespace {

SynthOpener opener = nullptr;

}  // namespace

std::unique_ptr<Synth> OpenModuleSynth(int rate, const std::string& soundfont, std::string& error) {
    auto* module =
        static_cast<const SynthModule*>(LoadModule("fluidsynth", el_fluidsynth_module, error));
    return module ? module->open(rate, soundfont, error) : nullptr;
}

std::unique_ptr<Synth> OpenSynth(int rate, const std::string& soundfont, std::string& error) {
    return opener ? opener(rate, soundfont, error) : OpenModuleSynth(rate, soundfont, error);
}

void UseSynthOpener(SynthOpener open) { opener = open; }

}  // namespace pf::sound
