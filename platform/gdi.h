// Device contexts over surfaces and bitmaps, and bitmap loading.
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
              NULL_BRUSH = 5, HOLLOW_BRUSH = NULL_BRUSH, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8;
// LoadImage
constexpr UINT IMAGE_BITMAP = 0, IMAGE_ICON = 1;
constexpr UINT LR_DEFAULTCOLOR = 0, LR_LOADFROMFILE = 0x10, LR_CREATEDIBSECTION = 0x2000;
// StretchBlt modes
constexpr int BLACKONWHITE = 1, COLORONCOLOR = 3, HALFTONE = 4;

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
#endif  // _WIN32
