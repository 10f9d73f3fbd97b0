// The parts of the module "pango", for its entry.
#pragma once
#include <memory>

#include "platform/core/draw/engine.h"
#include "platform/core/draw/window_canvas.h"

namespace pf::pango {

draw::Engine& TheEngine();
std::unique_ptr<draw::WindowCanvas> NewCairoCanvas();

}  // namespace pf::pango
