// The GDI object table: bitmaps, brushes, pens, fonts, stock objects, selection.
#include <cstring>
#include <unordered_map>

#include "platform/core/draw/surface_gdi.h"

namespace pf {

namespace {

// Owns the objects; handles are numbers counted up from next and not reused, so the handle of a
// deleted object finds nothing. stock maps a stock index to a handle whose object lives in objects
// like the others.
struct ObjectTable {
    std::unordered_map<std::uintptr_t, std::unique_ptr<GdiObject>> objects;
    std::uintptr_t next = 0x10000;
    std::unordered_map<int, HGDIOBJ> stock;
    HGDIOBJ defaultBitmap = nullptr;
};

ObjectTable& Objects() {
    static ObjectTable& table = *new ObjectTable;  // outlives every static user
    return table;
}

// Builds the object without registering it; GetStockObject marks it as stock and adds it to the
// table. An index not listed gives null.
std::unique_ptr<GdiObject> MakeStock(int index) {
    auto brush = [](bool hollow, COLORREF color) {
        auto b = std::make_unique<GdiBrush>();
        b->hollow = hollow;
        b->color = color;
        return std::unique_ptr<GdiObject>(std::move(b));
    };
    auto pen = [](bool empty, COLORREF color) {
        auto p = std::make_unique<GdiPen>();
        p->empty = empty;
        p->color = color;
        return std::unique_ptr<GdiObject>(std::move(p));
    };
    auto font = [](LONG height) {
        auto f = std::make_unique<GdiFont>();
        f->description.lfHeight = height;
        f->description.lfWeight = FW_NORMAL;
        f->description.lfCharSet = SHIFTJIS_CHARSET;
        return std::unique_ptr<GdiObject>(std::move(f));
    };
    switch (index) {
        case WHITE_BRUSH: return brush(false, RGB(255, 255, 255));
        case LTGRAY_BRUSH: return brush(false, RGB(192, 192, 192));
        case GRAY_BRUSH: return brush(false, RGB(128, 128, 128));
        case DKGRAY_BRUSH: return brush(false, RGB(64, 64, 64));
        case BLACK_BRUSH: return brush(false, RGB(0, 0, 0));
        // The colour of a hollow brush has no effect in FillRect, which returns before reading it.
        case NULL_BRUSH: return brush(true, 0);
        case WHITE_PEN: return pen(false, RGB(255, 255, 255));
        case BLACK_PEN: return pen(false, RGB(0, 0, 0));
        case NULL_PEN: return pen(true, 0);
        // A positive height is that of the cell, a negative one that of the characters, so these
        // two fonts are measured differently.
        case SYSTEM_FONT: return font(16);
        case DEFAULT_GUI_FONT: return font(-12);
        default: return nullptr;
    }
}

}  // namespace

HGDIOBJ AddGdiObject(std::unique_ptr<GdiObject> object) {
    ObjectTable& t = Objects();
    std::uintptr_t id = t.next++;
    t.objects[id] = std::move(object);
    return reinterpret_cast<HGDIOBJ>(id);
}

// The pointer holds until the object is deleted; adding others doesn't move it.
GdiObject* FindGdiObject(HGDIOBJ handle) {
    ObjectTable& t = Objects();
    auto it = t.objects.find(reinterpret_cast<std::uintptr_t>(handle));
    return it == t.objects.end() ? nullptr : it->second.get();
}

// Made on first request and then shared: later calls with the same index return the same handle.
// An unknown index gives null and is not stored.
HGDIOBJ GetStockObject(int index) {
    ObjectTable& t = Objects();
    auto it = t.stock.find(index);
    if (it != t.stock.end()) return it->second;
    std::unique_ptr<GdiObject> object = MakeStock(index);
    if (!object) return nullptr;
    object->stock = true;
    HGDIOBJ handle = AddGdiObject(std::move(object));
    t.stock[index] = handle;
    return handle;
}

// The 1 x 1 bitmap a new memory context starts with.
HGDIOBJ DefaultBitmap() {
    ObjectTable& t = Objects();
    // Memory contexts share this one bitmap. The stock mark keeps DeleteObject from removing it
    // and lets SelectObject put it into several contexts at once.
    if (!t.defaultBitmap) {
        t.defaultBitmap = NewBitmap(1, 1);
        FindGdiObject(t.defaultBitmap)->stock = true;
    }
    return t.defaultBitmap;
}

HBITMAP NewBitmap(int width, int height, std::unique_ptr<GdiBitmap::Encoded> encoded) {
    // The limits also keep the sizes within range: the largest bitmap has rows of 65536 bytes and
    // takes 1 GiB in all.
    if (width < 1 || height < 1 || width > 16384 || height > 16384) return nullptr;
    auto bitmap = std::make_unique<GdiBitmap>();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->pitch = long(width) * 4;
    // An encoded picture gets no pixel memory yet; View() allocates and fills it when the pixels
    // are first needed. The caller must pass the picture's own width and height, since View()
    // decodes its rows without scaling.
    if (encoded) bitmap->encoded = std::move(encoded);
    else if (!bitmap->memory.Allocate(bitmap->pitch, height)) return nullptr;
    return static_cast<HBITMAP>(AddGdiObject(std::move(bitmap)));
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) { return NewBitmap(width, height); }

HBRUSH CreateSolidBrush(COLORREF color) {
    auto brush = std::make_unique<GdiBrush>();
    brush->color = color & 0x00FFFFFF;
    return static_cast<HBRUSH>(AddGdiObject(std::move(brush)));
}

// A style other than PS_SOLID and PS_NULL (dashes, dots, the inside frame) is
// not built: its pen draws nothing, so no other pen stands in for it.
HPEN CreatePen(int style, int width, COLORREF color) {
    auto pen = std::make_unique<GdiPen>();
    pen->empty = style != PS_SOLID;
    pen->width = width < 1 ? 1 : width;
    pen->color = color & 0x00FFFFFF;
    return static_cast<HPEN>(AddGdiObject(std::move(pen)));
}

// HS_DIAGCROSS is the one hatch built; another makes a brush that fills nothing.
HBRUSH CreateHatchBrush(int style, COLORREF color) {
    auto brush = std::make_unique<GdiBrush>();
    brush->hollow = style != HS_DIAGCROSS;
    brush->hatch = style;
    brush->color = color & 0x00FFFFFF;
    return static_cast<HBRUSH>(AddGdiObject(std::move(brush)));
}

// Returns the handle that was selected before, so the caller can put it back afterwards. The
// object's kind decides which slot of the context is replaced; null means nothing changed.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    DeviceContext* context = FindDC(dc);
    GdiObject* o = FindGdiObject(object);
    if (!context || !o) return nullptr;
    HGDIOBJ* slot = nullptr;
    switch (o->kind) {
        case GdiKind::Bitmap: {
            if (context->kind != DeviceContext::Kind::Memory) return nullptr;
            auto* bitmap = static_cast<GdiBitmap*>(o);
            // A bitmap can be in one context at a time, though selecting it again into the same
            // one is allowed.
            if (bitmap->selectedInto && bitmap->selectedInto != dc) return nullptr;
            // The old bitmap is released before the new one is marked. When both are the same
            // bitmap, the other order would leave it unmarked while still selected, and
            // DeleteObject would then remove it.
            if (auto* old = FindGdi<GdiBitmap>(context->bitmap, GdiKind::Bitmap)) old->selectedInto = nullptr;
            HGDIOBJ previous = context->bitmap;
            if (!bitmap->stock) bitmap->selectedInto = dc;  // the shared default bitmap is not tracked
            context->bitmap = object;
            return previous;
        }
        // Brushes, pens and fonts keep no record of where they are selected, so several contexts
        // can share one.
        case GdiKind::Brush: slot = &context->brush; break;
        case GdiKind::Pen: slot = &context->pen; break;
        case GdiKind::Font: slot = &context->font; break;
        case GdiKind::Other: return nullptr;
    }
    HGDIOBJ previous = *slot;
    *slot = object;
    return previous;
}

BOOL DeleteObject(HGDIOBJ object) {
    GdiObject* o = FindGdiObject(object);
    if (!o) return FALSE;
    // Deleting a stock object reports success but leaves it in place, as its handle is shared.
    if (o->stock) return TRUE;
    // A selected bitmap can't be deleted: another one must be selected in its place, or the
    // context deleted, first.
    if (o->kind == GdiKind::Bitmap && static_cast<GdiBitmap*>(o)->selectedInto) return FALSE;
    Objects().objects.erase(reinterpret_cast<std::uintptr_t>(object));
    return TRUE;
}

int GetObject(HGDIOBJ object, int size, void* out) {
    auto* bitmap = FindGdi<GdiBitmap>(object, GdiKind::Bitmap);
    if (!bitmap) return 0;
    // A null out asks for the size needed. Otherwise a buffer that is too small gets nothing, and
    // a larger one has just its first sizeof(BITMAP) bytes written.
    if (!out) return int(sizeof(BITMAP));
    if (size < int(sizeof(BITMAP))) return 0;
    BITMAP info{};
    info.bmType = 0;
    info.bmWidth = bitmap->width;
    info.bmHeight = bitmap->height;
    info.bmWidthBytes = LONG(bitmap->pitch);
    info.bmPlanes = 1;
    info.bmBitsPixel = 32;
    info.bmBits = bitmap->memory.data.get();
    std::memcpy(out, &info, sizeof info);
    return int(sizeof(BITMAP));
}

}  // namespace pf
