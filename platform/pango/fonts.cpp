// Fonts on Pango: the family, weight and style asked for, at the size of the
// cell the request asks for (text_layout.h).
#include "platform/pango/fonts.h"

#include <algorithm>
#include <cmath>

#include "platform/core/draw/faces.h"
#include "platform/core/draw/text_layout.h"

namespace pf::pango {

using namespace draw;

namespace {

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

FaceMetrics MeasureFace(const PangoFontDescription* description) {
    constexpr double Probe = 1024;
    PangoFontDescription* probe = pango_font_description_copy(description);
    pango_font_description_set_absolute_size(probe, Probe * PANGO_SCALE);
    PangoFontMetrics* m = pango_context_get_metrics(ContextFor(true), probe, nullptr);
    FaceMetrics unit{pango_font_metrics_get_ascent(m) / (Probe * PANGO_SCALE),
                     pango_font_metrics_get_descent(m) / (Probe * PANGO_SCALE),
                     pango_font_metrics_get_approximate_char_width(m) / (Probe * PANGO_SCALE),
                     pango_font_metrics_get_underline_position(m) / (Probe * PANGO_SCALE),
                     pango_font_metrics_get_underline_thickness(m) / (Probe * PANGO_SCALE)};
    pango_font_metrics_unref(m);
    pango_font_description_free(probe);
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

    const CellFont cell = CellFor(request, MeasureFace(d));
    pango_font_description_set_absolute_size(d, cell.em * PANGO_SCALE);
    font->metrics = cell.metrics;
    font->underlineTop = cell.underlineTop;
    font->underlineRows = cell.underlineRows;
    return font;
}

}  // namespace pf::pango
