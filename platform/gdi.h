/// @file
/// Device contexts over surfaces and bitmaps, bitmap loading, fonts and text,
/// pens, brushes and shapes.
#pragma once
#ifdef _WIN32
#include "platform/sdk.h"
#else
#include "platform/window.h"

/// A colour: 0x00BBGGRR.
using COLORREF = DWORD;
/// The colour of red, green and blue, 0..255 each.
constexpr COLORREF RGB(int r, int g, int b) {
    return COLORREF(BYTE(r)) | (COLORREF(BYTE(g)) << 8) | (COLORREF(BYTE(b)) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return BYTE(c); }        ///< the colour's red
constexpr BYTE GetGValue(COLORREF c) { return BYTE(c >> 8); }   ///< its green
constexpr BYTE GetBValue(COLORREF c) { return BYTE(c >> 16); }  ///< its blue
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;  ///< no colour (GetPixel outside the surface)

/// @name Raster operations
///@{

/// How BitBlt and StretchBlt combine source and destination (SRCCOPY copies).
constexpr DWORD SRCCOPY = 0x00CC0020, SRCPAINT = 0x00EE0086, SRCAND = 0x008800C6,
                SRCINVERT = 0x00660046, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062,
                DSTINVERT = 0x00550009;
///@}
/// @name GetDeviceCaps
///@{

/// What GetDeviceCaps tells: the width and height in pixels, bits per pixel, planes, pixels per
/// logical inch.
constexpr int HORZRES = 8, VERTRES = 10, BITSPIXEL = 12, PLANES = 14, LOGPIXELSY = 90;
///@}
/// @name Stock objects
///@{

/// The system's brushes, pens and fonts, for GetStockObject.
constexpr int WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4,
              NULL_BRUSH = 5, HOLLOW_BRUSH = NULL_BRUSH, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8,
              SYSTEM_FONT = 13, DEFAULT_GUI_FONT = 17;
///@}
/// @name Pens and hatched brushes
///@{

/// Pen styles (solid, none) and hatch styles of CreateHatchBrush.
constexpr int PS_SOLID = 0, PS_NULL = 5;
constexpr int HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3,
              HS_CROSS = 4, HS_DIAGCROSS = 5;
///@}
/// @name Background modes
///@{

/// Whether text and hatches leave the background (TRANSPARENT) or paint it in the background
/// colour.
constexpr int TRANSPARENT = 1, OPAQUE = 2;
///@}
/// @name DrawText
///@{

/// Formats of DrawText: alignment, word breaks, single line, no clipping, measuring (DT_CALCRECT).
constexpr UINT DT_TOP = 0x0000, DT_LEFT = 0x0000, DT_CENTER = 0x0001, DT_RIGHT = 0x0002,
               DT_VCENTER = 0x0004, DT_BOTTOM = 0x0008, DT_WORDBREAK = 0x0010,
               DT_SINGLELINE = 0x0020, DT_EXPANDTABS = 0x0040, DT_NOCLIP = 0x0100,
               DT_CALCRECT = 0x0400, DT_NOPREFIX = 0x0800;
///@}
/// @name Fonts
///@{

/// The face name's size, weights and character sets of LOGFONT.
constexpr int LF_FACESIZE = 32;
constexpr LONG FW_DONTCARE = 0, FW_NORMAL = 400, FW_BOLD = 700;
constexpr BYTE ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SHIFTJIS_CHARSET = 128;
///@}
/// @name LoadImage
///@{

/// What LoadImage loads (a bitmap, an icon) and how (from a file, as a DIB section).
constexpr UINT IMAGE_BITMAP = 0, IMAGE_ICON = 1;
constexpr UINT LR_DEFAULTCOLOR = 0, LR_LOADFROMFILE = 0x10, LR_CREATEDIBSECTION = 0x2000;
///@}
/// @name StretchBlt modes
///@{

/// How StretchBlt shrinks a picture (SetStretchBltMode).
constexpr int BLACKONWHITE = 1, COLORONCOLOR = 3, HALFTONE = 4;
///@}

/// A font as CreateFontIndirect takes it (60 bytes, the library's font record).
struct LOGFONT {
    LONG lfHeight;       ///< > 0 cell height, < 0 character height, 0 the default size
    LONG lfWidth;        ///< average character width; 0 for the face's own
    LONG lfEscapement;   ///< tenths of a degree, counter-clockwise
    LONG lfOrientation;  ///< the characters' own angle (as lfEscapement)
    LONG lfWeight;       ///< 0 (FW_DONTCARE) is the normal weight
    BYTE lfItalic;       ///< nonzero: italic
    BYTE lfUnderline;    ///< nonzero: underlined
    BYTE lfStrikeOut;    ///< nonzero: struck out
    BYTE lfCharSet;      ///< the character set (SHIFTJIS_CHARSET)
    ///@{
    /// Matching and rendering hints, not used here.
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    ///@}
    char lfFaceName[LF_FACESIZE];  ///< Shift-JIS
};
static_assert(sizeof(LOGFONT) == 60);

/// A bitmap as GetObject describes it.
struct BITMAP {
    LONG bmType;        ///< 0
    LONG bmWidth;       ///< width in pixels
    LONG bmHeight;      ///< height in pixels
    LONG bmWidthBytes;  ///< bytes of a row
    WORD bmPlanes;      ///< 1
    WORD bmBitsPixel;   ///< bits per pixel (32 for the platform's bitmaps)
    void* bmBits;       ///< the pixels, top-down rows
};

namespace pf {

/// A bitmap (IMAGE_BITMAP) of the file path name with LR_LOADFROMFILE, else
/// of the program's resource name (RT_BITMAP), as a DIB section of its own
/// size for cx and cy 0; null when there is none or it cannot be read.
HANDLE LoadImage(HINSTANCE instance, const char* name, UINT type, int cx, int cy, UINT flags);
/// A stock brush, pen or font (never deleted).
HGDIOBJ GetStockObject(int index);
/// Selects a pen, brush, font or bitmap into the context; the one of that kind it had.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
/// Deletes a pen, brush, font or bitmap that no context holds.
BOOL DeleteObject(HGDIOBJ object);
/// Describes a bitmap (BITMAP) or font (LOGFONT) into out, at most size bytes; the bytes written, 0
/// on failure.
int GetObject(HGDIOBJ object, int size, void* out);

/// A bitmap of width × height; bitmaps are 32-bit DIB sections (GetObject
/// reports 32 bits per pixel, top-down rows).
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);

/// A memory context to select a bitmap into.
HDC CreateCompatibleDC(HDC dc);
/// Deletes a memory context.
BOOL DeleteDC(HDC dc);
/// The window's context (null: the screen's).
HDC GetDC(HWND hwnd);
/// Gives a GetDC context back; 1 done.
int ReleaseDC(HWND hwnd, HDC dc);
/// A measure of the context's device (HORZRES, BITSPIXEL...).
int GetDeviceCaps(HDC dc, int index);

/// The colour of a pixel; CLR_INVALID outside.
COLORREF GetPixel(HDC dc, int x, int y);
/// Sets a pixel; the colour it got, or CLR_INVALID outside.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
/// Copies a rectangle of src to (x, y) of dest with the raster operation.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop);
/// The rectangle (sx, sy, swidth, sheight) of src stretched over (x, y,
/// width, height) of dest with the raster operation; negative extents mirror.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC src, int sx, int sy,
                int swidth, int sheight, DWORD rop);
/// How StretchBlt shrinks; the mode before.
int SetStretchBltMode(HDC dc, int mode);
/// Inverts every colour bit of the rectangle.
BOOL InvertRect(HDC dc, const RECT* rect);
/// Fills the rectangle with the brush.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
/// A brush of one colour.
HBRUSH CreateSolidBrush(COLORREF color);

/// A font of the record. Texts are Shift-JIS, and in the text calls a count
/// of -1 means up to the terminating zero. "標準明朝" is the Mincho face,
/// "標準ゴシック" and an empty name the Gothic face.
HFONT CreateFontIndirect(const LOGFONT* font);
/// The colour of the text drawn next; the colour before.
COLORREF SetTextColor(HDC dc, COLORREF color);
/// The background colour (of OPAQUE text and hatch gaps); the colour before.
COLORREF SetBkColor(HDC dc, COLORREF color);
/// TRANSPARENT or OPAQUE; the mode before.
int SetBkMode(HDC dc, int mode);
/// At (x, y), the top left of the text's cell; the cell is painted in the
/// background colour when the mode is OPAQUE.
BOOL TextOut(HDC dc, int x, int y, const char* text, int count);
/// The width and height of a line of the text in the context's font.
BOOL GetTextExtentPoint32(HDC dc, const char* text, int count, SIZE* size);
/// Lines end at line breaks; with DT_WORDBREAK also where the next word would
/// pass the rectangle's right edge (Latin at blanks, Japanese between
/// characters). Clipped to the rectangle unless DT_NOCLIP. DT_CALCRECT draws
/// nothing and sets the rectangle's right and bottom to the text's extent.
/// Ampersands are always plain characters (as with DT_NOPREFIX). Returns the
/// height of the text.
int DrawText(HDC dc, const char* text, int count, RECT* rect, UINT format);

/// Pens of width 0 or 1 draw one-pixel lines; wider pens have round ends and
/// joins. Only PS_SOLID draws: the pen of any other style (PS_NULL, and the
/// dashes, dots and inside frame, which are not built) draws nothing.
HPEN CreatePen(int style, int width, COLORREF color);
/// Only HS_DIAGCROSS is built: the brush of another hatch fills nothing.
HBRUSH CreateHatchBrush(int style, COLORREF color);
/// The current position becomes (x, y); the one before into previous (unless null).
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
/// Draws from the current position with the pen, leaving out the end point,
/// which becomes the current position.
BOOL LineTo(HDC dc, int x, int y);
/// Shapes are outlined with the pen and filled with the brush (the gaps of a
/// hatch in the background colour unless the mode is TRANSPARENT). Shapes are
/// not antialiased.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
/// The closed polygon of count points, outlined and filled as Rectangle.
BOOL Polygon(HDC dc, const POINT* points, int count);
/// count = 1 + 3 n: a start point, then two control points and an end point per curve.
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
