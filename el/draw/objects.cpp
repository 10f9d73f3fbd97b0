// The object table: load, create, swap, release and the colour-key settings.
#include "el/draw/objects.h"

#include <cstdio>
#include <cstring>

#include "el/draw/display.h"
#include "el/draw/draw_internal.h"
#include "el/system/elSystem.h"
#include "el/system/program_state.h"

namespace elDraw {

// Keeps the numbered table of surfaces that blits refer to, and the colour-key choice for new
// ones. LoadObject and CreateObject take a free slot, give it a name, make the surface and then
// apply the key; SwapObject puts another image under an existing number. KeyColor and KeyTopLeft
// are read only at that moment, so changing them leaves existing objects as they are. Numbers 0
// and 1 are not handed out here, as the display uses them.
ObjectSlot ObjectTable[ObjectCount];
COLORREF KeyColor = 0;
std::int32_t KeyTopLeft = 0;

namespace {

constexpr const char* NameTooLong = "ファイル名またはリソース名が長すぎます";
constexpr const char* TooManyObjects = "オブジェクト数が多すぎます";
constexpr const char* CannotReadBitmap = "BMPファイルを読み込めません";

// A slot counts as free when its name is empty, so a name must be set to claim it. 0 can mean
// "none" because the search starts at 2.
int FreeSlot() {
    for (int i = 2; i < ObjectCount; ++i)
        if (ObjectTable[i].Name[0] == '\0') return i;
    return 0;
}

void SetName(ObjectSlot& slot, const char* name) {
    std::snprintf(slot.Name, sizeof slot.Name, "%s", name);
}

// Runs after the image is in the surface, since top-left mode reads the key from the corner pixel.
// Key -1 marks that mode; it is CLR_INVALID as a signed number.
void ApplyKey(ObjectSlot& slot) {
    if (KeyTopLeft) {
        SetSurfaceKey(slot.Surface, CLR_INVALID);
        slot.Key = -1;
    } else {
        SetSurfaceKey(slot.Surface, KeyColor);
        slot.Key = std::int32_t(KeyColor);
    }
}

// The resource bitmap of that name into the slot's surface.
bool LoadFromResource(ObjectSlot& slot, const char* name, int placement) {
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImage(Program.Instance, name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bitmap) return false;
    BITMAP info{};
    bool done = GetObject(bitmap, sizeof info, &info) != 0 &&
                SUCCEEDED(CreatePlacedSurface(Display.DirectDraw, info.bmWidth,
                                                   info.bmHeight, placement, &slot.Surface)) &&
                CopyBitmap(slot.Surface, bitmap, 0, 0, 0, 0) == DD_OK;
    DeleteObject(bitmap);
    return done;
}

// The slot's name as a file in the program's folder, else as a resource; the
// key is set once the image is in.
bool LoadIntoSlot(int object, int placement) {
    ObjectSlot& slot = ObjectTable[object];
    char path[512];
    std::snprintf(path, sizeof path, "%s%s", elSystem::ProgramDir(0), slot.Name);
    slot.Surface = LoadBitmapSurface(Display.DirectDraw, path, 0, 0, placement);
    if (!slot.Surface && !LoadFromResource(slot, slot.Name, placement)) return false;
    ApplyKey(slot);
    return true;
}

}  // namespace

int LoadObject(const char* name, int placement) {
    if (!name) name = "";
    if (std::strlen(name) > ObjectNameMax) return elSystem::Error("elDraw::LoadObject", NameTooLong, 0, name);
    int object = FreeSlot();
    if (object == 0) return elSystem::Error("elDraw::LoadObject", TooManyObjects, 0, name);
    SetName(ObjectTable[object], name);
    if (!LoadIntoSlot(object, placement))
        return elSystem::Error("elDraw::LoadObject", CannotReadBitmap, 0, name);
    return object;
}

int CreateObject(int width, int height, int placement) {
    int object = FreeSlot();
    if (object == 0) return elSystem::Error("elDraw::CreateObject", TooManyObjects);
    ObjectSlot& slot = ObjectTable[object];
    SetName(slot, "*");
    // One line more than asked for.
    if (FAILED(CreatePlacedSurface(Display.DirectDraw, width, height + 1, placement,
                                       &slot.Surface)))
        return elSystem::Error("elDraw::CreateObject", "スプライトを作成できません");
    ApplyKey(slot);
    return object;
}

int SwapObject(const char* name, int object, int placement) {
    if (!name) name = "";
    if (std::strlen(name) > ObjectNameMax) return elSystem::Error("elDraw::SwapObject", NameTooLong, 0, name);
    ObjectSlot& slot = ObjectTable[object];
    if (slot.Surface) slot.Surface->Release();
    slot.Surface = nullptr;
    char copy[sizeof slot.Name];
    std::snprintf(copy, sizeof copy, "%s", name);  // name may be the slot's own
    SetName(slot, copy);
    if (!LoadIntoSlot(object, placement))
        return elSystem::Error("elDraw::SwapObject", CannotReadBitmap, 0, copy);
    return 1;
}

void ReleaseObject(int object) {
    ObjectSlot& slot = ObjectTable[object];
    if (!slot.Surface) return;
    slot.Surface->Release();
    slot = ObjectSlot{};
}

void SetKeyColor(COLORREF color) {
    KeyColor = color;
    // Choosing a colour also ends top-left mode, which ApplyKey would otherwise prefer.
    KeyTopLeft = 0;
}

void SetKeyTopLeft() { KeyTopLeft = 1; }

HRESULT SetObjectKey(int object, COLORREF color) {
    ObjectSlot& slot = ObjectTable[object];
    slot.Key = std::int32_t(color);
    return SetSurfaceKey(slot.Surface, color);
}

HRESULT SetObjectKeyTopLeft(int object) {
    ObjectSlot& slot = ObjectTable[object];
    slot.Key = -1;
    return SetSurfaceKey(slot.Surface, CLR_INVALID);
}

HRESULT CopyObjectKey(int destination, int source) {
    IDirectDrawSurface* from = ObjectTable[source].Surface;
    IDirectDrawSurface* to = ObjectTable[destination].Surface;
    if (!from || !to) return DDERR_INVALIDPARAMS;
    // The raw pixel values are copied without conversion, so both surfaces need the same pixel
    // format for the key to mean the same colour.
    DDCOLORKEY key{};
    HRESULT hr = from->GetColorKey(DDCKEY_SRCBLT, &key);
    if (FAILED(hr)) return hr;
    return to->SetColorKey(DDCKEY_SRCBLT, &key);
}

}  // namespace elDraw
