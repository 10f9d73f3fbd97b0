// Shapes and pixels on the back buffer, each a complete unit with its own context.
#include "el/draw/shapes.h"

#include <vector>

#include "el/draw/display.h"

namespace elDraw {

// Draws GDI lines, boxes, polygons, curves and single pixels on the back buffer, and reads pixels
// back. The shape functions pass their drawing steps to one helper that brackets them with GetDC
// and ReleaseDC. ScreenDC is separate: it stays held between GetScreenDC and ReleaseScreenDC.
// DirectDraw gives out one context per surface at a time, so release it before calling the shape
// functions.
HDC ScreenDC = nullptr;

namespace {

// Takes a context of the back buffer (null when that fails, so the drawing
// calls fail and nothing is drawn), draws, and gives it back.
template <typename Draw>
HRESULT OnBack(Draw draw) {
    if (!Display.Back) return DDERR_INVALIDOBJECT;
    HDC dc = nullptr;
    Display.Back->GetDC(&dc);
    draw(dc);
    return Display.Back->ReleaseDC(dc);
}

// Pairs up a flat array: 10, 20, 30, 40 with count 2 gives (10, 20) and (30, 40). A null array or
// a count below 1 gives no points.
std::vector<POINT> Points(const std::int32_t* xy, int count) {
    std::vector<POINT> points;
    if (!xy || count <= 0) return points;
    points.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) points.push_back(POINT{xy[2 * i], xy[2 * i + 1]});
    return points;
}

}  // namespace

HRESULT GetScreenDC() {
    if (!Display.Back) return DDERR_INVALIDOBJECT;
    if (ScreenDC) return DDERR_DCALREADYCREATED;  // the one held is kept, not lost
    return Display.Back->GetDC(&ScreenDC);
}

HRESULT ReleaseScreenDC() {
    if (!Display.Back) return DDERR_INVALIDOBJECT;
    HRESULT status = Display.Back->ReleaseDC(ScreenDC);
    // Cleared on success alone, so after a failed release the handle is still there to retry with.
    if (SUCCEEDED(status)) ScreenDC = nullptr;
    return status;
}

HRESULT DrawLine(int x1, int y1, int x2, int y2, COLORREF color, int width) {
    return OnBack([&](HDC dc) {
        HPEN pen = CreatePen(PS_SOLID, width, color);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        MoveToEx(dc, x1, y1, nullptr);
        LineTo(dc, x2, y2);
        // The old pen goes back first, since GDI won't delete an object that is still selected.
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    });
}

HRESULT DrawBox(int left, int top, int right, int bottom, COLORREF fill, COLORREF line, int width) {
    return OnBack([&](HDC dc) {
        HBRUSH brush = CreateSolidBrush(fill);
        HPEN pen = CreatePen(PS_SOLID, width, line);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        // GDI leaves out the right and bottom edges: with a pen one pixel wide, 10 to 20 covers
        // pixels 10 to 19.
        Rectangle(dc, left, top, right, bottom);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
    });
}

HRESULT DrawPolygon(const std::int32_t* points, int count, COLORREF color, COLORREF background,
                    int width, int hatch) {
    // Built before the context is taken, so a failed allocation throws with nothing held.
    std::vector<POINT> corners = Points(points, count);
    return OnBack([&](HDC dc) {
        HPEN pen = CreatePen(PS_SOLID, width, color);
        HBRUSH brush = hatch == 0 ? static_cast<HBRUSH>(GetStockObject(HOLLOW_BRUSH))
                                  : CreateHatchBrush(HS_DIAGCROSS, color);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, brush);
        SetBkColor(dc, background);
        // The background colour fills the hatch gaps only in opaque mode, so hatch 2 turns that
        // mode off.
        if (hatch == 2) SetBkMode(dc, TRANSPARENT);
        Polygon(dc, corners.data(), int(corners.size()));
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(brush);  // the stock hollow brush is left alone by DeleteObject
        DeleteObject(pen);
    });
}

// The first point starts the curve and each further three add two control points and an end: 4
// points make one segment, 7 make two.
HRESULT DrawBezier(const std::int32_t* points, int count, COLORREF color, int width) {
    std::vector<POINT> corners = Points(points, count);
    return OnBack([&](HDC dc) {
        HPEN pen = CreatePen(PS_SOLID, width, color);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        PolyBezier(dc, corners.data(), DWORD(corners.size()));
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    });
}

HRESULT PutPixel(int x, int y, COLORREF color) {
    return OnBack([&](HDC dc) { SetPixel(dc, x, y, color); });
}

void GetPixelRGB(int x, int y, std::int32_t* red, std::int32_t* green, std::int32_t* blue) {
    // Stays at this value when there is no back buffer, which then also reads as 255, 255, 255.
    COLORREF v = CLR_INVALID;
    OnBack([&](HDC dc) { v = GetPixel(dc, x, y); });
    // A COLORREF holds red in its low byte: 0x00102030 gives red 48, green 32, blue 16. Null
    // outputs are skipped.
    if (red) *red = std::int32_t(v & 0xFF);
    if (green) *green = std::int32_t((v >> 8) & 0xFF);
    if (blue) *blue = std::int32_t((v >> 16) & 0xFF);
}

}  // namespace elDraw
