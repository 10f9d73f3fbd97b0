// Drawing through device contexts: pixels, BitBlt and StretchBlt with the
// common raster operations, InvertRect and FillRect.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/draw/pixel_kernels.h"
#include "platform/core/draw/surface_gdi.h"

namespace pf {

namespace {

bool RopUsesSource(DWORD rop) {
    return rop == SRCCOPY || rop == SRCPAINT || rop == SRCAND || rop == SRCINVERT;
}
bool RopKnown(DWORD rop) {
    return RopUsesSource(rop) || rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT;
}

// Both s and d must already be in the target's format. The inversions are masked so that bits
// outside the colour come out zero: with colorBits 0x00FFFFFF, DSTINVERT turns 0xFF0000FF into
// 0x00FFFF00.
DWORD ApplyRop(DWORD rop, DWORD s, DWORD d, DWORD colorBits) {
    switch (rop) {
        case SRCCOPY: return s;
        case SRCPAINT: return s | d;
        case SRCAND: return s & d;
        case SRCINVERT: return (s ^ d) & colorBits;
        case BLACKNESS: return 0;
        case WHITENESS: return colorBits;
        case DSTINVERT: return (d ^ colorBits) & colorBits;
        default: return d;
    }
}

// Equal formats pass the value through unchanged, unused bits included; otherwise it goes by way
// of RGB.
DWORD Convert(const SurfaceFormat& from, const SurfaceFormat& to, DWORD v) {
    return from == to ? v : EncodeRgb(to, DecodeRgb(from, v));
}

// Mirrored extents: a negative extent runs from the origin downwards, so
// pixel i of the run is origin + i or origin - i.
int Along(int origin, int extent, long long i) { return int(extent >= 0 ? origin + i : origin - i); }

// Equal sizes, plain copy: both sides clipped; false when nothing is left.
bool ClipCopy(const Canvas& d, int& x, int& y, int sourceWidth, int sourceHeight, int& sx, int& sy, int& w,
              int& h) {
    // Cutting one side moves the other by the same amount, so pixels stay paired. With x = -3, sx
    // = -5 and w = 10, this line gives x = 0, sx = -2, w = 7, and the sx step below gives x = 2,
    // sx = 0, w = 5.
    if (x < 0) { sx -= x; w += x; x = 0; }
    if (y < 0) { sy -= y; h += y; y = 0; }
    if (sx < 0) { x -= sx; w += sx; sx = 0; }
    if (sy < 0) { y -= sy; h += sy; sy = 0; }
    // The starts are no longer negative, so just the far edges remain. A run wholly outside leaves
    // w or h at zero or less.
    w = std::min({w, d.width - x, sourceWidth - sx});
    h = std::min({h, d.height - y, sourceHeight - sy});
    return w > 0 && h > 0;
}

// Copies rows, converting them a row at a time when the formats differ.
void CopyClipped(const Canvas& d, int x, int y, const Canvas& s, int sx, int sy, int w, int h) {
    if (!ClipCopy(d, x, y, s.width, s.height, sx, sy, w, h)) return;
    if (s.format == d.format) {
        kernels::Copy(d.At(x, y), d.pitch, s.At(sx, sy), s.pitch, w, h, d.format.BytesPerPixel());
        return;
    }
    PixelConverter convert(s.format, d.format);
    for (int j = 0; j < h; ++j) convert.Row(s.At(sx, sy + j), d.At(x, y + j), w);
}

// How colours (0x00RRGGBB) are stored in the format, as EncodeRgb stores
// them; false for a format whose fields are not each one run of bits.
bool PackingOf(const SurfaceFormat& format, PixelPacking& packing) {
    const DWORD masks[3] = {format.rMask, format.gMask, format.bMask};
    packing.bytes = format.BytesPerPixel();
    for (int c = 0; c < 3; ++c) {
        const DWORD mask = masks[c];
        const int shift = mask ? std::countr_zero(mask) : 0, bits = std::popcount(mask);
        if (mask && !std::has_single_bit((mask >> shift) + 1)) return false;
        packing.cut[c] = 16 - 8 * c + (bits < 8 ? 8 - bits : 0);
        packing.keep[c] = bits == 0 ? 0 : bits >= 8 ? 0xFF : (1u << bits) - 1;
        packing.place[c] = shift;
    }
    return true;
}

// The same copy from a bitmap still encoded: its rows decoded straight into
// the target, each as the decoded bitmap would hold it.
bool CopyEncoded(const Canvas& d, int x, int y, GdiBitmap& b, int sx, int sy, int w, int h) {
    if (!ClipCopy(d, x, y, b.width, b.height, sx, sy, w, h)) return true;
    PixelPacking packing;
    if (PackingOf(d.format, packing)) return DecodeEncodedInto(b, sx, sy, w, h, packing, d.At(x, y), d.pitch);
    const Canvas s = b.View();
    if (!s.Valid()) return false;
    CopyClipped(d, x, y, s, sx, sy, w, h);
    return true;
}

// The pixels a transfer to x, y with extents w, h can change: a negative
// extent runs from the origin downwards.
RECT TransferArea(int x, int y, int w, int h) {
    auto run = [](long long origin, long long extent, LONG& from, LONG& to) {
        const long long a = extent >= 0 ? origin : origin + extent + 1,
                        b = extent >= 0 ? origin + extent : origin + 1;
        from = LONG(std::clamp<long long>(a, INT32_MIN, INT32_MAX));
        to = LONG(std::clamp<long long>(b, INT32_MIN, INT32_MAX));
    };
    RECT r{};
    run(x, w, r.left, r.right);
    run(y, h, r.top, r.bottom);
    return r;
}

BOOL Transfer(HDC dest, int x, int y, int w, int h, HDC src, int sx, int sy, int sw, int sh,
              DWORD rop) {
    DeviceContext* dc = FindDC(dest);
    if (!dc || !RopKnown(rop)) return FALSE;
    Canvas d = CanvasOf(*dc);
    if (!d.Valid()) return FALSE;
    DrawingOn(*dc, TransferArea(x, y, w, h));
    bool useSource = RopUsesSource(rop);
    Canvas s;
    std::vector<BYTE> aside;
    if (useSource) {
        DeviceContext* sc = FindDC(src);
        if (!sc) return FALSE;
        auto* bitmap = sc->kind == DeviceContext::Kind::Memory ? FindGdi<GdiBitmap>(sc->bitmap, GdiKind::Bitmap)
                                                                 : nullptr;
        if (bitmap && bitmap->encoded && rop == SRCCOPY && w == sw && h == sh && w > 0 && h > 0)
            return CopyEncoded(d, x, y, *bitmap, sx, sy, w, h) ? TRUE : FALSE;
        s = CanvasOf(*sc);
        if (!s.Valid()) return FALSE;
        if (s.bits == d.bits) {  // same pixels: read from a copy
            aside.assign(s.bits, s.bits + std::size_t(s.pitch) * std::size_t(s.height));
            s.bits = aside.data();
        }
    }
    if (w == 0 || h == 0 || (useSource && (sw == 0 || sh == 0))) return TRUE;
    if (rop == SRCCOPY && w == sw && h == sh && w > 0 && h > 0) {
        CopyClipped(d, x, y, s, sx, sy, w, h);
        return TRUE;
    }
    int aw = std::abs(w), ah = std::abs(h);
    DWORD colorBits = d.format.ColorBits();
    for (int j = 0; j < ah; ++j) {
        int dy = Along(y, h, j);
        int syy = useSource ? Along(sy, sh, (long long)j * std::abs(sh) / ah) : 0;
        if (dy < 0 || dy >= d.height || (useSource && (syy < 0 || syy >= s.height))) continue;
        for (int i = 0; i < aw; ++i) {
            int dx = Along(x, w, i);
            int sxx = useSource ? Along(sx, sw, (long long)i * std::abs(sw) / aw) : 0;
            if (dx < 0 || dx >= d.width || (useSource && (sxx < 0 || sxx >= s.width))) continue;
            DWORD sv = useSource ? Convert(s.format, d.format, s.Get(sxx, syy)) : 0;
            d.Put(dx, dy, ApplyRop(rop, sv, d.Get(dx, dy), colorBits));
        }
    }
    return TRUE;
}

// The part of rect inside the canvas.
RECT ClipToCanvas(const RECT& rect, const Canvas& c) {
    return IntersectRects(rect, RECT{0, 0, c.width, c.height});
}

}  // namespace

COLORREF GetPixel(HDC dc, int x, int y) {
    DeviceContext* context = FindDC(dc);
    if (!context) return CLR_INVALID;
    Canvas c = CanvasOf(*context);
    if (!c.Valid() || !c.Contains(x, y)) return CLR_INVALID;
    return RgbToColorRef(DecodeRgb(c.format, c.Get(x, y)));
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    DeviceContext* context = FindDC(dc);
    if (!context) return CLR_INVALID;
    Canvas c = CanvasOf(*context);
    if (!c.Valid() || !c.Contains(x, y)) return CLR_INVALID;
    DrawingOn(*context, RECT{x, y, x + 1, y + 1});
    DWORD pixel = EncodeRgb(c.format, ColorRefToRgb(color));
    c.Put(x, y, pixel);
    return RgbToColorRef(DecodeRgb(c.format, pixel));
}

// The extents serve for both sides, so a negative width runs both leftwards and the picture isn't
// mirrored.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop) {
    return Transfer(dest, x, y, width, height, src, sx, sy, width, height, rop);
}

// Opposite signs mirror the picture: with width 4 and swidth -4, target x + 1 takes source sx - 1.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy,
                int swidth, int sheight, DWORD rop) {
    return Transfer(dest, x, y, width, height, src, sx, sy, swidth, sheight, rop);
}

BOOL InvertRect(HDC dc, const RECT* rect) {
    DeviceContext* context = FindDC(dc);
    if (!context || !rect) return FALSE;
    Canvas c = CanvasOf(*context);
    if (!c.Valid()) return FALSE;
    RECT r = ClipToCanvas(*rect, c);
    DrawingOn(*context, r);
    DWORD bits = c.format.ColorBits();
    for (LONG yy = r.top; yy < r.bottom; ++yy)
        for (LONG xx = r.left; xx < r.right; ++xx) c.Put(xx, yy, c.Get(xx, yy) ^ bits);
    return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    DeviceContext* context = FindDC(dc);
    auto* b = FindGdi<GdiBrush>(brush, GdiKind::Brush);
    if (!context || !rect || !b) return 0;
    Canvas c = CanvasOf(*context);
    if (!c.Valid()) return 0;
    if (b->hollow) return 1;
    RECT r = ClipToCanvas(*rect, c);
    if (RectEmpty(r)) return 1;
    DrawingOn(*context, r);
    kernels::Fill(c.At(r.left, r.top), c.pitch, RectWidth(r), RectHeight(r), c.format.BytesPerPixel(),
                  EncodeRgb(c.format, ColorRefToRgb(b->color)));
    return 1;
}

}  // namespace pf
