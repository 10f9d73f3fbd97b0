// Lines and shapes through device contexts, with the selected pen and brush.
// Points name pixels: outlines run through pixel centres, fills cover the
// pixels whose centres lie inside the figure with its vertices at the pixels'
// top left corners (so a fill alone leaves out the right and bottom edges).
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/draw/engine.h"
#include "platform/core/draw/surface_gdi.h"

namespace pf {

namespace {

constexpr long long MaxOffset = 1 << 24;

struct Target {
    DeviceContext* context = nullptr;
    Canvas canvas;
};

bool Take(HDC dc, Target& out) {
    out.context = FindDC(dc);
    if (!out.context) return false;
    out.canvas = CanvasOf(*out.context);
    return out.canvas.Valid();
}

const GdiPen& PenOf(const DeviceContext& context) {
    if (auto* pen = FindGdi<GdiPen>(context.pen, GdiKind::Pen)) return *pen;
    return *FindGdi<GdiPen>(GetStockObject(BLACK_PEN), GdiKind::Pen);
}

const GdiBrush& BrushOf(const DeviceContext& context) {
    if (auto* brush = FindGdi<GdiBrush>(context.brush, GdiKind::Brush)) return *brush;
    return *FindGdi<GdiBrush>(GetStockObject(WHITE_BRUSH), GdiKind::Brush);
}

draw::Fill FillOf(const DeviceContext& context) {
    const GdiBrush& brush = BrushOf(context);
    draw::Fill fill;
    if (brush.hollow) return fill;
    fill.rgb = ColorRefToRgb(brush.color);
    fill.kind = brush.hatch == HS_DIAGCROSS ? draw::Fill::Kind::DiagonalCross : draw::Fill::Kind::Solid;
    fill.gapsOpaque = context.backMode == OPAQUE;
    fill.gapRgb = ColorRefToRgb(context.backColor);
    return fill;
}

// One-pixel pens end their lines flat (thin) or square (both end points
// drawn); wider pens have round ends and joins.
draw::Stroke StrokeOf(const GdiPen& pen, draw::Stroke::Ends thin) {
    draw::Stroke stroke;
    stroke.rgb = ColorRefToRgb(pen.color);
    stroke.width = pen.width;
    stroke.ends = pen.width > 1 ? draw::Stroke::Ends::Round : thin;
    return stroke;
}

// The pixels that points, with a pen of width around them, can reach.
RECT BoundsOf(const POINT* points, std::size_t count, int width) {
    long long left = MaxOffset, top = MaxOffset, right = -MaxOffset, bottom = -MaxOffset;
    for (std::size_t i = 0; i < count; ++i) {
        left = std::min<long long>(left, points[i].x), right = std::max<long long>(right, points[i].x);
        top = std::min<long long>(top, points[i].y), bottom = std::max<long long>(bottom, points[i].y);
    }
    long long pad = width / 2 + 2;
    auto clamp = [](long long v) { return LONG(std::clamp(v, -MaxOffset, MaxOffset)); };
    return RECT{clamp(left - pad), clamp(top - pad), clamp(right + pad + 1), clamp(bottom + pad + 1)};
}

draw::Path Figure(const POINT* points, std::size_t count, double offset, bool closed) {
    draw::Path path;
    path.MoveTo(points[0].x + offset, points[0].y + offset);
    for (std::size_t i = 1; i < count; ++i) path.LineTo(points[i].x + offset, points[i].y + offset);
    if (closed) path.Close();
    return path;
}

// Fills with the brush (vertices at corners), then outlines with the pen
// (vertices at centres).
void FillAndOutline(const Target& t, const POINT* points, std::size_t count) {
    const GdiPen& pen = PenOf(*t.context);
    const RECT bounds = BoundsOf(points, count, pen.width);
    DrawingOn(*t.context, bounds);
    draw::Painter painter(t.canvas, bounds);
    painter.FillPath(Figure(points, count, 0, true), FillOf(*t.context));
    if (!pen.empty)
        painter.StrokePath(Figure(points, count, 0.5, true), StrokeOf(pen, draw::Stroke::Ends::Butt));
}

}  // namespace

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
    DeviceContext* context = FindDC(dc);
    if (!context) return FALSE;
    if (previous) *previous = context->position;
    context->position = POINT{x, y};
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
    Target t;
    if (!Take(dc, t)) return FALSE;
    const POINT from = t.context->position;
    t.context->position = POINT{x, y};
    const GdiPen& pen = PenOf(*t.context);
    const double dx = double(x) - from.x, dy = double(y) - from.y, length = std::hypot(dx, dy);
    if (pen.empty || length == 0) return TRUE;
    const POINT ends[] = {from, POINT{x, y}};
    const RECT bounds = BoundsOf(ends, 2, pen.width);
    DrawingOn(*t.context, bounds);
    draw::Painter painter(t.canvas, bounds);
    draw::Path path;
    if (pen.width > 1) {
        path.MoveTo(from.x + 0.5, from.y + 0.5);
        path.LineTo(x + 0.5, y + 0.5);
    } else {
        // Half a pixel back along the line: the first pixel's centre is then
        // inside the stroke and the last one's just past its end.
        const double bx = 0.5 - 0.5 * dx / length, by = 0.5 - 0.5 * dy / length;
        path.MoveTo(from.x + bx, from.y + by);
        path.LineTo(x + bx, y + by);
    }
    painter.StrokePath(path, StrokeOf(pen, draw::Stroke::Ends::Butt));
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    Target t;
    if (!Take(dc, t)) return FALSE;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const GdiPen& pen = PenOf(*t.context);
    // Without a pen the fill is a pixel smaller each way; with one the outline
    // covers the last column and row.
    const int fillRight = pen.empty ? right - 1 : right, fillBottom = pen.empty ? bottom - 1 : bottom;
    const POINT fillCorners[] = {{left, top}, {fillRight, top}, {fillRight, fillBottom}, {left, fillBottom}};
    const POINT corners[] = {{left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}};
    const RECT bounds = BoundsOf(corners, 4, pen.width);
    DrawingOn(*t.context, bounds);
    draw::Painter painter(t.canvas, bounds);
    painter.FillPath(Figure(fillCorners, 4, 0, true), FillOf(*t.context));
    if (!pen.empty)
        painter.StrokePath(Figure(corners, 4, 0.5, true), StrokeOf(pen, draw::Stroke::Ends::Butt));
    return TRUE;
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
    Target t;
    if (!points || count < 2 || !Take(dc, t)) return FALSE;
    FillAndOutline(t, points, std::size_t(count));
    return TRUE;
}

BOOL PolyBezier(HDC dc, const POINT* points, DWORD count) {
    Target t;
    if (!points || count < 4 || (count - 1) % 3 != 0 || !Take(dc, t)) return FALSE;
    const GdiPen& pen = PenOf(*t.context);
    if (pen.empty) return TRUE;
    auto at = [&](DWORD i) { return draw::PathPoint{points[i].x + 0.5, points[i].y + 0.5}; };
    draw::Path path;
    path.MoveTo(at(0).x, at(0).y);
    for (DWORD i = 1; i + 2 < count; i += 3) path.CurveTo(at(i), at(i + 1), at(i + 2));
    const RECT bounds = BoundsOf(points, count, pen.width);
    DrawingOn(*t.context, bounds);
    draw::Painter painter(t.canvas, bounds);
    painter.StrokePath(path, StrokeOf(pen, draw::Stroke::Ends::Square));
    return TRUE;
}

}  // namespace pf
