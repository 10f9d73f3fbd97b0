// The module "pango": the drawing engine (fonts, text, paths) and the
// desktop's box pictures, on Pango and Cairo.
#pragma once
#include <memory>
#include <string>

#include "platform/core/draw/window_canvas.h"

namespace pf {

namespace draw {
class Engine;  // platform/core/draw/engine.h
}

struct PangoModule {
    draw::Engine* engine;
    std::unique_ptr<draw::WindowCanvas> (*newCanvas)();
};

// The module, loaded at the first call; null when it cannot be (a line on
// stderr, once, says why).
const PangoModule* Pango();

}  // namespace pf
