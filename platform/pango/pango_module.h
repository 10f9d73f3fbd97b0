// The module "pango": the text engine and the canvas of the desktop's box
// pictures, on Pango and Cairo.
#pragma once
#include <memory>
#include <string>

#include "platform/core/draw/engine.h"

namespace pf {

namespace picture {
class Canvas;
}

struct PangoModule {
    draw::Engine* engine;
    std::unique_ptr<picture::Canvas> (*newCanvas)();
};

// The module, loaded at the first call; null when it cannot be (a line on
// stderr, once, says why).
const PangoModule* Pango();

}  // namespace pf
