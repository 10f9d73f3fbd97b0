// Device contexts over surfaces and bitmaps, bitmap loading, fonts and text,
// pens, brushes and shapes.
#pragma once
#ifdef _WIN32
#include "platform/sdk.h"
#else
#include "platform/window.h"

using COLORREF = DWORD;
constexpr COLORREF RGB(int r, int g, int b) {
    return COLORREF(BYTE(r)) | (COLORREF(BYTE(g)) << 8) | (COLORREF(BYTE(b)) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c); }
constexpr BYTE GetGValue(COLORREF c) { return BYTE(c >> 8); }
constexpr BYTE GetBValue(COLORREF c) { return BYTE(c >> 16); }
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Raster operations
constexpr DWORD SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6,
                SRCINVERT = 0x00660046, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062,
                DSTINVERT = 0x00550009;
// GetDeviceCaps
constexpr int HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14, LOGPIXELSY = 90;
// Stock objects
constexpr int WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
              NULL_BRUSH = 5, HOLLOW_BRUSH = NULL_BRUSH, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8,
              SYSTEM_FONT = 13, DEFAULT_GUI_FONT = 17;
// Pens and hatched brushes
constexpr int PS_SOLID = 0, PS_NULL = 5;
constexpr int HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3,
              HS_CROSS = 4, HS_DIAGCROSS = 5;
// Background modes
constexpr int TRANSPARENT = 1, OPAQUE = 2;
// DrawText
constexpr UINT DT_TOP = 0x0000, DT_LEFT = 0x0000, DT_CENTER = 0x0001, DT_RIGHT = 0x0002,
               DT_VCENTER = 0x0004, DT_BOTTOM = 0x0008, DT_WORDBREAK = 0x0010,
               DT_SINGLELINE = 0x0020, DT_EXPANDTABS = 0x0040, DT_NOCLIP = 0x0100,
               DT_CALCRECT = 0x0400, DT_NOPREFIX = 0x0800;
// Fonts
constexpr int LF_FACESIZE = 32;
constexpr LONG FW_DONTCARE = 0, FW_NORMAL = 400, FW_BOLD = 700;
constexpr BYTE ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SHIFTJIS_CHARSET = 128;
// LoadImage
constexpr UINT IMAGE_BITMAP = 0, IMAGE_ICON = 1;
constexpr UINT LR_DEFAULTCOLOR = 0, LR_LOADFROMFILE = 0x10, LR_CREATEDIBSECTION = 0x2000;
// StretchBlt modes
constexpr int BLACKONWHITE = 1, COLORONCOLOR = 3, HALFTONE = 4;

struct LOGFONT {
    LONG lfHeight;  // > 0 cell height, < 0 character height, 0 the default size
    LONG lfWidth;
    LONG lfEscapement;  // tenths of a degree, counter-clockwise
    LONG lfOrientation;
    LONG lfWeight;  // 0 (FW_DONTCARE) is the normal weight
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];  // Shift-JIS
};
static_assert(sizeof(LOGFONT) == 60);

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    void* bmBits;
};

namespace pf {

// name: a file path with LR_LOADFROMFILE, else a resource name (RT_BITMAP).
HANDLE LoadImage(HINSTANCE instance, const char* name, UINT type, int cx, int cy, UINT flags);
HGDIOBJ GetStockObject(int index);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
int GetObject(HGDIOBJ object, int size, void* out);

// Bitmaps are 32-bit DIB sections (GetObject reports 32 bits per pixel, top-down rows).
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);

HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
int GetDeviceCaps(HDC dc, int index);

COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop);
// Negative extents mirror.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy,
                int swidth, int sheight, DWORD rop);
int SetStretchBltMode(HDC dc, int mode);
BOOL InvertRect(HDC dc, const RECT* rect);
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
HBRUSH CreateSolidBrush(COLORREF color);

// Text. Texts are Shift-JIS; a count of -1 means up to the terminating zero.
// "標準明朝" is the Mincho face, "標準ゴシック" and an empty name the Gothic face.
HFONT CreateFontIndirect(const LOGFONT* font);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF SetBkColor(HDC dc, COLORREF color);
int SetBkMode(HDC dc, int mode);
// At (x, y), the top left of the text's cell; the cell is painted in the
// background colour when the mode is OPAQUE.
BOOL TextOut(HDC dc, int x, int y, const char* text, int count);
BOOL GetTextExtentPoint32(HDC dc, const char* text, int count, SIZE* size);
// Lines end at line breaks; with DT_WORDBREAK also where the next word would
// pass the rectangle's right edge (Latin at blanks, Japanese between
// characters). Clipped to the rectangle unless DT_NOCLIP. DT_CALCRECT draws
// nothing and sets the rectangle's right and bottom to the text's extent.
// Ampersands are always plain characters (as with DT_NOPREFIX). Returns the
// height of the text.
int DrawText(HDC dc, const char* text, int count, RECT* rect, UINT format);

// Pens of width 0 or 1 draw one-pixel lines; wider pens have round ends and
// joins. Only PS_SOLID draws: the pen of any other style (PS_NULL, and the
// dashes, dots and inside frame, which are not built) draws nothing.
HPEN CreatePen(int style, int width, COLORREF color);
// Only HS_DIAGCROSS is built: the brush of another hatch fills nothing.
HBRUSH CreateHatchBrush(int style, COLORREF color);
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
// Draws from the current position with the pen, leaving out the end point,
// which becomes the current position.
BOOL LineTo(HDC dc, int x, int y);
// Shapes are outlined with the pen and filled with the brush (the gaps of a
// hatch in the background colour unless the mode is TRANSPARENT). Shapes are
// not antialiased.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL Polygon(HDC dc, const POINT* points, int count);
// count = 1 + 3 n: a start point, then two control points and an end point per curve.
BOOL PolyBezier(HDC dc, const POINT* points, DWORD count);

}  // namespace pf

using pf::LoadImage;
using pf::GetStockObject;
using pf::SelectObject;
using pf::DeleteObject;
using pf::GetObject;
using pf::CreateCompatibleBitmap;
using pf::CreateCompatibleDC;
using pf::DeleteDC;
using pf::GetDC;
using pf::ReleaseDC;
using pf::GetDeviceCaps;
using pf::GetPixel;
using pf::SetPixel;
using pf::BitBlt;
using pf::StretchBlt;
using pf::SetStretchBltMode;
using pf::InvertRect;
using pf::FillRect;
using pf::CreateSolidBrush;
using pf::CreateFontIndirect;
using pf::SetTextColor;
using pf::SetBkColor;
using pf::SetBkMode;
using pf::TextOut;
using pf::GetTextExtentPoint32;
using pf::DrawText;
using pf::CreatePen;
using pf::CreateHatchBrush;
using pf::MoveToEx;
using pf::LineTo;
using pf::Rectangle;
using pf::Polygon;
using pf::PolyBezier;
#endif  // _WIN32
