// Internals of the GDI-like calls: the object table (bitmaps, brushes, pens,
// and room for other kinds), device contexts over surfaces, bitmaps and
// windows, and the pixels a context draws on.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/draw/bmp.h"
#include "platform/core/draw/surface.h"
#include "platform/gdi.h"

namespace pf {

namespace draw {
class Font;
}

enum class GdiKind { Bitmap, Brush, Pen, Font, Other };

struct GdiObject {
    explicit GdiObject(GdiKind k) : kind(k) {}
    virtual ~GdiObject() = default;
    GdiKind kind;
    bool stock = false;
};

// Bitmaps are held as 32-bit 0x00RRGGBB pixels, top-down (a DIB section).
// A picture LoadImage loads at its own size stays encoded (checked whole)
// until its pixels are first needed: a same-size SRCCOPY from it decodes its
// rows straight into the target, so that a picture loaded into a surface is
// never held a third time; anything else decodes it into the bitmap first
// (View). Until then the bitmap has no pixel memory (GetObject's bmBits is
// null).
struct GdiBitmap : GdiObject {
    GdiBitmap() : GdiObject(GdiKind::Bitmap) {}
    // The encoded picture: a file's bytes, held here, or a resource's.
    struct Encoded {
        std::vector<BYTE> file;
        const void* data = nullptr;
        std::size_t size = 0;
    };
    int width = 0, height = 0;
    long pitch = 0;
    PixelMemory memory;
    std::unique_ptr<Encoded> encoded;
    HDC selectedInto = nullptr;
    // The pixels, decoded first when still encoded; invalid when there is no
    // memory for them.
    Canvas View();
};

struct GdiBrush : GdiObject {
    GdiBrush() : GdiObject(GdiKind::Brush) {}
    bool hollow = false;
    int hatch = -1;  // an HS_ style, or -1 for a solid brush
    COLORREF color = 0;
};

struct GdiPen : GdiObject {
    GdiPen() : GdiObject(GdiKind::Pen) {}
    bool empty = false;
    int width = 1;
    COLORREF color = 0;
};

// A font as the program described it; the engine resolves it on first use.
struct GdiFont : GdiObject {
    GdiFont() : GdiObject(GdiKind::Font) {}
    LOGFONT description{};
    std::shared_ptr<const draw::Font> resolved;
};

// Adds an object; the handle is never reused, so a stale one is recognised.
HGDIOBJ AddGdiObject(std::unique_ptr<GdiObject> object);
GdiObject* FindGdiObject(HGDIOBJ handle);
template <typename T>
T* FindGdi(HGDIOBJ handle, GdiKind kind) {
    GdiObject* o = FindGdiObject(handle);
    return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}
// A zeroed bitmap, or null when the size is not possible; with encoded, the
// bitmap of that picture (checked whole), decoded at its first use.
HBITMAP NewBitmap(int width, int height, std::unique_ptr<GdiBitmap::Encoded> encoded = nullptr);
// Decodes part of a bitmap still encoded straight into target pixels, as
// DecodeBmpInto does; false when it is not encoded.
bool DecodeEncodedInto(const GdiBitmap& bitmap, int left, int top, int width, int height,
                       const PixelPacking& packing, BYTE* out, long pitch);
// The 1 x 1 stock bitmap a new memory context holds.
HGDIOBJ DefaultBitmap();

// 0x00BBGGRR <-> 0x00RRGGBB
inline DWORD ColorRefToRgb(COLORREF c) {
    return (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c);
}
inline COLORREF RgbToColorRef(DWORD rgb) {
    return RGB(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

struct DeviceContext {
    enum class Kind { Surface, Memory, Window };
    Kind kind = Kind::Memory;
    IDirectDrawSurface* surface = nullptr;  // Kind::Surface
    HWND hwnd = nullptr;                    // Kind::Window
    int referenceBpp = 0;                   // Kind::Memory: depth of the device it matches
    HGDIOBJ bitmap = nullptr;               // Kind::Memory: the selected bitmap
    HGDIOBJ brush = nullptr, pen = nullptr, font = nullptr;
    int stretchMode = BLACKONWHITE;
    COLORREF textColor = 0, backColor = 0x00FFFFFF;
    int backMode = 2;  // OPAQUE
    POINT position{0, 0};
};

DeviceContext* FindDC(HDC dc);
// The pixels the context draws on; invalid for a window or an empty context.
Canvas CanvasOf(const DeviceContext& dc);
// Before a drawing call changes pixels of the context, all of them inside
// area: a surface's record of what may differ from its colour takes it in.
void DrawingOn(const DeviceContext& dc, const RECT& area);

// Contexts of surfaces, made by the surface's GetDC.
HDC MakeSurfaceDC(IDirectDrawSurface* surface);
void DestroySurfaceDC(HDC dc);

}  // namespace pf
