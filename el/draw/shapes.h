/// @file
/// Shapes and pixels through device contexts of the back buffer. Each
/// operation takes a context, makes and selects its pen and brush, draws, puts
/// the old ones back, deletes its own and gives the context back; the result
/// is the back buffer's ReleaseDC. Colours are COLORREFs; coordinates are
/// back-buffer pixels, clipped to the surface only.
#pragma once
#include <cstdint>

#include "platform/gdi.h"

namespace elDraw {

/// A context of the back buffer kept for the program's own drawing.
extern HDC ScreenDC;
/// Fails with DDERR_DCALREADYCREATED while ScreenDC is held.
HRESULT GetScreenDC();
/// Gives ScreenDC back; the platform's status.
HRESULT ReleaseScreenDC();

/// A solid pen of the width; the end point is left out.
HRESULT DrawLine(int x1, int y1, int x2, int y2, COLORREF color, int width);
/// The rectangle filled with fill and outlined in line with a pen of the width.
HRESULT DrawBox(int left, int top, int right, int bottom, COLORREF fill, COLORREF line, int width);
/// points: count pairs of x, y. hatch 0 outline only, 1 the diagonal cross in
/// color with the gaps in background, 2 the same with the gaps left
/// transparent; other values act as 1.
HRESULT DrawPolygon(const std::int32_t* points, int count, COLORREF color, COLORREF background,
                    int width, int hatch);
/// The cubic Bézier curves through count = 1 + 3 n points (pairs of x, y):
/// each curve's start, two control points and end, which starts the next.
HRESULT DrawBezier(const std::int32_t* points, int count, COLORREF color, int width);
/// One pixel of the back buffer set to color.
HRESULT PutPixel(int x, int y, COLORREF color);
/// The colour of one pixel of the back buffer, 0..255 each; outside the surface: 255, 255, 255.
void GetPixelRGB(int x, int y, std::int32_t* red, std::int32_t* green, std::int32_t* blue);

}  // namespace elDraw
