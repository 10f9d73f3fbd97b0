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
#include "el/draw/objects.h"
#include "el/draw/soft_blit_frame.h"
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
    std::vector<std::int64_t> At;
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
        map.At[std::size_t(n - first)] = c < 0 ? -1 : c * scale;
    }
}

void DrawMapped(const Walk& w, const AxisMap& columns, const AxisMap& rows,
                const LockedPixels& back) {
    const std::int64_t* cmap = columns.At.data();
    const std::int64_t* rmap = rows.At.data();
    const std::int64_t cOff = w.ox + columns.First, rOff = w.oy + rows.First;
    for (std::int64_t j = w.rows.Start; j < w.rows.End; ++j) {
        // Positions fit 32 bits (checked); the divisions by 360 stay cheap.
        std::int32_t u = std::int32_t(w.U(w.cols.Start, j)), v = std::int32_t(w.V(w.cols.Start, j));
        std::uint16_t* out = back.Row(w.top + j) + w.left;
        for (std::int64_t i = w.cols.Start; i < w.cols.End; ++i, u += w.cos, v += w.sin) {
            const std::int64_t c = cmap[u / 360 - cOff], r = rmap[v / 360 - rOff];
            if ((c | r) < 0) continue;
            const std::uint16_t p = w.src[r + c];
            if (p) out[i] = p;
        }
    }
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

// The common frame: windows, the lock bracket, the walk; draw(walk, back) fills it in.
template <class Draw>
int RunRotation(const Rect& dest, int angle, int slot, const Rect& src, const Draw& draw) {
    const std::int64_t width = std::int64_t(dest.right) - dest.left;
    const std::int64_t height = std::int64_t(dest.bottom) - dest.top;
    Walk w;
    w.cols = ClipAlong(dest.left, width, ClipRect.left, ClipRect.right);
    w.rows = ClipAlong(dest.top, height, ClipRect.top, ClipRect.bottom);
    if (w.cols.Empty() || w.rows.Empty()) return 1;

    IDirectDrawSurface* source = ObjectSurface(slot);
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
    for (bool vertical : {false, true}) {
        std::int64_t lo, hi;
        Corners(w, vertical, lo, hi);
        if (lo < INT32_MIN + 360 || hi > INT32_MAX - 360) return 1;
    }
    draw(w, back);
    return 1;
}

// The four variants with one zoom for the whole call.
int RotateMapped(const Rect& dest, int angle, const float* zoom, bool tile, int slot,
                 const Rect& src) {
    static AxisMap columns, rows;
    return RunRotation(dest, angle, slot, src, [&](const Walk& w, const LockedPixels& back) {
        std::int64_t lo, hi;
        Corners(w, false, lo, hi);
        BuildAxis(columns, Walk::Offset(lo, w.ox), Walk::Offset(hi, w.ox), w.sw, zoom, tile, 1);
        Corners(w, true, lo, hi);
        BuildAxis(rows, Walk::Offset(lo, w.oy), Walk::Offset(hi, w.oy), w.sh, zoom, tile,
                  w.srcPitch);
        DrawMapped(w, columns, rows, back);
    });
}

}  // namespace

int PutRotate(int destLeft, int destTop, int destRight, int destBottom, int angle, int slot,
              int left, int top, int right, int bottom) {
    return RotateMapped({destLeft, destTop, destRight, destBottom}, angle, nullptr, false, slot,
                        {left, top, right, bottom});
}

int PutRotateTile(int destLeft, int destTop, int destRight, int destBottom, int angle, int slot,
                  int left, int top, int right, int bottom) {
    return RotateMapped({destLeft, destTop, destRight, destBottom}, angle, nullptr, true, slot,
                        {left, top, right, bottom});
}

int PutRotateZoom(int destLeft, int destTop, int destRight, int destBottom, int angle, float zoom,
                  int slot, int left, int top, int right, int bottom) {
    return RotateMapped({destLeft, destTop, destRight, destBottom}, angle, &zoom, false, slot,
                        {left, top, right, bottom});
}

int PutRotateZoomTile(int destLeft, int destTop, int destRight, int destBottom, int angle,
                      float zoom, int slot, int left, int top, int right, int bottom) {
    return RotateMapped({destLeft, destTop, destRight, destBottom}, angle, &zoom, true, slot,
                        {left, top, right, bottom});
}

int PutRotateZoomTileRGB(int destLeft, int destTop, int destRight, int destBottom, int angle,
                         float zoomX, float zoomStepX, float zoomY, float zoomStepY,
                         float redFactor, float greenFactor, float blueFactor, int slot, int left,
                         int top, int right, int bottom) {
    const float factor[3] = {redFactor, greenFactor, blueFactor};
    return RunRotation({destLeft, destTop, destRight, destBottom}, angle, slot,
                       {left, top, right, bottom}, [&](const Walk& w, const LockedPixels& back) {
                           const PixelLayout layout = DisplayLayout();
                           if (!IsKernelLayout(layout)) return;
                           const Tint tint(layout, factor);
                           DrawTinted(w, zoomX, zoomStepX, zoomY, zoomStepY, tint, back);
                       });
}

}  // namespace elDraw
