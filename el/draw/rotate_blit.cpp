// The rotating blitters. A call walks its destination rectangle's pixels
// inside the column and row windows; each pixel's source position, in 1/360
// pixel, starts from that of pixel (0, 0) and moves by the cosine and sine of
// the angle from column to column and from row to row. The source offsets
// (position / 360 less the centring) map to source columns and rows through
// tables made once per call, so no pixel does trigonometry or division by a
// zoom; the varying zooms of the tinted variant divide per pixel.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "el/draw/blit.h"
#include "el/draw/display.h"
#include "el/draw/draw_internal.h"
#include "el/draw/objects.h"
#include "el/draw/rotate_rows.h"
#include "el/draw/soft_blit_frame.h"
#include "el/draw/soft_blit_isa.h"
#include "el/draw/surface_lock.h"
#include "el/draw/transform_blit.h"

namespace elDraw {
namespace {

constexpr std::int64_t MaxExtent = std::int64_t(1) << 20;

struct Rect {
    int left, top, right, bottom;
};

int NormalAngle(int angle) {
    const int a = angle % 360;
    return a < 0 ? a + 360 : a;
}

// One call's walk over the destination.
struct Walk {
    std::int64_t left = 0, top = 0;  // the destination rectangle's corner on the back buffer
    ClipRun cols{}, rows{};          // pixels walked, inside ClipRect and the back buffer
    std::int32_t sin = 0, cos = 0;
    std::int64_t ox = 0, oy = 0;     // centring of the source in the destination
    std::int64_t u00 = 0, v00 = 0;   // source position of pixel (0, 0), in 1/360 pixel
    int sw = 0, sh = 0;              // source size
    const std::uint16_t* src = nullptr;  // the source rectangle's top-left pixel
    std::ptrdiff_t srcPitch = 0;

    std::int64_t U(std::int64_t i, std::int64_t j) const { return u00 + i * cos - j * sin; }
    std::int64_t V(std::int64_t i, std::int64_t j) const { return v00 + i * sin + j * cos; }
    // Source offsets su, sv of a position.
    static std::int64_t Offset(std::int64_t position, std::int64_t centring) {
        return position / 360 - centring;
    }
};

// Range of a position over the four corners of the walked window.
void Corners(const Walk& w, bool vertical, std::int64_t& lo, std::int64_t& hi) {
    lo = INT64_MAX;
    hi = INT64_MIN;
    for (std::int64_t i : {w.cols.Start, w.cols.End - 1})
        for (std::int64_t j : {w.rows.Start, w.rows.End - 1}) {
            const std::int64_t p = vertical ? w.V(i, j) : w.U(i, j);
            lo = std::min(lo, p);
            hi = std::max(hi, p);
        }
}

// Source offsets from First on mapped to source columns (Scale 1) or row
// starts (Scale the pitch); -1 where the pixel is rejected.
struct AxisMap {
    std::vector<std::int32_t> At;
    std::int64_t First = 0;
};

// trunc(offset / zoom) in single precision, as the zoom variants divide.
std::int64_t Zoomed(std::int64_t offset, float zoom) {
    return TruncToInt(float(offset) / zoom);
}

// abs(n) mod size, so the tiling mirrors about the source's first column.
std::int64_t Mirrored(std::int64_t n, int size) { return (n < 0 ? -n : n) % size; }

void BuildAxis(AxisMap& map, std::int64_t first, std::int64_t last, int size, const float* zoom,
               bool tile, std::ptrdiff_t scale) {
    map.First = first;
    map.At.resize(std::size_t(last - first + 1));
    for (std::int64_t n = first; n <= last; ++n) {
        std::int64_t c = zoom ? Zoomed(n, *zoom) : n;
        if (tile) c = Mirrored(c, size);
        else if (c < 0 || c >= size) c = -1;
        map.At[std::size_t(n - first)] = std::int32_t(c < 0 ? -1 : c * scale);
    }
}

}  // namespace

void RotateRowsScalar(const RotateRows& k) {
    for (int j = 0; j < k.Rows; ++j) {
        const int first = k.Spans[2 * j], end = k.Spans[2 * j + 1];
        std::int32_t u = k.U + j * k.RowDU + first * k.DU, v = k.V + j * k.RowDV + first * k.DV;
        std::uint16_t* out = k.Dst + j * k.DstPitch;
        for (int i = first; i < end; ++i, u += k.DU, v += k.DV) {
            const std::int32_t c = k.ColumnMap[u / 360 - k.ColumnStart];
            const std::int32_t r = k.RowMap[v / 360 - k.RowStart];
            if ((c | r) < 0) continue;
            const std::uint16_t p = k.Src[r + c];
            if (p) out[i] = p;
        }
    }
}

namespace {

// The quotients position / 360 whose offsets the map sends inside the source:
// lo..hi, empty when lo > hi.
void MappedQuotients(const AxisMap& map, std::int64_t centring, std::int64_t& lo, std::int64_t& hi) {
    lo = INT64_MAX;
    hi = INT64_MIN;
    for (std::size_t n = 0; n < map.At.size(); ++n)
        if (map.At[n] >= 0) {
            lo = std::min(lo, map.First + std::int64_t(n) + centring);
            hi = std::max(hi, map.First + std::int64_t(n) + centring);
        }
}

// The lowest position whose quotient by 360 (truncated) is at least q, and the
// highest whose quotient is at most q.
std::int64_t LowestWithQuotient(std::int64_t q) { return q > 0 ? 360 * q : 360 * q - 359; }
std::int64_t HighestWithQuotient(std::int64_t q) { return q >= 0 ? 360 * q + 359 : 360 * q; }

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if (a % b != 0 && (a < 0) != (b < 0)) --q;
    return q;
}
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

// The columns i of 0..n - 1 with lo <= start + i * step <= hi: from..to - 1.
void ColumnsWithin(std::int64_t start, std::int64_t step, std::int64_t lo, std::int64_t hi,
                   std::int64_t n, std::int64_t& from, std::int64_t& to) {
    std::int64_t a = 0, b = 0;
    if (lo > hi) {
    } else if (step == 0) {
        if (start >= lo && start <= hi) b = n;
    } else if (step > 0) {
        a = CeilDiv(lo - start, step);
        b = FloorDiv(hi - start, step) + 1;
    } else {
        a = CeilDiv(hi - start, step);
        b = FloorDiv(lo - start, step) + 1;
    }
    from = std::clamp<std::int64_t>(a, 0, n);
    to = std::clamp<std::int64_t>(b, from, n);
}

// Per walked row, the columns whose positions can map inside the source.
void RowSpans(const Walk& w, const AxisMap& columns, const AxisMap& rows,
              std::vector<std::int32_t>& spans) {
    std::int64_t qu[2], qv[2];
    MappedQuotients(columns, w.ox, qu[0], qu[1]);
    MappedQuotients(rows, w.oy, qv[0], qv[1]);
    const bool none = qu[0] > qu[1] || qv[0] > qv[1];
    const std::int64_t n = w.cols.End - w.cols.Start;
    spans.clear();
    for (std::int64_t j = w.rows.Start; j < w.rows.End; ++j) {
        std::int64_t a = 0, b = 0, c = 0, d = 0;
        if (!none) {
            ColumnsWithin(w.U(w.cols.Start, j), w.cos, LowestWithQuotient(qu[0]),
                          HighestWithQuotient(qu[1]), n, a, b);
            ColumnsWithin(w.V(w.cols.Start, j), w.sin, LowestWithQuotient(qv[0]),
                          HighestWithQuotient(qv[1]), n, c, d);
        }
        const std::int64_t from = std::max(a, c), to = std::max(from, std::min(b, d));
        spans.push_back(std::int32_t(from));
        spans.push_back(std::int32_t(to));
    }
}

void DrawMapped(const Walk& w, const AxisMap& columns, const AxisMap& rows,
                const LockedPixels& back, bool vector, const float* zoom, bool tile) {
    RotateRows k;
    k.Mapping = tile ? RotateMapping::Tables : zoom ? RotateMapping::Zoomed : RotateMapping::Direct;
    k.Zoom = zoom ? *zoom : 1.0f;
    k.CentringX = std::int32_t(w.ox);
    k.CentringY = std::int32_t(w.oy);
    k.SrcWidth = w.sw;
    k.SrcHeight = w.sh;
    k.SrcPitch = std::int32_t(w.srcPitch);
    k.U = std::int32_t(w.U(w.cols.Start, w.rows.Start));
    k.V = std::int32_t(w.V(w.cols.Start, w.rows.Start));
    k.DU = w.cos;
    k.DV = w.sin;
    k.RowDU = -w.sin;
    k.RowDV = w.cos;
    k.Columns = int(w.cols.End - w.cols.Start);
    k.Rows = int(w.rows.End - w.rows.Start);
    k.ColumnMap = columns.At.data();
    k.ColumnStart = std::int32_t(w.ox + columns.First);
    k.RowMap = rows.At.data();
    k.RowStart = std::int32_t(w.oy + rows.First);
    k.Src = w.src;
    k.Dst = back.Row(w.top + w.rows.Start) + w.left + w.cols.Start;
    k.DstPitch = back.Pitch;
    static std::vector<std::int32_t> spans;
    RowSpans(w, columns, rows, spans);
    k.Spans = spans.data();
    (vector ? ActiveKernels().Rotate : RotateRowsScalar)(k);
}

// The per-field products of a tint, by the brightness rule, for every field value.
struct Tint {
    std::vector<std::int32_t> field[3];
    PixelLayout layout;
    Tint(const PixelLayout& l, const float factor[3]) : layout(l) {
        for (int f = 0; f < 3; ++f) {
            field[f].resize(l.Max[f] + 1);
            for (std::uint32_t v = 0; v <= l.Max[f]; ++v)
                field[f][v] = TruncToInt(double(v) * factor[f]);
        }
    }
    std::uint16_t Apply(std::uint32_t p) const {
        std::uint32_t out = 0;
        for (int f = 0; f < 3; ++f)
            out |= std::uint32_t(field[f][(p >> layout.Shift[f]) & layout.Max[f]]) << layout.Shift[f];
        return std::uint16_t(out);
    }
};

void DrawTinted(const Walk& w, float zoomX, float stepX, float zoomY, float stepY, const Tint& tint,
                const LockedPixels& back) {
    // The zooms of row 0 grow by their steps after every row, walked or not.
    for (std::int64_t j = 0; j < w.rows.Start; ++j) {
        zoomX += stepX;
        zoomY += stepY;
    }
    for (std::int64_t j = w.rows.Start; j < w.rows.End; ++j, zoomX += stepX, zoomY += stepY) {
        std::int32_t u = std::int32_t(w.U(w.cols.Start, j)), v = std::int32_t(w.V(w.cols.Start, j));
        std::uint16_t* out = back.Row(w.top + j) + w.left;
        for (std::int64_t i = w.cols.Start; i < w.cols.End; ++i, u += w.cos, v += w.sin) {
            const std::int64_t c = Mirrored(Zoomed(Walk::Offset(u, w.ox), zoomX), w.sw);
            const std::int64_t r = Mirrored(Zoomed(Walk::Offset(v, w.oy), zoomY), w.sh);
            const std::uint16_t p = w.src[r * w.srcPitch + c];
            if (p) out[i] = tint.Apply(p);
        }
    }
}

// The common frame: windows, the lock bracket, the walk; draw(walk, back, vector)
// fills it in, vector telling whether the AVX2 walk may serve.
template <class Draw>
int RunRotation(const Rect& dest, int angle, int object, const Rect& src, const Draw& draw) {
    const std::int64_t width = std::int64_t(dest.right) - dest.left;
    const std::int64_t height = std::int64_t(dest.bottom) - dest.top;
    Walk w;
    w.cols = ClipAlong(dest.left, width, ClipRect.left, ClipRect.right);
    w.rows = ClipAlong(dest.top, height, ClipRect.top, ClipRect.bottom);
    if (w.cols.Empty() || w.rows.Empty()) return 1;

    IDirectDrawSurface* source = ObjectSurface(object);
    if (!source || !Display.Back) return 0;
    LockBracket locks(source, Display.Back);
    if (!locks.Usable()) return 0;
    const LockedPixels& from = locks.First();
    const LockedPixels& back = locks.Second();

    w.left = dest.left;
    w.top = dest.top;
    w.cols.Start = std::max(w.cols.Start, -w.left);
    w.cols.End = std::min(w.cols.End, back.Width - w.left);
    w.rows.Start = std::max(w.rows.Start, -w.top);
    w.rows.End = std::min(w.rows.End, back.Height - w.top);
    if (w.cols.End <= w.cols.Start || w.rows.End <= w.rows.Start) return 1;
    if (width > MaxExtent || height > MaxExtent) return 1;
    if (src.left < 0 || src.top < 0 || src.right > from.Width || src.bottom > from.Height ||
        src.right <= src.left || src.bottom <= src.top)
        return 1;

    const int a = NormalAngle(angle);
    w.sin = SineTable[a];
    w.cos = SineTable[a + 90];
    w.sw = src.right - src.left;
    w.sh = src.bottom - src.top;
    const std::int64_t hw = width / 2, hh = height / 2;
    w.ox = (width - w.sw) / 2;
    w.oy = (height - w.sh) / 2;
    w.u00 = 360 * hw - hw * w.cos + hh * w.sin;
    w.v00 = 360 * hh - hw * w.sin - hh * w.cos;
    w.src = from.Row(src.top) + src.left;
    w.srcPitch = from.Pitch;
    bool vector = ActiveKernels().Rotate != RotateRowsScalar;
    for (bool vertical : {false, true}) {
        std::int64_t lo, hi;
        Corners(w, vertical, lo, hi);
        if (lo < INT32_MIN + 360 || hi > INT32_MAX - 360) return 1;
        vector = vector && lo > -VectorPositionLimit && hi < VectorPositionLimit;
    }
    if (from.Pitch * from.Height > INT32_MAX) return 1;
    draw(w, back, vector);
    return 1;
}

// The four variants with one zoom for the whole call.
int RotateMapped(const Rect& dest, int angle, const float* zoom, bool tile, int object,
                 const Rect& src) {
    static AxisMap columns, rows;
    return RunRotation(dest, angle, object, src,
                       [&](const Walk& w, const LockedPixels& back, bool vector) {
                           std::int64_t lo, hi;
                           Corners(w, false, lo, hi);
                           BuildAxis(columns, Walk::Offset(lo, w.ox), Walk::Offset(hi, w.ox), w.sw,
                                     zoom, tile, 1);
                           Corners(w, true, lo, hi);
                           BuildAxis(rows, Walk::Offset(lo, w.oy), Walk::Offset(hi, w.oy), w.sh,
                                     zoom, tile, w.srcPitch);
                           DrawMapped(w, columns, rows, back, vector, zoom, tile);
                       });
}

}  // namespace

int PutRotate(int destLeft, int destTop, int destRight, int destBottom, int angle, int object,
              int left, int top, int right, int bottom) {
    return RotateMapped({destLeft, destTop, destRight, destBottom}, angle, nullptr, false, object,
                        {left, top, right, bottom});
}

int PutRotateTile(int destLeft, int destTop, int destRight, int destBottom, int angle, int object,
                  int left, int top, int right, int bottom) {
    return RotateMapped({destLeft, destTop, destRight, destBottom}, angle, nullptr, true, object,
                        {left, top, right, bottom});
}

int PutRotateZoom(int destLeft, int destTop, int destRight, int destBottom, int angle, float zoom,
                  int object, int left, int top, int right, int bottom) {
    return RotateMapped({destLeft, destTop, destRight, destBottom}, angle, &zoom, false, object,
                        {left, top, right, bottom});
}

int PutRotateZoomTile(int destLeft, int destTop, int destRight, int destBottom, int angle,
                      float zoom, int object, int left, int top, int right, int bottom) {
    return RotateMapped({destLeft, destTop, destRight, destBottom}, angle, &zoom, true, object,
                        {left, top, right, bottom});
}

int PutRotateZoomTileRGB(int destLeft, int destTop, int destRight, int destBottom, int angle,
                         float zoomX, float zoomStepX, float zoomY, float zoomStepY,
                         float redFactor, float greenFactor, float blueFactor, int object, int left,
                         int top, int right, int bottom) {
    const float factor[3] = {redFactor, greenFactor, blueFactor};
    return RunRotation({destLeft, destTop, destRight, destBottom}, angle, object,
                       {left, top, right, bottom},
                       [&](const Walk& w, const LockedPixels& back, bool) {
                           const PixelLayout layout = DisplayLayout();
                           if (!IsKernelLayout(layout)) return;
                           const Tint tint(layout, factor);
                           DrawTinted(w, zoomX, zoomStepX, zoomY, zoomStepY, tint, back);
                       });
}

}  // namespace elDraw
