// Filled and stroked paths without antialiasing, painted by the core itself so
// that every backend draws the same pixels. A pixel is painted when its
// centre is inside: each row of centres crosses the figure's edges, an edge
// counting where it starts but not where it ends (from top to bottom), and
// the centres from a crossing up to (not including) the next one are inside
// by the even-odd rule. A stroke is the union of a band around each segment,
// the joins at its corners and the caps at its ends.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/draw/engine.h"

namespace pf::draw {
namespace {

// Coordinates are pulled in to this (far beyond any the device contexts
// give), so that arithmetic on them stays finite and exact enough.
constexpr double MaxCoordinate = 1e12;
// Joins whose miter would be longer than this many half widths are bevelled.
constexpr double MiterLimit = 2;
// Curves are cut into straight pieces at most this long (in pixels).
constexpr double CurveStep = 2;
constexpr int MaxCurvePieces = 4096;

using Figure = std::vector<PathPoint>;

struct Edge {
    double x0, y0, x1, y1;  // y0 < y1
};

double Clamp(double v) {
    return std::isfinite(v) ? std::clamp(v, -MaxCoordinate, MaxCoordinate) : 0;
}

// The figures of a path: its subpaths with curves cut into lines, and whether each is closed.
void Flatten(const Path& path, std::vector<Figure>& figures, std::vector<bool>& closed) {
    const std::vector<PathPoint>& p = path.Points();
    std::size_t k = 0;
    auto at = [&](std::size_t i) { return PathPoint{Clamp(p[i].x), Clamp(p[i].y)}; };
    for (Path::Op op : path.Ops()) {
        switch (op) {
        case Path::Op::Move:
            figures.emplace_back(1, at(k++));
            closed.push_back(false);
            break;
        case Path::Op::Line:
            if (figures.empty()) figures.emplace_back(1, at(k)), closed.push_back(false);
            figures.back().push_back(at(k++));
            break;
        case Path::Op::Curve: {
            if (figures.empty()) figures.emplace_back(1, at(k)), closed.push_back(false);
            const PathPoint a = figures.back().back(), b = at(k), c = at(k + 1), d = at(k + 2);
            k += 3;
            const double reach = std::hypot(b.x - a.x, b.y - a.y) +
                                 std::hypot(c.x - b.x, c.y - b.y) +
                                 std::hypot(d.x - c.x, d.y - c.y);
            const int pieces = std::clamp(int(std::ceil(reach / CurveStep)), 1, MaxCurvePieces);
            for (int i = 1; i <= pieces; ++i) {
                const double t = double(i) / pieces, u = 1 - t;
                const double wa = u * u * u, wb = 3 * u * u * t, wc = 3 * u * t * t, wd = t * t * t;
                figures.back().push_back(PathPoint{wa * a.x + wb * b.x + wc * c.x + wd * d.x,
                                                   wa * a.y + wb * b.y + wc * c.y + wd * d.y});
            }
            break;
        }
        case Path::Op::Close:
            if (!figures.empty()) {
                closed.back() = true;
                // Lines after a close start from the figure's first point.
                PathPoint first = figures.back().front();
                figures.emplace_back(1, first);
                closed.push_back(false);
            }
            break;
        }
    }
}

// Paints the centres inside the edges (even-odd) with paint(x, y) within bounds.
template <typename Paint>
void FillEdges(const std::vector<Edge>& edges, const RECT& bounds, Paint paint) {
    if (edges.empty()) return;
    double top = edges[0].y0, bottom = edges[0].y1;
    for (const Edge& e : edges) top = std::min(top, e.y0), bottom = std::max(bottom, e.y1);
    const long first = std::max<long>(bounds.top, long(std::floor(top - 0.5)));
    const long last = std::min<long>(bounds.bottom - 1, long(std::ceil(bottom)));
    std::vector<double> crossings;
    for (long y = first; y <= last; ++y) {
        const double centre = y + 0.5;
        crossings.clear();
        for (const Edge& e : edges)
            if (e.y0 <= centre && centre < e.y1)
                crossings.push_back(e.x0 + (centre - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0));
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // The centres x + 0.5 with from <= x + 0.5 < to.
            const long from = std::max<long>(bounds.left, long(std::ceil(crossings[i] - 0.5)));
            const long to = std::min<long>(bounds.right, long(std::ceil(crossings[i + 1] - 0.5)));
            for (long x = from; x < to; ++x) paint(x, y);
        }
    }
}

void AddEdges(const Figure& f, std::vector<Edge>& edges) {
    for (std::size_t i = 0; i < f.size(); ++i) {
        const PathPoint a = f[i], b = f[(i + 1) % f.size()];
        if (a.y == b.y) continue;
        edges.push_back(a.y < b.y ? Edge{a.x, a.y, b.x, b.y} : Edge{b.x, b.y, a.x, a.y});
    }
}

class CorePainter final : public Painter::Impl {
public:
    CorePainter(const Canvas& target, const RECT& bounds) : target_(target), bounds_(bounds) {}

    void FillPath(const Path& path, const Fill& fill) override {
        if (path.Empty() || fill.kind == Fill::Kind::None) return;
        std::vector<Figure> figures;
        std::vector<bool> closed;
        Flatten(path, figures, closed);
        std::vector<Edge> edges;
        for (const Figure& f : figures) AddEdges(f, edges);
        const DWORD solid = EncodeRgb(target_.format, fill.rgb);
        const DWORD gap = EncodeRgb(target_.format, fill.gapRgb);
        FillEdges(edges, bounds_, [&](long x, long y) {
            if (fill.kind == Fill::Kind::Solid) return target_.Put(int(x), int(y), solid);
            // The diagonal cross: both diagonals of each 8 x 8 tile of the canvas.
            const long tx = x & 7, ty = y & 7;
            if (tx == ty || tx + ty == 7) target_.Put(int(x), int(y), solid);
            else if (fill.gapsOpaque) target_.Put(int(x), int(y), gap);
        });
    }

    void StrokePath(const Path& path, const Stroke& stroke) override {
        if (path.Empty()) return;
        std::vector<Figure> figures;
        std::vector<bool> closed;
        Flatten(path, figures, closed);
        colour_ = EncodeRgb(target_.format, stroke.rgb);
        const double r = std::clamp(stroke.width, 1.0, MaxCoordinate) / 2;
        for (std::size_t i = 0; i < figures.size(); ++i)
            StrokeFigure(figures[i], closed[i], r, stroke.ends);
    }

private:
    void Polygon(std::initializer_list<PathPoint> corners) {
        std::vector<Edge> edges;
        AddEdges(Figure(corners), edges);
        FillEdges(edges, bounds_, [&](long x, long y) { target_.Put(int(x), int(y), colour_); });
    }

    void Disc(PathPoint c, double r) {
        const long first = std::max<long>(bounds_.top, long(std::floor(c.y - r - 1)));
        const long last = std::min<long>(bounds_.bottom - 1, long(std::ceil(c.y + r)));
        for (long y = first; y <= last; ++y) {
            const double dy = y + 0.5 - c.y, room = r * r - dy * dy;
            if (room <= 0) continue;
            const double half = std::sqrt(room);
            const long from = std::max<long>(bounds_.left, long(std::ceil(c.x - half - 0.5)));
            const long to = std::min<long>(bounds_.right, long(std::ceil(c.x + half - 0.5)));
            for (long x = from; x < to; ++x) target_.Put(int(x), int(y), colour_);
        }
    }

    void StrokeFigure(Figure f, bool closed, double r, Stroke::Ends ends) {
        // Points that repeat make no segment.
        f.erase(std::unique(f.begin(), f.end(),
                            [](const PathPoint& a, const PathPoint& b) {
                                return a.x == b.x && a.y == b.y;
                            }),
                f.end());
        if (closed && f.size() > 1 && f.front().x == f.back().x && f.front().y == f.back().y)
            f.pop_back();
        if (f.size() < 2) {
            if (!f.empty() && ends == Stroke::Ends::Round) Disc(f[0], r);
            return;
        }
        const std::size_t n = f.size(), segments = closed ? n : n - 1;
        auto direction = [&](std::size_t i) {
            const PathPoint a = f[i], b = f[(i + 1) % n];
            const double length = std::hypot(b.x - a.x, b.y - a.y);
            return PathPoint{(b.x - a.x) / length, (b.y - a.y) / length};
        };
        for (std::size_t i = 0; i < segments; ++i) {
            PathPoint a = f[i], b = f[(i + 1) % n];
            const PathPoint d = direction(i);
            if (!closed && ends == Stroke::Ends::Square) {
                if (i == 0) a = PathPoint{a.x - d.x * r, a.y - d.y * r};
                if (i + 1 == segments) b = PathPoint{b.x + d.x * r, b.y + d.y * r};
            }
            const PathPoint side{-d.y * r, d.x * r};
            Polygon({{a.x + side.x, a.y + side.y},
                     {b.x + side.x, b.y + side.y},
                     {b.x - side.x, b.y - side.y},
                     {a.x - side.x, a.y - side.y}});
        }
        // Joins at the inner points, and at every point of a closed figure.
        for (std::size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
            const PathPoint p = f[i];
            if (ends == Stroke::Ends::Round) {
                Disc(p, r);
                continue;
            }
            const PathPoint in = direction((i + n - 1) % n), out = direction(i);
            const double turn = in.x * out.y - in.y * out.x;  // > 0: turning clockwise on screen
            if (turn == 0) continue;
            // The outer side's normals of both segments.
            const double s = turn > 0 ? -1 : 1;
            const PathPoint n0{-in.y * r * s, in.x * r * s}, n1{-out.y * r * s, out.x * r * s};
            const PathPoint e0{p.x + n0.x, p.y + n0.y}, e1{p.x + n1.x, p.y + n1.y};
            const double cosine = std::clamp(in.x * out.x + in.y * out.y, -1.0, 1.0);
            // The miter reaches 1 / cos(half the turn) half widths from the point.
            const double halfCos = std::sqrt((1 + cosine) / 2);
            if (halfCos > 0 && 1 / halfCos <= MiterLimit) {
                const PathPoint mid{(n0.x + n1.x) / 2, (n0.y + n1.y) / 2};
                const double scale = 1 / (halfCos * halfCos);
                Polygon({p, e0, {p.x + mid.x * scale, p.y + mid.y * scale}, e1});
            } else {
                Polygon({p, e0, e1});
            }
        }
        if (!closed && ends == Stroke::Ends::Round) {
            Disc(f.front(), r);
            Disc(f.back(), r);
        }
    }

    Canvas target_;
    RECT bounds_;
    DWORD colour_ = 0;
};

}  // namespace

Painter::Painter(const Canvas& target, const RECT& wanted) {
    if (!target.Valid()) return;
    RECT bounds = IntersectRects(wanted, RECT{0, 0, target.width, target.height});
    if (RectEmpty(bounds)) return;
    impl_ = std::make_unique<CorePainter>(target, bounds);
}

Painter::~Painter() = default;

void Painter::FillPath(const Path& path, const Fill& fill) {
    if (impl_) impl_->FillPath(path, fill);
}

void Painter::StrokePath(const Path& path, const Stroke& stroke) {
    if (impl_) impl_->StrokePath(path, stroke);
}

}  // namespace pf::draw
