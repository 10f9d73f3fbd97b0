// Window pictures drawn with Cairo and Pango.
#include "platform/pango/parts.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace pf::pango {
namespace {

using draw::Align;
using draw::Box;
using draw::Colour;
using draw::Point;
using draw::TextStyle;

constexpr const char* DefaultFamily = "IPAPGothic";
// The narrowest that DrawText squeezes a line: 80 percent of its natural width. Wider text is
// wrapped instead.
constexpr double MinSqueeze = 0.8;

// Builds a layout for the text; the caller releases it with g_object_unref. A wrapWidth of 0 or
// less leaves lines unbroken except at line ends in the text.
PangoLayout* MakeLayout(cairo_t* cr, const std::string& utf8, const TextStyle& style,
                        int wrapWidth) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, style.family.empty() ? DefaultFamily
                                                                 : style.family.c_str());
    // Pango counts in units of 1/1024 pixel, so 16 pixels become 16384. An absolute size is not
    // scaled by the screen resolution.
    pango_font_description_set_absolute_size(font, double(style.pixels) * PANGO_SCALE);
    if (style.bold) pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    pango_layout_set_font_description(layout, font);
    // The layout has taken its own copy of the description.
    pango_font_description_free(font);
    if (wrapWidth > 0) {
        pango_layout_set_width(layout, wrapWidth * PANGO_SCALE);
        // Breaks between words, and inside a word only when it does not fit on a line by itself.
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_text(layout, utf8.c_str(), int(utf8.size()));
    return layout;
}

void SetColour(cairo_t* cr, Colour c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

class CairoCanvas final : public draw::WindowCanvas {
public:
    ~CairoCanvas() override { Release(); }

    bool Resize(int width, int height) override {
        // At an unchanged size the picture is kept; any other size starts again with a new
        // surface, which Cairo clears to zero.
        if (width == width_ && height == height_ && cr_) return true;
        Release();
        if (width <= 0 || height <= 0) return false;
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
            Release();
            return false;
        }
        cr_ = cairo_create(surface_);
        width_ = width;
        height_ = height;
        return true;
    }
    int Width() const override { return width_; }
    int Height() const override { return height_; }

    void Fill(const Box& r, Colour c) override {
        if (!cr_) return;
        SetColour(cr_, c);
        cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
        cairo_fill(cr_);
    }

    void DottedOutline(const Box& r, Colour c) override {
        if (!cr_ || r.w <= 0 || r.h <= 0) return;
        SetColour(cr_, c);
        for (int x = r.x; x < r.x + r.w; x += 2) {
            cairo_rectangle(cr_, x, r.y, 1, 1);
            cairo_rectangle(cr_, x, r.y + r.h - 1, 1, 1);
        }
        for (int y = r.y; y < r.y + r.h; y += 2) {
            cairo_rectangle(cr_, r.x, y, 1, 1);
            cairo_rectangle(cr_, r.x + r.w - 1, y, 1, 1);
        }
        cairo_fill(cr_);
    }

    void Polygon(const std::vector<Point>& corners, Colour fill, Colour outline) override {
        if (!cr_ || corners.empty()) return;
        for (const Point& p : corners) cairo_line_to(cr_, p.x, p.y);
        cairo_close_path(cr_);
        FillAndOutline(fill, &outline);
    }

    void Circle(Point centre, double radius, Colour fill, const Colour* outline) override {
        if (!cr_) return;
        cairo_arc(cr_, centre.x, centre.y, radius, 0, 2 * M_PI);
        FillAndOutline(fill, outline);
    }

    void Lines(const std::vector<std::vector<Point>>& lines, double width, Colour c) override {
        if (!cr_) return;
        // All lines go into one path and are stroked together. A line of a single point only moves
        // the pen and leaves no mark.
        for (const std::vector<Point>& line : lines) {
            if (line.empty()) continue;
            cairo_move_to(cr_, line[0].x, line[0].y);
            for (std::size_t i = 1; i < line.size(); ++i) cairo_line_to(cr_, line[i].x, line[i].y);
        }
        SetColour(cr_, c);
        cairo_set_line_width(cr_, width);
        cairo_stroke(cr_);
    }

    // Gives the size of the text at its natural width, without the narrowing that DrawText may
    // apply.
    SIZE MeasureText(const std::string& utf8, const TextStyle& style, int wrapWidth) override {
        if (!cr_) return SIZE{0, 0};
        PangoLayout* layout = MakeLayout(cr_, utf8, style, wrapWidth);
        int w = 0, h = 0;
        pango_layout_get_pixel_size(layout, &w, &h);
        g_object_unref(layout);
        return SIZE{w, h};
    }

    void DrawText(const std::string& utf8, const TextStyle& style, const Box& r, Align align,
                  Colour c, bool centreVertically) override;

    // pitch is in bytes although the pointer is to 32-bit pixels. The pointer holds until Resize
    // replaces the surface or the canvas is destroyed.
    const std::uint32_t* Pixels(int& pitch) override {
        if (!cr_) return nullptr;
        // Pending drawing must reach the memory before it is read directly.
        cairo_surface_flush(surface_);
        pitch = cairo_image_surface_get_stride(surface_);
        return reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface_));
    }

private:
    void Release() {
        if (cr_) cairo_destroy(cr_);
        if (surface_) cairo_surface_destroy(surface_);
        cr_ = nullptr;
        surface_ = nullptr;
        width_ = height_ = 0;
    }

    // The path as it stands, filled and then outlined one pixel wide.
    void FillAndOutline(Colour fill, const Colour* outline) {
        SetColour(cr_, fill);
        if (!outline) {
            cairo_fill(cr_);
            return;
        }
        // Keeps the path for the stroke. The stroke is centred on the path, so half of its width
        // lies outside the filled area.
        cairo_fill_preserve(cr_);
        SetColour(cr_, *outline);
        cairo_set_line_width(cr_, 1);
        cairo_stroke(cr_);
    }

    int width_ = 0, height_ = 0;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

void CairoCanvas::DrawText(const std::string& utf8, const TextStyle& style, const Box& r,
                           Align align, Colour c, bool centreVertically) {
    if (!cr_ || r.w <= 0 || r.h <= 0) return;
    // A line a little too wide for a one-line box is narrowed rather than broken
    // (the stand-in fonts run wider than the faces the layouts were made for).
    PangoLayout* layout = MakeLayout(cr_, utf8, style, 0);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    double squeeze = 1;
    bool oneLine = pango_layout_get_line_count(layout) == 1 && r.h < 2 * h;
    if (oneLine && w > r.w && w * MinSqueeze <= r.w) {
        squeeze = double(r.w) / w;
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        PangoContext* context = pango_layout_get_context(layout);
        pango_cairo_context_set_font_options(context, options);
        pango_context_set_round_glyph_positions(context, FALSE);
        cairo_font_options_destroy(options);
        pango_layout_context_changed(layout);
        pango_layout_get_pixel_size(layout, &w, &h);
        squeeze = std::min(1.0, double(r.w) / w);
    } else if (w > r.w) {
        g_object_unref(layout);
        layout = MakeLayout(cr_, utf8, style, r.w);
        pango_layout_get_pixel_size(layout, &w, &h);
    }
    pango_layout_set_alignment(layout, align == Align::Left     ? PANGO_ALIGN_LEFT
                                       : align == Align::Centre ? PANGO_ALIGN_CENTER
                                                                : PANGO_ALIGN_RIGHT);
    int drawn = int(w * squeeze);
    int x = squeeze < 1 || align == Align::Left ? r.x
            : align == Align::Centre            ? r.x + (r.w - drawn) / 2
                                                : r.x + r.w - drawn;
    if (pango_layout_get_width(layout) > 0) x = r.x;
    int y = centreVertically ? r.y + (r.h - h) / 2 : r.y;
    cairo_save(cr_);
    cairo_rectangle(cr_, r.x, r.y, r.w, r.h);
    cairo_clip(cr_);
    SetColour(cr_, c);
    cairo_translate(cr_, x, y);
    cairo_scale(cr_, squeeze, 1);
    cairo_move_to(cr_, 0, 0);
    pango_cairo_show_layout(cr_, layout);
    cairo_restore(cr_);
    g_object_unref(layout);
}

}  // namespace

std::unique_ptr<draw::WindowCanvas> NewCairoCanvas() { return std::make_unique<CairoCanvas>(); }

}  // namespace pf::pango
