// The object table: numbered off-screen surfaces with their colour keys.
#pragma once
#include <cstdint>

#include "platform/ddraw.h"
#include "platform/gdi.h"

namespace elDraw {

constexpr int ObjectCount = 1024;
constexpr int ObjectNameMax = 30;  // characters a name may have

struct ObjectSlot {
    IDirectDrawSurface* Surface = nullptr;
    char Name[32] = {};       // empty = free; "*" = made by CreateObject
    std::int32_t Key = 0;     // COLORREF, or -1 for the top-left pixel
};
// 0 "Buffer" and 1 "Screen" are screen-sized work surfaces; loads search from 2.
extern ObjectSlot ObjectTable[ObjectCount];
// The surface of the object, or null for a number outside the table or a free slot.
inline IDirectDrawSurface* ObjectSurface(int object) {
    return object >= 0 && object < ObjectCount ? ObjectTable[object].Surface : nullptr;
}

// Keys of the objects made from now on.
extern COLORREF KeyColor;
extern std::int32_t KeyTopLeft;

// placement 2: default placement; any other value: system memory.
int LoadObject(const char* name, int placement);          // number, 0 on failure
int CreateObject(int width, int height, int placement);  // number, 0 on failure
int SwapObject(const char* name, int object, int placement);  // 1 done, 0 failed
void ReleaseObject(int object);
// After a lost surface: restores every surface and reloads named images.
void RestoreObjects();

void SetKeyColor(COLORREF color);
void SetKeyTopLeft();
HRESULT SetObjectKey(int object, COLORREF color);
HRESULT SetObjectKeyTopLeft(int object);
HRESULT CopyObjectKey(int destination, int source);

IDirectDrawSurface* LoadBitmapSurface(IDirectDraw* directDraw, const char* name,
                                          int width, int height, int placement);
HRESULT CopyBitmap(IDirectDrawSurface* surface, HBITMAP bitmap, int x, int y,
                       int width, int height);
// The surface's pixel value of colour; colour -1 (CLR_INVALID) reads the
// top-left pixel. 0xFFFFFFFF when the surface cannot be locked.
std::uint32_t ColorToPixel(IDirectDrawSurface* surface, COLORREF color);
HRESULT SetSurfaceKey(IDirectDrawSurface* surface, COLORREF color);

}  // namespace elDraw
