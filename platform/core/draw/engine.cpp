// The engine's calls, passed to the module; without it fonts keep their
// requested size and nothing is drawn.
#include "platform/core/draw/engine.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/draw/pango_module.h"
#include "platform/core/system/backend.h"
#include "platform/core/system/module.h"
#include "platform/run.h"

EL_MODULE_LINKED(pango);

namespace pf {

const PangoModule* Pango() {
    static const PangoModule* module = [] {
        std::string error;
        auto* m = static_cast<const PangoModule*>(LoadModule("pango", el_pango_module, error));
        if (!m)
            std::fprintf(stderr, "%s: %s; text and shapes are not drawn\n", pf::ProgramName(),
                         error.c_str());
        return m;
    }();
    return module;
}

namespace draw {
namespace {

Engine* TheEngine() {
    if (Engine* own = CurrentBackend().DrawingEngine()) return own;
    const PangoModule* module = Pango();
    return module ? module->engine : nullptr;
}

}  // namespace

std::shared_ptr<const Font> OpenFont(const FontRequest& request) {
    if (Engine* engine = TheEngine()) return engine->OpenFont(request);
    auto font = std::make_shared<Font>();
    font->request = request;
    long long asked = request.height;
    // Both signs of height count as a cell height here. Widening to long long lets even the lowest
    // int be negated, and 2048 caps the result: 0 gives 16, -20 gives 20, 5000 gives 2048.
    int cell = asked == 0 ? 16 : int(std::min<long long>(asked > 0 ? asked : -asked, 2048));
    // Ascent and descent add up to the cell: 16 gives 14 and 2, with an average width of 8. The
    // max keeps the width at 1 for a cell of 1.
    font->metrics = FontMetrics{cell - cell / 8, cell / 8, std::max(1, cell / 2)};
    return font;
}

std::shared_ptr<const TextImage> RenderText(const TextJob& job) {
    if (Engine* engine = TheEngine()) return engine->RenderText(job);
    return std::make_shared<TextImage>();
}

SIZE MeasureText(const TextJob& job) {
    if (Engine* engine = TheEngine()) return engine->MeasureText(job);
    return SIZE{0, 0};
}

}  // namespace draw
}  // namespace pf
