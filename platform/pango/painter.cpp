// The painter on Cairo: straight onto the canvas when Cairo can take its
// pixels as they are, else through an x8r8g8b8 copy of the bounds.
#include "platform/pango/painter.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/pango/paths.h"

namespace pf::pango {

using namespace draw;

namespace {

void SetColour(cairo_t* cr, DWORD rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

// The 8 x 8 diagonal cross: both diagonals of the tile.
void SetHatch(cairo_t* cr, const Fill& fill) {
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_surface_flush(tile);
    unsigned char* data = cairo_image_surface_get_data(tile);
    int stride = cairo_image_surface_get_stride(tile);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool line = x == y || x + y == 7;
            std::uint32_t pixel = line              ? 0xFF000000u | fill.rgb
                                  : fill.gapsOpaque ? 0xFF000000u | fill.gapRgb
                                                    : 0u;
            std::memcpy(data + y * stride + 4 * x, &pixel, 4);
        }
    cairo_surface_mark_dirty(tile);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(tile);
}

cairo_format_t DirectFormat(const Canvas& c) {
    if (c.pitch % 4 != 0) return CAIRO_FORMAT_INVALID;
    const SurfaceFormat& f = c.format;
    if (f.bpp == 16 && f.rMask == 0xF800 && f.gMask == 0x07E0 && f.bMask == 0x001F)
        return CAIRO_FORMAT_RGB16_565;
    if (f.bpp == 32 && f.rMask == 0xFF0000 && f.gMask == 0x00FF00 && f.bMask == 0x0000FF)
        return CAIRO_FORMAT_RGB24;
    return CAIRO_FORMAT_INVALID;
}

class CairoPainter final : public Painter::Impl {
public:
    CairoPainter(const Canvas& target, const RECT& bounds);
    ~CairoPainter() override;
    void FillPath(const Path& path, const Fill& fill) override;
    void StrokePath(const Path& path, const Stroke& stroke) override;

private:
    Canvas target_;
    RECT bounds_;
    bool direct_ = false;
    std::vector<std::uint32_t> scratch_;  // x8r8g8b8 copy of bounds when not direct
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

CairoPainter::CairoPainter(const Canvas& target, const RECT& bounds)
    : target_(target), bounds_(bounds) {
    const int w = RectWidth(bounds_), h = RectHeight(bounds_);
    cairo_format_t format = DirectFormat(target);
    direct_ = format != CAIRO_FORMAT_INVALID;
    if (direct_) {
        surface_ = cairo_image_surface_create_for_data(target.bits, format, target.width,
                                                       target.height, int(target.pitch));
    } else {
        scratch_.resize(std::size_t(w) * std::size_t(h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                scratch_[std::size_t(y) * w + x] =
                    DecodeRgb(target.format, target.Get(bounds_.left + x, bounds_.top + y));
        surface_ = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(scratch_.data()), CAIRO_FORMAT_RGB24, w, h, w * 4);
    }
    cr_ = cairo_create(surface_);
    if (!direct_) cairo_translate(cr_, -bounds_.left, -bounds_.top);
    cairo_rectangle(cr_, bounds_.left, bounds_.top, w, h);
    cairo_clip(cr_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
}

CairoPainter::~CairoPainter() {
    cairo_destroy(cr_);
    cairo_surface_flush(surface_);
    cairo_surface_destroy(surface_);
    const int w = RectWidth(bounds_), h = RectHeight(bounds_);
    if (direct_) {
        // Cairo sets the unused top byte of what it paints; every other
        // drawing path leaves it 0, and colour keys compare whole pixels.
        if (target_.format.bpp == 32)
            for (int y = bounds_.top; y < bounds_.bottom; ++y)
                for (int x = bounds_.left; x < bounds_.right; ++x)
                    target_.Put(x, y, target_.Get(x, y) & 0x00FFFFFF);
        return;
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            target_.Put(bounds_.left + x, bounds_.top + y,
                        EncodeRgb(target_.format, scratch_[std::size_t(y) * w + x] & 0xFFFFFF));
}

void CairoPainter::FillPath(const Path& path, const Fill& fill) {
    if (path.Empty() || fill.kind == Fill::Kind::None) return;
    if (fill.kind == Fill::Kind::Solid) SetColour(cr_, fill.rgb);
    else SetHatch(cr_, fill);
    SetPath(cr_, path);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_fill(cr_);
}

void CairoPainter::StrokePath(const Path& path, const Stroke& stroke) {
    if (path.Empty()) return;
    cairo_t* cr = cr_;
    SetColour(cr, stroke.rgb);
    SetPath(cr, path);
    cairo_set_line_width(cr, std::clamp(stroke.width, 1.0, MaxCoordinate));
    switch (stroke.ends) {
    case Stroke::Ends::Butt:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        break;
    case Stroke::Ends::Square:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        break;
    case Stroke::Ends::Round:
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        break;
    }
    cairo_set_miter_limit(cr, 2);
    cairo_stroke(cr);
}

}  // namespace

std::unique_ptr<Painter::Impl> NewCairoPainter(const Canvas& target, const RECT& bounds) {
    return std::make_unique<CairoPainter>(target, bounds);
}

}  // namespace pf::pango
