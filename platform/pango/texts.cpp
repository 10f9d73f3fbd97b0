// Texts laid out with Pango: lines aligned in their room, a cache of the
// recent ones within a budget of entries and bytes, and their rendering into
// planes of coverage (turned by the font's escapement).
#include "platform/pango/texts.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <list>
#include <string>
#include <unordered_map>

#include "platform/pango/fonts.h"

namespace pf::pango {

using namespace draw;

namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr std::size_t MaxPlaneBytes = std::size_t(64) << 20;
constexpr int MaxPlaneReach = 16383;  // Cairo's images are at most 32767 pixels a side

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
    static constexpr std::size_t MaxEntries = 1024;
    static constexpr std::size_t MaxBytes = std::size_t(16) << 20;

    static std::string KeyOf(const TextJob& job) {
        const FontRequest& f = job.font->request;
        const int numbers[] = {f.height,       f.weight,       f.italic,      f.underline,
                               f.strikeOut,    f.escapement,   job.lines,     job.wrapWidth,
                               int(job.align), job.alignWidth, job.antialias, int(f.family.size())};
        std::string key(reinterpret_cast<const char*>(numbers), sizeof numbers);
        key += f.family;
        key += job.utf8;
        return key;
    }
    static std::size_t BytesOf(const Laid& laid) {
        return laid.image ? laid.image->ink.size() + laid.image->cellPlane.size() : 0;
    }
    // Over the budget, entries leave at random among all but the newest eighth:
    // texts drawn in turn in a cycle longer than the cache then mostly stay
    // (dropping the oldest would drop the next one needed, every time). The
    // newest entry always stays, so a reference handed out remains valid.
    void Trim() {
        while (entries_.size() > 1 && (entries_.size() > MaxEntries || bytes_ > MaxBytes)) {
            const std::size_t older =
                entries_.size() - std::max<std::size_t>(1, entries_.size() / 8);
            auto victim = std::prev(entries_.end());
            for (std::size_t steps = NextRandom() % older; steps > 0; --steps) --victim;
            bytes_ -= std::min(bytes_, BytesOf(*victim->laid));
            index_.erase(victim->key);
            entries_.erase(victim);
        }
    }
    // xorshift32: the same choices in every run.
    std::uint32_t NextRandom() {
        random_ ^= random_ << 13;
        random_ ^= random_ >> 17;
        random_ ^= random_ << 5;
        return random_;
    }

    std::list<Entry> entries_;  // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::size_t bytes_ = 0;
    std::uint32_t random_ = 2463534242u;
};

LaidCache& Texts() {
    static LaidCache& cache = *new LaidCache;
    return cache;
}

}  // namespace

Laid& LaidText(const TextJob& job) { return Texts().Get(job); }

void Rendered(const TextImage& image) { Texts().Rendered(image); }

namespace {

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
    auto reach = [](double v) {
        return int(std::clamp(v, -double(MaxPlaneReach), double(MaxPlaneReach)));
    };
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

}  // namespace pf::pango
