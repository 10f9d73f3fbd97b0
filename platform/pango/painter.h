// The painter of the module "pango": filled and stroked paths on a canvas,
// through Cairo.
#pragma once
#include <memory>

#include "platform/core/draw/engine.h"

namespace pf::pango {

// A painter of the canvas inside bounds (within the canvas, not empty).
std::unique_ptr<draw::Painter::Impl> NewCairoPainter(const Canvas& target, const RECT& bounds);

}  // namespace pf::pango
