// The sound output of the web backend: the mixer's frames go to the page's
// Web Audio player (page/page.js).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/sound/output.h"

namespace pf::web {

// With clockMs (a virtual clock's milliseconds since the start) the frames
// follow that clock, sample for sample as a headless run mixes them;
// otherwise they follow what the player has played. Null with error set
// when the page has no audio.
std::unique_ptr<sound::Output> OpenWebAudio(std::function<std::uint64_t()> clockMs,
                                            std::string& error);

}  // namespace pf::web
