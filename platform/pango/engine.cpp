// Fonts and text on Pango and Cairo: the engine of the module "pango".
#include "platform/pango/parts.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <unordered_map>

#include "platform/core/draw/faces.h"

namespace pf::pango {

using namespace draw;

namespace {

class PangoFont final : public Font {
public:
    ~PangoFont() override {
        if (description) pango_font_description_free(description);
    }
    PangoFontDescription* description = nullptr;
};

const PangoFont& Resolved(const Font& font) { return static_cast<const PangoFont&>(font); }

constexpr double Pi = 3.14159265358979323846;
constexpr int DefaultCellHeight = 16;
constexpr int MaxCellHeight = 2048;
constexpr std::size_t MaxPlaneBytes = std::size_t(64) << 20;
constexpr int MaxPlaneReach = 16383;  // Cairo's images are at most 32767 pixels a side

PangoContext* MakeContext(cairo_antialias_t antialias) {
    PangoContext* context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, antialias);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    return context;
}

// Two contexts, made on first use: antialiased and not.
PangoContext* ContextFor(bool antialias) {
    static PangoContext* smooth = MakeContext(CAIRO_ANTIALIAS_GRAY);
    static PangoContext* mono = MakeContext(CAIRO_ANTIALIAS_NONE);
    return antialias ? smooth : mono;
}

struct UnitMetrics {
    double ascent, descent, averageWidth;  // per pixel of em size
};

UnitMetrics MeasureFace(const PangoFontDescription* description) {
    constexpr double Probe = 1024;
    PangoFontDescription* probe = pango_font_description_copy(description);
    pango_font_description_set_absolute_size(probe, Probe * PANGO_SCALE);
    PangoFontMetrics* m = pango_context_get_metrics(ContextFor(true), probe, nullptr);
    UnitMetrics unit{pango_font_metrics_get_ascent(m) / (Probe * PANGO_SCALE),
                     pango_font_metrics_get_descent(m) / (Probe * PANGO_SCALE),
                     pango_font_metrics_get_approximate_char_width(m) / (Probe * PANGO_SCALE)};
    pango_font_metrics_unref(m);
    pango_font_description_free(probe);
    if (!(unit.ascent > 0) || !(unit.descent >= 0)) unit = {0.88, 0.12, 0.5};
    return unit;
}

std::shared_ptr<PangoFont> MakeFont(const FontRequest& request) {
    auto font = std::make_shared<PangoFont>();
    font->request = request;
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, request.family.empty() ? GothicFamily
                                                                : request.family.c_str());
    int weight = request.weight <= 0 ? 400 : std::clamp(request.weight, 100, 1000);
    pango_font_description_set_weight(d, PangoWeight(weight));
    if (request.italic) pango_font_description_set_style(d, PANGO_STYLE_ITALIC);
    font->description = d;

    // The cell (ascent + descent) is the height asked for; a negative height
    // asks for the em size instead.
    UnitMetrics unit = MeasureFace(d);
    double perEm = unit.ascent + unit.descent;
    long long asked = request.height;
    int cell = asked > 0   ? int(std::min<long long>(asked, MaxCellHeight))
               : asked < 0 ? int(std::clamp<long long>(std::llround(double(-asked) * perEm), 1,
                                                       MaxCellHeight))
                           : DefaultCellHeight;
    double em = cell / perEm;
    pango_font_description_set_absolute_size(d, em * PANGO_SCALE);
    font->metrics.ascent = int(std::lround(cell * unit.ascent / perEm));
    font->metrics.descent = cell - font->metrics.ascent;
    font->metrics.averageWidth = std::max(1, int(std::lround(em * unit.averageWidth)));
    return font;
}

// ---- Laid-out texts, kept for reuse ----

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
    std::shared_ptr<const Font> font;
    PangoLayout* layout = nullptr;
    std::vector<Line> lines;
    SIZE extent{0, 0};
    bool antialias = true;
    std::shared_ptr<const TextImage> image;  // rendered on first use
};

int AlignedX(TextAlign align, int room, int width) {
    switch (align) {
        case TextAlign::Left: break;
        case TextAlign::Centre: return (room - width) / 2;
        case TextAlign::Right: return room - width;
    }
    return 0;
}

std::unique_ptr<Laid> LayOut(const TextJob& job) {
    auto laid = std::make_unique<Laid>();
    laid->font = job.font;
    laid->antialias = job.antialias;
    if (job.utf8.empty()) return laid;
    const PangoFont& font = Resolved(*job.font);
    PangoLayout* layout = pango_layout_new(ContextFor(job.antialias));
    laid->layout = layout;
    pango_layout_set_font_description(layout, font.description);
    if (font.request.underline || font.request.strikeOut) {
        PangoAttrList* attributes = pango_attr_list_new();
        if (font.request.underline)
            pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (font.request.strikeOut)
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

class LaidCache {
public:
    Laid& Get(const TextJob& job) {
        std::string key = KeyOf(job);
        auto found = index_.find(key);
        if (found != index_.end()) {
            entries_.splice(entries_.begin(), entries_, found->second);
            return *found->second->laid;
        }
        entries_.push_front(Entry{key, LayOut(job)});
        index_.emplace(std::move(key), entries_.begin());
        Trim();
        return *entries_.front().laid;
    }
    // Counts an image made for an entry towards the budget.
    void Rendered(const TextImage& image) {
        bytes_ += image.ink.size() + image.cellPlane.size();
        Trim();
    }

private:
    struct Entry {
        std::string key;
        std::unique_ptr<Laid> laid;
    };
    static constexpr std::size_t MaxEntries = 256;
    static constexpr std::size_t MaxBytes = std::size_t(16) << 20;

    static std::string KeyOf(const TextJob& job) {
        const FontRequest& f = job.font->request;
        const int numbers[] = {f.height, f.weight, f.italic, f.underline, f.strikeOut,
                               f.escapement, job.lines, job.wrapWidth, int(job.align),
                               job.alignWidth, job.antialias, int(f.family.size())};
        std::string key(reinterpret_cast<const char*>(numbers), sizeof numbers);
        key += f.family;
        key += job.utf8;
        return key;
    }
    static std::size_t BytesOf(const Laid& laid) {
        return laid.image ? laid.image->ink.size() + laid.image->cellPlane.size() : 0;
    }
    void Trim() {
        // The newest entry stays, so a reference handed out remains valid.
        while (entries_.size() > 1 && (entries_.size() > MaxEntries || bytes_ > MaxBytes)) {
            bytes_ -= std::min(bytes_, BytesOf(*entries_.back().laid));
            index_.erase(entries_.back().key);
            entries_.pop_back();
        }
    }

    std::list<Entry> entries_;  // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::size_t bytes_ = 0;
};

LaidCache& Texts() {
    static LaidCache& cache = *new LaidCache;
    return cache;
}

// ---- Rendering ----

struct Box {
    double left, top, right, bottom;
    void Add(double l, double t, double r, double b) {
        left = std::min(left, l), top = std::min(top, t);
        right = std::max(right, r), bottom = std::max(bottom, b);
    }
};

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
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, image.width, image.height);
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

std::shared_ptr<const TextImage> Render(const Laid& laid) {
    auto image = std::make_shared<TextImage>();
    image->extent = laid.extent;
    if (laid.lines.empty()) return image;
    const FontMetrics& metrics = laid.font->metrics;
    const int cell = metrics.ascent + metrics.descent;

    Box box{0, 0, 0, 0};
    for (const Line& l : laid.lines) {
        box.Add(l.x, l.top, l.x + l.width, l.top + cell);
        double baseline = l.top + metrics.ascent;
        box.Add(l.x + l.ink.x, baseline + l.ink.y, l.x + l.ink.x + l.ink.width,
                baseline + l.ink.y + l.ink.height);
    }
    const int tenths = laid.font->request.escapement % 3600;
    const bool rotated = tenths != 0;
    const double angle = tenths / 10.0 * Pi / 180;
    // The box turned counter-clockwise about the origin, and two pixels to spare.
    Box turned{1e30, 1e30, -1e30, -1e30};
    const double c = std::cos(angle), s = std::sin(angle);
    for (double x : {box.left, box.right})
        for (double y : {box.top, box.bottom})
            turned.Add(x * c + y * s, y * c - x * s, x * c + y * s, y * c - x * s);
    // Planes reach at most MaxPlaneReach from the origin each way: with the
    // origin on a canvas that is all that can show.
    auto reach = [](double v) { return int(std::clamp(v, -double(MaxPlaneReach), double(MaxPlaneReach))); };
    int left = reach(std::floor(turned.left) - 2), top = reach(std::floor(turned.top) - 2);
    int right = reach(std::ceil(turned.right) + 2), bottom = reach(std::ceil(turned.bottom) + 2);
    image->width = right - left;
    image->height = bottom - top;
    image->originX = -left;
    image->originY = -top;
    if (double(image->width) * image->height > double(MaxPlaneBytes)) {
        image->width = image->height = 0;
        return image;
    }

    image->ink = DrawPlane(*image, angle, laid.antialias, [&](cairo_t* cr) {
        for (const Line& l : laid.lines) {
            cairo_move_to(cr, l.x, l.top + metrics.ascent);
            pango_cairo_show_layout_line(cr, l.line);
        }
    });
    for (const Line& l : laid.lines)
        image->cells.push_back(RECT{l.x, l.top, l.x + l.width, l.top + cell});
    if (rotated) {
        image->cellPlane = DrawPlane(*image, angle, laid.antialias, [&](cairo_t* cr) {
            for (const RECT& r : image->cells)
                cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
            cairo_fill(cr);
        });
        image->cells.clear();
    }
    return image;
}

class PangoEngine final : public Engine {
public:
    std::shared_ptr<const Font> OpenFont(const FontRequest& request) override {
        for (std::size_t i = 0; i < recent_.size(); ++i)
            if (recent_[i]->request == request) {
                std::rotate(recent_.begin(), recent_.begin() + long(i), recent_.begin() + long(i) + 1);
                return recent_.front();
            }
        recent_.insert(recent_.begin(), MakeFont(request));
        if (recent_.size() > 16) recent_.pop_back();
        return recent_.front();
    }

    std::shared_ptr<const TextImage> RenderText(const TextJob& job) override {
        Laid& laid = Texts().Get(job);
        if (!laid.image) {
            laid.image = Render(laid);
            Texts().Rendered(*laid.image);
        }
        return laid.image;
    }

    SIZE MeasureText(const TextJob& job) override { return Texts().Get(job).extent; }

private:
    std::vector<std::shared_ptr<const Font>> recent_;  // most recent first
};

}  // namespace

draw::Engine& TheEngine() {
    static auto& engine = *new PangoEngine;
    return engine;
}

}  // namespace pf::pango
