// The parts of the web backend (platform/web), for the backend's own use.
#pragma once

#include <memory>

#include "platform/core/draw/engine.h"
#include "platform/core/window/pictures.h"

namespace pf::web {

// Device-context text through the browser's Canvas 2D (text_engine.cpp).
draw::Engine& CanvasTextEngine();
// A canvas of the pictures of message boxes and dialogs (picture_canvas.cpp).
std::unique_ptr<draw::WindowCanvas> NewBrowserCanvas();

}  // namespace pf::web
