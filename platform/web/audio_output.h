// The sound output of the web backend: the mixer's frames go to the page's
// Web Audio player (page/page.js).
#pragma once
#include <memory>
#include <string>

#include "platform/core/sound/output.h"

namespace pf::web {

// The frames are mixed ahead of what the player has played; with
// followRunClock (a virtual clock) they follow the run's clock instead,
// sample for sample as a headless run mixes them. Null with error set when
// the page has no audio.
std::unique_ptr<sound::Output> OpenWebAudio(bool followRunClock, std::string& error);

}  // namespace pf::web
