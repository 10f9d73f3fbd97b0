// Paths on Cairo, cut to the square of MaxCoordinate. What is cut lies far
// outside any canvas, so the visible pixels do not change.
#include "platform/pango/paths.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pf::pango {

using namespace draw;

namespace {

double Clamp(double v) { return std::clamp(v, -MaxCoordinate, MaxCoordinate); }

bool Inside(const PathPoint& p) {
    return std::fabs(p.x) <= MaxCoordinate && std::fabs(p.y) <= MaxCoordinate;
}

// The part of a closed figure inside the square of MaxCoordinate (one edge of
// the square at a time). What is cut lies far outside any canvas, so the
// visible pixels do not change.
std::vector<PathPoint> ClipFigure(std::vector<PathPoint> figure) {
    struct Edge {
        int axis;
        double sign;
    };
    for (Edge e : {Edge{0, 1}, Edge{0, -1}, Edge{1, 1}, Edge{1, -1}}) {
        auto value = [&](const PathPoint& p) { return e.sign * (e.axis == 0 ? p.x : p.y); };
        std::vector<PathPoint> kept;
        for (std::size_t i = 0; i < figure.size(); ++i) {
            const PathPoint a = figure[i], b = figure[(i + 1) % figure.size()];
            const double va = value(a), vb = value(b);
            if (va <= MaxCoordinate) kept.push_back(a);
            if ((va <= MaxCoordinate) != (vb <= MaxCoordinate)) {
                const double t = (MaxCoordinate - va) / (vb - va);
                kept.push_back(PathPoint{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
            }
        }
        figure = std::move(kept);
    }
    return figure;
}

// The part of the segment a-b inside the square, or false.
bool ClipSegment(PathPoint& a, PathPoint& b) {
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x + MaxCoordinate, MaxCoordinate - a.x, a.y + MaxCoordinate,
                         MaxCoordinate - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
    const PathPoint start{a.x + t0 * dx, a.y + t0 * dy};
    b = PathPoint{a.x + t1 * dx, a.y + t1 * dy};
    a = start;
    return true;
}

// One subpath of straight lines, cut to the square when it reaches outside.
void AddLines(cairo_t* cr, const std::vector<PathPoint>& points, bool closed) {
    if (points.empty()) return;
    const bool inside = std::all_of(points.begin(), points.end(), Inside);
    if (inside || closed) {
        const std::vector<PathPoint> figure = inside ? points : ClipFigure(points);
        for (std::size_t i = 0; i < figure.size(); ++i)
            (i == 0 ? cairo_move_to : cairo_line_to)(cr, figure[i].x, figure[i].y);
        if (closed && !figure.empty()) cairo_close_path(cr);
        return;
    }
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        PathPoint a = points[i], b = points[i + 1];
        if (!ClipSegment(a, b)) continue;
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
    }
}

// Curves are rare enough to go point by point, pulled into the square.
void SetCurvedPath(cairo_t* cr, const Path& path) {
    const std::vector<PathPoint>& p = path.Points();
    std::size_t k = 0;
    for (Path::Op op : path.Ops()) {
        switch (op) {
        case Path::Op::Move: cairo_move_to(cr, Clamp(p[k].x), Clamp(p[k].y)), k += 1; break;
        case Path::Op::Line: cairo_line_to(cr, Clamp(p[k].x), Clamp(p[k].y)), k += 1; break;
        case Path::Op::Curve:
            cairo_curve_to(cr, Clamp(p[k].x), Clamp(p[k].y), Clamp(p[k + 1].x), Clamp(p[k + 1].y),
                           Clamp(p[k + 2].x), Clamp(p[k + 2].y));
            k += 3;
            break;
        case Path::Op::Close: cairo_close_path(cr); break;
        }
    }
}

}  // namespace

void SetPath(cairo_t* cr, const Path& path) {
    cairo_new_path(cr);
    const std::vector<Path::Op>& ops = path.Ops();
    if (std::find(ops.begin(), ops.end(), Path::Op::Curve) != ops.end())
        return SetCurvedPath(cr, path);
    const std::vector<PathPoint>& p = path.Points();
    std::vector<PathPoint> lines;  // the subpath being gathered
    std::size_t k = 0;
    for (Path::Op op : ops) {
        if (op == Path::Op::Move) {
            AddLines(cr, lines, false);
            lines.assign(1, p[k++]);
        } else if (op == Path::Op::Line) {
            lines.push_back(p[k++]);
        } else if (op == Path::Op::Close) {
            AddLines(cr, lines, true);
            lines.clear();
        }
    }
    AddLines(cr, lines, false);
}

}  // namespace pf::pango
