// The parts of the web backend (platform/web), for the backend's own use.
#pragma once

#include "platform/core/draw/engine.h"

namespace pf::web {

// Device-context text through the browser's Canvas 2D (text_engine.cpp).
draw::Engine& CanvasTextEngine();

}  // namespace pf::web
