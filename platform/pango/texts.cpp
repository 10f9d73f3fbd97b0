// Texts laid out with Pango: lines aligned in their room, a cache of the
// recent ones within a budget of entries and bytes, and their rendering into
// planes of coverage (turned by the font's escapement).
#include "platform/pango/texts.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <string>
#include <unordered_map>

#include "platform/core/draw/text_layout.h"
#include "platform/pango/fonts.h"

namespace pf::pango {

using namespace draw;

namespace {

constexpr std::size_t MaxPlaneBytes = std::size_t(64) << 20;
constexpr int MaxPlaneReach = 16383;  // Cairo's images are at most 32767 pixels a side

std::unique_ptr<Laid> LayOut(const TextJob& job) {
    auto laid = std::make_unique<Laid>();
    laid->font = job.font;
    laid->antialias = job.antialias;
    if (job.utf8.empty()) return laid;
    const PangoFont& font = Resolved(*job.font);
    PangoLayout* layout = pango_layout_new(ContextFor(job.antialias));
    laid->layout = layout;
    pango_layout_set_font_description(layout, font.description);
    // The underline is drawn with the lines (Render), inside their cells.
    if (font.request.strikeOut) {
        PangoAttrList* attributes = pango_attr_list_new();
        pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
    }
    if (!job.lines) pango_layout_set_single_paragraph_mode(layout, TRUE);
    int room = job.wrapWidth > 0 ? job.wrapWidth : job.alignWidth;
    if (job.wrapWidth > 0) {
        pango_layout_set_width(layout, std::min(job.wrapWidth, 1 << 20) * PANGO_SCALE);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    if (g_utf8_validate(job.utf8.data(), gssize(job.utf8.size()), nullptr)) {
        pango_layout_set_text(layout, job.utf8.data(), int(job.utf8.size()));
    } else {
        gchar* valid = g_utf8_make_valid(job.utf8.data(), gssize(job.utf8.size()));
        pango_layout_set_text(layout, valid, -1);
        g_free(valid);
    }

    const int cell = font.metrics.ascent + font.metrics.descent;
    const int count = pango_layout_get_line_count(layout);
    for (int i = 0; i < count; ++i) {
        Line line{pango_layout_get_line_readonly(layout, i), 0, i * cell, 0, {}};
        PangoRectangle logical;
        pango_layout_line_get_pixel_extents(line.line, &line.ink, &logical);
        line.width = logical.width;
        line.x = AlignedX(job.align, room, line.width);
        laid->lines.push_back(line);
        laid->extent.cx = std::max<LONG>(laid->extent.cx, line.width);
    }
    laid->extent.cy = count * cell;
    return laid;
}

TextCache<Laid>& Texts() {
    static TextCache<Laid>& cache = *new TextCache<Laid>;
    return cache;
}

}  // namespace

Laid& LaidText(const TextJob& job) { return Texts().Get(job, LayOut); }

void Rendered(const TextImage& image) { Texts().Rendered(image); }

namespace {

std::vector<std::uint8_t> TakePlane(cairo_surface_t* surface, int width, int height) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    std::vector<std::uint8_t> plane(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(&plane[std::size_t(y) * std::size_t(width)], data + std::size_t(y) * stride,
                    std::size_t(width));
    return plane;
}

// A plane of coverage drawn by draw() in the job's coordinates.
template <typename Draw>
std::vector<std::uint8_t> DrawPlane(const TextImage& image, double angle, bool antialias,
                                    Draw draw) {
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_A8, image.width, image.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return std::vector<std::uint8_t>(std::size_t(image.width) * std::size_t(image.height));
    }
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, antialias ? CAIRO_ANTIALIAS_GRAY : CAIRO_ANTIALIAS_NONE);
    cairo_translate(cr, image.originX, image.originY);
    cairo_rotate(cr, -angle);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    draw(cr);
    std::vector<std::uint8_t> plane = TakePlane(surface, image.width, image.height);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return plane;
}

}  // namespace

std::shared_ptr<const TextImage> Render(const Laid& laid) {
    auto image = std::make_shared<TextImage>();
    image->extent = laid.extent;
    if (laid.lines.empty()) return image;
    const FontMetrics& metrics = laid.font->metrics;
    std::vector<LineBox> boxes;
    for (const Line& l : laid.lines)
        boxes.push_back(
            LineBox{l.x, l.top, l.width,
                    RECT{l.ink.x, l.ink.y, l.ink.x + l.ink.width, l.ink.y + l.ink.height}});
    double angle = 0;
    if (!PlaceLines(boxes, metrics, laid.font->request.escapement, MaxPlaneReach, MaxPlaneBytes,
                    *image, angle))
        return image;

    const PangoFont& font = Resolved(*laid.font);
    image->ink = DrawPlane(*image, angle, laid.antialias, [&](cairo_t* cr) {
        for (const Line& l : laid.lines) {
            cairo_move_to(cr, l.x, l.top + metrics.ascent);
            pango_cairo_show_layout_line(cr, l.line);
            if (font.request.underline && l.width > 0) {
                cairo_rectangle(cr, l.x, l.top + font.underlineTop, l.width, font.underlineRows);
                cairo_fill(cr);
            }
        }
    });
    if (laid.font->request.escapement % 3600 != 0) {
        image->cellPlane = DrawPlane(*image, angle, laid.antialias, [&](cairo_t* cr) {
            for (const RECT& r : image->cells)
                cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
            cairo_fill(cr);
        });
        image->cells.clear();
    }
    return image;
}

}  // namespace pf::pango
