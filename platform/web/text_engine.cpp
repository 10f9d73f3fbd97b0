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
#include "platform/core/draw/text_layout.h"
#include "platform/web/bridge.h"
#include "platform/web/web_parts.h"

namespace pf::web {
namespace {

using namespace draw;

constexpr std::size_t MaxPlaneBytes = std::size_t(16) << 20;
constexpr int MaxPlaneReach = 8191;  // the browser's canvases are limited in size
constexpr int MaxLines = 4096;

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
    FaceMetrics face;
    face.ascent = m[0] / Probe, face.descent = m[1] / Probe, face.averageWidth = m[2] / Probe;
    // The browser does not measure the underline; it is a tenth of the em below the baseline.
    face.underline = -0.1, face.underlineThickness = 0.05;
    const CellFont cell = CellFor(request, face);
    font->em = cell.em;
    font->metrics = cell.metrics;
    font->underlineTop = cell.underlineTop;
    font->underlineRows = cell.underlineRows;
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

// ---- Rendering ----

std::shared_ptr<const TextImage> Render(const Laid& laid) {
    auto image = std::make_shared<TextImage>();
    image->extent = laid.extent;
    if (laid.lines.empty()) return image;
    const WebFont& font = Resolved(*laid.font);
    const FontMetrics& metrics = font.metrics;
    std::vector<LineBox> boxes;
    for (const Line& l : laid.lines) boxes.push_back(LineBox{l.x, l.top, l.width, l.ink});
    double angle = 0;
    if (!PlaceLines(boxes, metrics, font.request.escapement, MaxPlaneReach, MaxPlaneBytes, *image,
                    angle))
        return image;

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
    if (font.request.escapement % 3600 != 0) {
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
        Laid& laid = texts_.Get(job, LayOut);
        if (!laid.image) {
            laid.image = Render(laid);
            texts_.Rendered(*laid.image);
        }
        return laid.image;
    }

    SIZE MeasureText(const TextJob& job) override { return texts_.Get(job, LayOut).extent; }

private:
    std::vector<std::shared_ptr<const Font>> recent_;  // most recent first
    TextCache<Laid> texts_;
};

}  // namespace

draw::Engine& CanvasTextEngine() {
    static auto& engine = *new CanvasEngine;
    return engine;
}

}  // namespace pf::web
