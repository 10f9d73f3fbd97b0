// Fonts on Pango: the family, weight and style asked for, and the size that
// makes the cell (ascent + descent) the height asked for.
#include "platform/pango/fonts.h"

#include <algorithm>
#include <cmath>

#include "platform/core/draw/faces.h"

namespace pf::pango {

using namespace draw;

namespace {

constexpr int DefaultCellHeight = 16;
constexpr int MaxCellHeight = 2048;

PangoContext* MakeContext(cairo_antialias_t antialias) {
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, antialias);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    return context;
}

}  // namespace

// Two contexts, made on first use: antialiased and not.
PangoContext* ContextFor(bool antialias) {
    static PangoContext* smooth = MakeContext(CAIRO_ANTIALIAS_GRAY);
    static PangoContext* mono = MakeContext(CAIRO_ANTIALIAS_NONE);
    return antialias ? smooth : mono;
}

namespace {

struct UnitMetrics {
    double ascent, descent, averageWidth;  // per pixel of em size
    double underline = -0.1, underlineThickness = 0.05;  // the underline's top above the baseline
};

UnitMetrics MeasureFace(const PangoFontDescription* description) {
    constexpr double Probe = 1024;
    PangoFontDescription* probe = pango_font_description_copy(description);
    pango_font_description_set_absolute_size(probe, Probe * PANGO_SCALE);
    PangoFontMetrics* m = pango_context_get_metrics(ContextFor(true), probe, nullptr);
    UnitMetrics unit{pango_font_metrics_get_ascent(m) / (Probe * PANGO_SCALE),
                     pango_font_metrics_get_descent(m) / (Probe * PANGO_SCALE),
                     pango_font_metrics_get_approximate_char_width(m) / (Probe * PANGO_SCALE),
                     pango_font_metrics_get_underline_position(m) / (Probe * PANGO_SCALE),
                     pango_font_metrics_get_underline_thickness(m) / (Probe * PANGO_SCALE)};
    pango_font_metrics_unref(m);
    pango_font_description_free(probe);
    if (!(unit.ascent > 0) || !(unit.descent >= 0)) unit = {0.88, 0.12, 0.5};
    if (!(unit.underlineThickness > 0) || !std::isfinite(unit.underline)) {
        unit.underline = -0.1;
        unit.underlineThickness = 0.05;
    }
    return unit;
}

}  // namespace

std::shared_ptr<PangoFont> MakeFont(const FontRequest& request) {
    auto font = std::make_shared<PangoFont>();
    font->request = request;
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(
        d, request.family.empty() ? GothicFamily : request.family.c_str());
    int weight = request.weight <= 0 ? 400 : std::clamp(request.weight, 100, 1000);
    pango_font_description_set_weight(d, PangoWeight(weight));
    if (request.italic) pango_font_description_set_style(d, PANGO_STYLE_ITALIC);
    font->description = d;

    // The cell (ascent + descent) is the height asked for; a negative height
    // asks for the em size instead.
    UnitMetrics unit = MeasureFace(d);
    double perEm = unit.ascent + unit.descent;
    long long asked = request.height;
    int cell =
        asked > 0 ? int(std::min<long long>(asked, MaxCellHeight))
        : asked < 0
            ? int(std::clamp<long long>(std::llround(double(-asked) * perEm), 1, MaxCellHeight))
            : DefaultCellHeight;
    double em = cell / perEm;
    pango_font_description_set_absolute_size(d, em * PANGO_SCALE);
    font->metrics.ascent = int(std::lround(cell * unit.ascent / perEm));
    font->metrics.descent = cell - font->metrics.ascent;
    // The font's underline position, kept inside the cell: at most its last rows.
    font->underlineRows = std::clamp(int(std::lround(em * unit.underlineThickness)), 1, cell);
    font->underlineTop = std::clamp(font->metrics.ascent - int(std::lround(em * unit.underline)), 0,
                                    cell - font->underlineRows);
    font->metrics.averageWidth = std::max(1, int(std::lround(em * unit.averageWidth)));
    return font;
}

}  // namespace pf::pango
