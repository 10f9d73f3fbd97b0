// The drawing engine behind the device contexts: fonts, laid-out and rendered
// text, and filled and stroked paths. Text comes from the engine, Pango and
// Cairo in the module "pango" (platform/pango/), loaded when text is first
// drawn, or the backend's own (the browser's); without one no text is drawn
// (a line on stderr says why). Paths are painted by the core (painter.cpp),
// the same pixels everywhere.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/draw/surface.h"

namespace pf::draw {

// ---- Fonts ----

struct FontRequest {
    std::string family;  // fontconfig family
    int height = 0;      // > 0 cell height, < 0 character (em) height, 0 the default
    int weight = 400;
    bool italic = false, underline = false, strikeOut = false;
    int escapement = 0;  // tenths of a degree, counter-clockwise
    bool operator==(const FontRequest&) const = default;
};

struct FontMetrics {
    int ascent = 0, descent = 0;  // pixels; the cell is ascent + descent high
    int averageWidth = 0;
};

// A font as the engine resolved it (the engine's fonts derive from it).
class Font {
public:
    virtual ~Font() = default;
    FontRequest request;
    FontMetrics metrics;
};

std::shared_ptr<const Font> OpenFont(const FontRequest& request);
inline FontMetrics MetricsOf(const Font& font) { return font.metrics; }

// ---- Text ----

enum class TextAlign { Left, Centre, Right };

struct TextJob {
    std::shared_ptr<const Font> font;
    std::string utf8;
    bool lines = false;  // line breaks end lines; otherwise one line, breaks drawn as characters
    int wrapWidth = 0;   // > 0: also wrap to this width
    TextAlign align = TextAlign::Left;  // within wrapWidth (or alignWidth)
    int alignWidth = 0;  // the width lines are aligned in when not wrapping
    bool antialias = true;
};

// A rendered text. The job's origin (the top left of its first line's cell,
// before rotation) is at (originX, originY) of the planes.
struct TextImage {
    int width = 0, height = 0;
    int originX = 0, originY = 0;
    std::vector<std::uint8_t> ink;  // coverage 0..255, width x height
    // The cells of the lines, which an opaque background paints: boxes
    // relative to the origin when the text is not rotated, else a plane like ink.
    std::vector<RECT> cells;
    std::vector<std::uint8_t> cellPlane;
    SIZE extent{0, 0};  // the logical size before rotation
};

// Rendered texts are kept for reuse: the same job again costs a lookup.
std::shared_ptr<const TextImage> RenderText(const TextJob& job);
SIZE MeasureText(const TextJob& job);

// ---- Paths ----

struct PathPoint {
    double x, y;
};

class Path {
public:
    void MoveTo(double x, double y) { Add(Op::Move, {{x, y}}); }
    void LineTo(double x, double y) { Add(Op::Line, {{x, y}}); }
    void CurveTo(PathPoint c1, PathPoint c2, PathPoint end) { Add(Op::Curve, {c1, c2, end}); }
    void Close() { ops_.push_back(Op::Close); }
    bool Empty() const { return ops_.empty(); }

    enum class Op { Move, Line, Curve, Close };
    const std::vector<Op>& Ops() const { return ops_; }
    const std::vector<PathPoint>& Points() const { return points_; }

private:
    void Add(Op op, std::initializer_list<PathPoint> points) {
        ops_.push_back(op);
        points_.insert(points_.end(), points);
    }
    std::vector<Op> ops_;
    std::vector<PathPoint> points_;
};

struct Fill {
    enum class Kind { None, Solid, DiagonalCross } kind = Kind::None;
    DWORD rgb = 0;           // 0x00RRGGBB
    bool gapsOpaque = true;  // hatch gaps painted in gapRgb, else left alone
    DWORD gapRgb = 0;
};

struct Stroke {
    DWORD rgb = 0;
    double width = 1;
    enum class Ends { Butt, Square, Round } ends = Ends::Butt;  // Round: round joins too
};

// Paints paths onto a canvas without antialiasing: the pixels whose centres
// fall inside a filled path (even-odd rule) or a stroke are painted. Hatches
// are aligned to the canvas's origin. Only pixels inside bounds change.
class Painter {
public:
    Painter(const Canvas& target, const RECT& bounds);
    ~Painter();  // the pixels are in the canvas once the painter is gone
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    void FillPath(const Path& path, const Fill& fill);
    void StrokePath(const Path& path, const Stroke& stroke);

    // What paints; its destructor leaves the pixels in the canvas.
    class Impl {
    public:
        virtual ~Impl() = default;
        virtual void FillPath(const Path& path, const Fill& fill) = 0;
        virtual void StrokePath(const Path& path, const Stroke& stroke) = 0;
    };

private:
    std::unique_ptr<Impl> impl_;
};

// ---- The engine, as the module gives it ----

class Engine {
public:
    virtual std::shared_ptr<const Font> OpenFont(const FontRequest& request) = 0;
    virtual std::shared_ptr<const TextImage> RenderText(const TextJob& job) = 0;
    virtual SIZE MeasureText(const TextJob& job) = 0;

protected:
    ~Engine() = default;
};

}  // namespace pf::draw
