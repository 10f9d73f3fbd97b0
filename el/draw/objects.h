/// @file
/// The object table: numbered off-screen surfaces with their colour keys.
#pragma once
#include <cstdint>

#include "platform/ddraw.h"
#include "platform/gdi.h"

namespace elDraw {

constexpr int ObjectCount = 1024;  ///< objects 0..1023
constexpr int ObjectNameMax = 30;  ///< characters a name may have

/// One object of the table: an off-screen surface and the key it was given.
struct ObjectSlot {
    IDirectDrawSurface* Surface = nullptr;  ///< the image; null after a failed load
    char Name[32] = {};                     ///< empty = free; "*" = made by CreateObject
    std::int32_t Key = 0;                   ///< COLORREF, or -1 for the top-left pixel
};
/// 0 "Buffer" and 1 "Screen" are screen-sized work surfaces; loads search from 2.
extern ObjectSlot ObjectTable[ObjectCount];
/// The surface of the object, or null for a number outside the table or a free slot.
inline IDirectDrawSurface* ObjectSurface(int object) {
    return object >= 0 && object < ObjectCount ? ObjectTable[object].Surface : nullptr;
}

/// The colour whose pixel value becomes the key of the objects made from
/// now on (black at start); elDraw::SetKeyColor sets it.
extern COLORREF KeyColor;
/// 1: the objects made from now on take their own top-left pixel as their key.
extern std::int32_t KeyTopLeft;

/// Loads the bitmap name (a BMP file of 1, 4, 8, 16, 24 or 32 bits in the
/// program's folder, else the program's bitmap resource of that name) into
/// the lowest free object from 2, with the key of KeyColor or KeyTopLeft.
/// placement 2 is the device's default placement, any other value system
/// memory. The object's number; 0 on failure (a name over 30 characters, no
/// free object, no such bitmap), after the error report.
int LoadObject(const char* name, int placement);
/// An empty object of width × height (its surface has one line more), with
/// the key as for LoadObject; its content is undefined. The number, or 0
/// after the error report.
int CreateObject(int width, int height, int placement);
/// The image of the object replaced by the bitmap name (loaded as for
/// LoadObject). 1 done, 0 after the error report.
int SwapObject(const char* name, int object, int placement);
/// Frees the object's surface and its number; nothing for an object without a surface.
void ReleaseObject(int object);
/// After a lost surface: restores every surface and reloads named images.
void RestoreObjects();

/// KeyColor = color and KeyTopLeft = 0: the key of the objects made from now on.
void SetKeyColor(COLORREF color);
/// KeyTopLeft = 1: the objects made from now on take their top-left pixel as their key.
void SetKeyTopLeft();
/// The object's key becomes color (and is kept for its reloads). The platform's status.
HRESULT SetObjectKey(int object, COLORREF color);
/// The object's key becomes its own top-left pixel. The platform's status.
HRESULT SetObjectKeyTopLeft(int object);
/// The source object's key set on the destination (whose recorded key stays). The platform's
/// status.
HRESULT CopyObjectKey(int destination, int source);

/// A new surface of the bitmap name (a resource of the program, else a
/// file path) at its own size for width and height 0, or stretched to them;
/// null when it cannot be loaded or made.
IDirectDrawSurface* LoadBitmapSurface(IDirectDraw* directDraw, const char* name,
                                          int width, int height, int placement);
/// The bitmap's rectangle (x, y, width, height; width and height 0 for the
/// whole bitmap) stretched over the whole surface. 0 when copied.
HRESULT CopyBitmap(IDirectDrawSurface* surface, HBITMAP bitmap, int x, int y,
                       int width, int height);
/// The surface's pixel value of colour; colour -1 (CLR_INVALID) reads the
/// top-left pixel. 0xFFFFFFFF when the surface cannot be locked.
std::uint32_t ColorToPixel(IDirectDrawSurface* surface, COLORREF color);
/// The surface's source key becomes the pixel value of color (-1: its top-left pixel).
HRESULT SetSurfaceKey(IDirectDrawSurface* surface, COLORREF color);

}  // namespace elDraw
