// Texts laid out with Pango, kept for reuse, and rendered into planes of
// coverage on first use.
#pragma once
// The platform's types come before GLib's, which spells TRUE and FALSE as macros.
#include "platform/core/draw/engine.h"

#include <pango/pangocairo.h>

#include <memory>
#include <vector>

namespace pf::pango {

struct Line {
    PangoLayoutLine* line;  // owned by the layout
    int x, top;             // of its cell, relative to the job's origin
    int width;
    PangoRectangle ink;  // relative to the line's baseline origin
};

struct Laid {
    ~Laid() {
        if (layout) g_object_unref(layout);
    }
    std::shared_ptr<const draw::Font> font;
    PangoLayout* layout = nullptr;
    std::vector<Line> lines;
    SIZE extent{0, 0};
    bool antialias = true;
    std::shared_ptr<const draw::TextImage> image;  // rendered on first use
};

// The laid-out text of a job, from the cache of recent ones (the reference
// stays valid until the next call); Rendered counts an image made for an
// entry towards the cache's budget.
Laid& LaidText(const draw::TextJob& job);
void Rendered(const draw::TextImage& image);
// The text's planes: its ink and, when turned, its cells.
std::shared_ptr<const draw::TextImage> Render(const Laid& laid);

}  // namespace pf::pango
