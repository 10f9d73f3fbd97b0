// The text engines' shared rules.
#include "platform/core/draw/text_layout.h"

#include <algorithm>
#include <cmath>

namespace pf::draw {
namespace {

constexpr double Pi = 3.14159265358979323846;
constexpr int DefaultCellHeight = 16;
constexpr int MaxCellHeight = 2048;

struct Bounds {
    double left, top, right, bottom;
    void Add(double l, double t, double r, double b) {
        left = std::min(left, l), top = std::min(top, t);
        right = std::max(right, r), bottom = std::max(bottom, b);
    }
};

}  // namespace

CellFont CellFor(const FontRequest& request, FaceMetrics face) {
    const FaceMetrics defaults;
    if (!(face.ascent > 0) || !(face.descent >= 0)) face = defaults;
    if (!(face.underlineThickness > 0) || !std::isfinite(face.underline)) {
        face.underline = defaults.underline;
        face.underlineThickness = defaults.underlineThickness;
    }
    const double perEm = face.ascent + face.descent;
    const long long asked = request.height;
    const int cell =
        asked > 0 ? int(std::min<long long>(asked, MaxCellHeight))
        : asked < 0
            ? int(std::clamp<long long>(std::llround(double(-asked) * perEm), 1, MaxCellHeight))
            : DefaultCellHeight;
    CellFont font;
    font.em = cell / perEm;
    font.metrics.ascent = int(std::lround(cell * face.ascent / perEm));
    font.metrics.descent = cell - font.metrics.ascent;
    font.metrics.averageWidth = std::max(1, int(std::lround(font.em * face.averageWidth)));
    // The font's underline position, kept inside the cell: at most its last rows.
    font.underlineRows = std::clamp(int(std::lround(font.em * face.underlineThickness)), 1, cell);
    font.underlineTop = std::clamp(font.metrics.ascent - int(std::lround(font.em * face.underline)),
                                   0, cell - font.underlineRows);
    return font;
}

int AlignedX(TextAlign align, int room, int width) {
    switch (align) {
    case TextAlign::Left: break;
    case TextAlign::Centre: return (room - width) / 2;
    case TextAlign::Right: return room - width;
    }
    return 0;
}

bool PlaceLines(const std::vector<LineBox>& lines, const FontMetrics& metrics, int escapement,
                int maxReach, std::size_t maxBytes, TextImage& image, double& angle) {
    const int cell = metrics.ascent + metrics.descent;
    Bounds box{0, 0, 0, 0};
    for (const LineBox& l : lines) {
        box.Add(l.x, l.top, l.x + l.width, l.top + cell);
        const double baseline = l.top + metrics.ascent;
        box.Add(l.x + l.ink.left, baseline + l.ink.top, l.x + l.ink.right, baseline + l.ink.bottom);
    }
    angle = (escapement % 3600) / 10.0 * Pi / 180;
    // The box turned counter-clockwise about the origin, and two pixels to spare.
    Bounds turned{1e30, 1e30, -1e30, -1e30};
    const double c = std::cos(angle), s = std::sin(angle);
    for (double x : {box.left, box.right})
        for (double y : {box.top, box.bottom})
            turned.Add(x * c + y * s, y * c - x * s, x * c + y * s, y * c - x * s);
    // With the origin on a canvas, nothing beyond the reach can show.
    auto reach = [maxReach](double v) {
        return int(std::clamp(v, -double(maxReach), double(maxReach)));
    };
    const int left = reach(std::floor(turned.left) - 2), top = reach(std::floor(turned.top) - 2);
    const int right = reach(std::ceil(turned.right) + 2);
    const int bottom = reach(std::ceil(turned.bottom) + 2);
    image.width = right - left;
    image.height = bottom - top;
    image.originX = -left;
    image.originY = -top;
    if (double(image.width) * image.height > double(maxBytes)) {
        image.width = image.height = 0;
        return false;
    }
    for (const LineBox& l : lines)
        image.cells.push_back(RECT{l.x, l.top, l.x + l.width, l.top + cell});
    return true;
}

std::string KeyOf(const TextJob& job) {
    const FontRequest& f = job.font->request;
    const int numbers[] = {f.height,       f.weight,       f.italic,      f.underline,
                           f.strikeOut,    f.escapement,   job.lines,     job.wrapWidth,
                           int(job.align), job.alignWidth, job.antialias, int(f.family.size())};
    std::string key(reinterpret_cast<const char*>(numbers), sizeof numbers);
    key += f.family;
    key += job.utf8;
    return key;
}

}  // namespace pf::draw
