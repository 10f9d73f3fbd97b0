// The parts of the module "pango", for its entry.
#pragma once
#include <memory>

#include "platform/core/draw/engine.h"
#include "platform/sdl/canvas.h"

namespace pf::pango {

draw::Engine& TheEngine();
std::unique_ptr<sdl::Canvas> NewCairoCanvas();

}  // namespace pf::pango
