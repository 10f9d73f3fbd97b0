// Fonts on Pango: a font request resolved to a font description and its
// metrics, and the two contexts (antialiased and not) that texts are laid out in.
#pragma once
// The platform's types come before GLib's, which spells TRUE and FALSE as macros.
#include "platform/core/draw/engine.h"

#include <pango/pangocairo.h>

#include <memory>

namespace pf::pango {

class PangoFont final : public draw::Font {
public:
    ~PangoFont() override {
        if (description) pango_font_description_free(description);
    }
    PangoFontDescription* description = nullptr;
    // The underline's rows: from underlineTop of the cell, underlineRows high.
    int underlineTop = 0, underlineRows = 1;
};

inline const PangoFont& Resolved(const draw::Font& font) {
    return static_cast<const PangoFont&>(font);
}

PangoContext* ContextFor(bool antialias);
std::shared_ptr<PangoFont> MakeFont(const draw::FontRequest& request);

}  // namespace pf::pango
