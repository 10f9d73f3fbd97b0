// Device-context text drawn by the browser's own text engine (Canvas 2D) with
// the IPA fonts the page serves, read back as coverage: the web backend's
// drawing engine, behind the same interface as the Pango one. Canvas 2D has
// no monochrome text, so text is smooth on every surface (the desktop draws
// it without antialiasing on 16-bit ones).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <unordered_map>

#include "platform/core/draw/engine.h"
#include "platform/core/draw/faces.h"
#include "platform/web/bridge.h"
#include "platform/web/web_parts.h"

namespace pf::web {
namespace {

using namespace draw;

constexpr double Pi = 3.14159265358979323846;
constexpr int DefaultCellHeight = 16;
constexpr int MaxCellHeight = 2048;
constexpr std::size_t MaxPlaneBytes = std::size_t(16) << 20;
constexpr int MaxPlaneReach = 8191;  // the browser's canvases are limited in size
constexpr int MaxLines = 4096;
// The underline's top below the baseline and its thickness, per pixel of em size.
constexpr double UnderlineBelow = 0.1, UnderlineThickness = 0.05;

// The families the page serves; any other name is drawn with IPAGothic.
bool Served(const std::string& family) {
    return family == "IPAGothic" || family == "IPAPGothic" || family == "IPAMincho" ||
           family == "IPAPMincho";
}

class WebFont final : public Font {
public:
    std::string family;
    double em = 16;
    int weight = 400;
    int underlineTop = 0, underlineRows = 1;
};

const WebFont& Resolved(const Font& font) { return static_cast<const WebFont&>(font); }

std::shared_ptr<WebFont> MakeFont(const FontRequest& request) {
    auto font = std::make_shared<WebFont>();
    font->request = request;
    font->family = Served(request.family) ? request.family : std::string(GothicFamily);
    font->weight = request.weight <= 0 ? 400 : std::clamp(request.weight, 100, 900);
    web_load_font(font->family.c_str());
    // The face's metrics per pixel of em size, measured at a large size.
    constexpr double Probe = 1024;
    double m[3] = {0, 0, 0};
    web_font_metrics(font->family.c_str(), Probe, font->weight, request.italic, m);
    double ascent = m[0] / Probe, descent = m[1] / Probe, average = m[2] / Probe;
    if (!(ascent > 0) || !(descent >= 0)) ascent = 0.88, descent = 0.12, average = 0.5;
    // The cell (ascent + descent) is the height asked for; a negative height
    // asks for the em size instead.
    const double perEm = ascent + descent;
    const long long asked = request.height;
    const int cell =
        asked > 0 ? int(std::min<long long>(asked, MaxCellHeight))
        : asked < 0
            ? int(std::clamp<long long>(std::llround(double(-asked) * perEm), 1, MaxCellHeight))
            : DefaultCellHeight;
    font->em = cell / perEm;
    font->metrics.ascent = int(std::lround(cell * ascent / perEm));
    font->metrics.descent = cell - font->metrics.ascent;
    font->metrics.averageWidth = std::max(1, int(std::lround(font->em * average)));
    font->underlineRows = std::clamp(int(std::lround(font->em * UnderlineThickness)), 1, cell);
    font->underlineTop =
        std::clamp(font->metrics.ascent + int(std::lround(font->em * UnderlineBelow)), 0,
                   cell - font->underlineRows);
    return font;
}

// ---- Laid-out texts, kept for reuse ----

struct Line {
    std::size_t start, end;  // bytes of the text
    int x, top, width;       // its cell, relative to the job's origin
    RECT ink;                // relative to its baseline's start
};

struct Laid {
    std::shared_ptr<const Font> font;
    std::string utf8;
    std::vector<Line> lines;
    SIZE extent{0, 0};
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
    if (job.utf8.empty()) return laid;
    const WebFont& font = Resolved(*job.font);
    // Line ends end lines only when asked; otherwise they are blanks. A
    // carriage return before a line feed belongs to it.
    std::string& text = laid->utf8;
    for (std::size_t i = 0; i < job.utf8.size(); ++i) {
        char c = job.utf8[i];
        if (c == '\r' && job.lines && i + 1 < job.utf8.size() && job.utf8[i + 1] == '\n') continue;
        text.push_back(!job.lines && (c == '\n' || c == '\r') ? ' ' : c);
    }
    const int room = job.wrapWidth > 0 ? job.wrapWidth : job.alignWidth;
    std::vector<std::int32_t> found(std::size_t(MaxLines) * 7);
    const int count =
        web_text_lines(font.family.c_str(), font.em, font.weight, font.request.italic, text.data(),
                       int(text.size()), job.wrapWidth > 0 ? std::min(job.wrapWidth, 1 << 20) : 0,
                       found.data(), MaxLines);
    const int cell = font.metrics.ascent + font.metrics.descent;
    for (int i = 0; i < count; ++i) {
        const std::int32_t* f = &found[std::size_t(i) * 7];
        Line line{std::size_t(f[0]),           std::size_t(f[1]), 0, i * cell, f[2],
                  RECT{f[3], f[4], f[5], f[6]}};
        line.x = AlignedX(job.align, room, line.width);
        laid->lines.push_back(line);
        laid->extent.cx = std::max<LONG>(laid->extent.cx, line.width);
    }
    laid->extent.cy = count * cell;
    return laid;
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

// ---- Rendering ----

struct Box {
    double left, top, right, bottom;
    void Add(double l, double t, double r, double b) {
        left = std::min(left, l), top = std::min(top, t);
        right = std::max(right, r), bottom = std::max(bottom, b);
    }
};

std::shared_ptr<const TextImage> Render(const Laid& laid) {
    auto image = std::make_shared<TextImage>();
    image->extent = laid.extent;
    if (laid.lines.empty()) return image;
    const WebFont& font = Resolved(*laid.font);
    const FontMetrics& metrics = font.metrics;
    const int cell = metrics.ascent + metrics.descent;

    Box box{0, 0, 0, 0};
    for (const Line& l : laid.lines) {
        box.Add(l.x, l.top, l.x + l.width, l.top + cell);
        const double baseline = l.top + metrics.ascent;
        box.Add(l.x + l.ink.left, baseline + l.ink.top, l.x + l.ink.right, baseline + l.ink.bottom);
    }
    const int tenths = font.request.escapement % 3600;
    const double angle = tenths / 10.0 * Pi / 180;
    // The box turned counter-clockwise about the origin, and two pixels to spare.
    Box turned{1e30, 1e30, -1e30, -1e30};
    const double c = std::cos(angle), s = std::sin(angle);
    for (double x : {box.left, box.right})
        for (double y : {box.top, box.bottom})
            turned.Add(x * c + y * s, y * c - x * s, x * c + y * s, y * c - x * s);
    auto reach = [](double v) {
        return int(std::clamp(v, -double(MaxPlaneReach), double(MaxPlaneReach)));
    };
    const int left = reach(std::floor(turned.left) - 2), top = reach(std::floor(turned.top) - 2);
    const int right = reach(std::ceil(turned.right) + 2),
              bottom = reach(std::ceil(turned.bottom) + 2);
    image->width = right - left;
    image->height = bottom - top;
    image->originX = -left;
    image->originY = -top;
    if (double(image->width) * image->height > double(MaxPlaneBytes)) {
        image->width = image->height = 0;
        return image;
    }

    const std::string& family = font.family;
    web_text_plane(image->width, image->height, image->originX, image->originY, angle);
    for (const Line& l : laid.lines) {
        web_text_line(family.c_str(), font.em, font.weight, font.request.italic,
                      font.request.strikeOut, laid.utf8.data() + l.start, int(l.end - l.start), l.x,
                      l.top + metrics.ascent);
        if (font.request.underline && l.width > 0)
            web_text_box(l.x, l.top + font.underlineTop, l.width, font.underlineRows);
    }
    image->ink.resize(std::size_t(image->width) * std::size_t(image->height));
    web_text_take(image->ink.data());
    for (const Line& l : laid.lines)
        image->cells.push_back(RECT{l.x, l.top, l.x + l.width, l.top + cell});
    if (tenths != 0) {
        web_text_plane(image->width, image->height, image->originX, image->originY, angle);
        for (const RECT& r : image->cells)
            web_text_box(r.left, r.top, r.right - r.left, r.bottom - r.top);
        image->cellPlane.resize(image->ink.size());
        web_text_take(image->cellPlane.data());
        image->cells.clear();
    }
    return image;
}

class CanvasEngine final : public Engine {
public:
    std::shared_ptr<const Font> OpenFont(const FontRequest& request) override {
        for (std::size_t i = 0; i < recent_.size(); ++i)
            if (recent_[i]->request == request) {
                std::rotate(recent_.begin(), recent_.begin() + long(i),
                            recent_.begin() + long(i) + 1);
                return recent_.front();
            }
        recent_.insert(recent_.begin(), MakeFont(request));
        if (recent_.size() > 16) recent_.pop_back();
        return recent_.front();
    }

    std::shared_ptr<const TextImage> RenderText(const TextJob& job) override {
        Laid& laid = texts_.Get(job);
        if (!laid.image) {
            laid.image = Render(laid);
            texts_.Rendered(*laid.image);
        }
        return laid.image;
    }

    SIZE MeasureText(const TextJob& job) override { return texts_.Get(job).extent; }

private:
    std::vector<std::shared_ptr<const Font>> recent_;  // most recent first
    LaidCache texts_;
};

}  // namespace

draw::Engine& CanvasTextEngine() {
    static auto& engine = *new CanvasEngine;
    return engine;
}

}  // namespace pf::web
