// Device contexts: memory contexts over bitmaps, contexts of surfaces and of
// windows, and what GetDeviceCaps reports for each.
#include <unordered_map>

#include "platform/core/draw/surface_gdi.h"
#include "platform/core/draw/surface_state.h"

namespace pf {

namespace {

// Owns the contexts. An HDC is a number counted up from next and looked up here, not a pointer.
// Numbers are not handed out again, so a handle kept after its context was removed finds nothing.
struct ContextTable {
    std::unordered_map<std::uintptr_t, std::unique_ptr<DeviceContext>> contexts;
    std::uintptr_t next = 0x20000;
};

ContextTable& Contexts() {
    static ContextTable& table = *new ContextTable;
    return table;
}

// Gives the context its stock brush, pen and font before it gets a handle. The bitmap is left to
// the caller, as it belongs to memory contexts.
HDC AddContext(std::unique_ptr<DeviceContext> context) {
    context->brush = GetStockObject(WHITE_BRUSH);
    context->pen = GetStockObject(BLACK_PEN);
    context->font = GetStockObject(SYSTEM_FONT);
    ContextTable& t = Contexts();
    std::uintptr_t id = t.next++;
    t.contexts[id] = std::move(context);
    return reinterpret_cast<HDC>(id);
}

void RemoveContext(HDC dc) { Contexts().contexts.erase(reinterpret_cast<std::uintptr_t>(dc)); }

// A memory context reports the depth of the context it was made from, not that of its bitmap. A
// surface that can no longer be resolved falls back to the display's depth.
int BitsOf(const DeviceContext& dc) {
    switch (dc.kind) {
        case DeviceContext::Kind::Surface: {
            IDirectDrawSurface::Impl* s = SurfaceOf(dc.surface);
            return s ? s->format.bpp : DisplayBpp();
        }
        case DeviceContext::Kind::Memory: return dc.referenceBpp;
        case DeviceContext::Kind::Window: break;
    }
    return DisplayBpp();
}

// Memory and window contexts report the display's size, whatever bitmap is selected.
SIZE ExtentOf(const DeviceContext& dc) {
    if (dc.kind == DeviceContext::Kind::Surface)
        if (IDirectDrawSurface::Impl* s = SurfaceOf(dc.surface)) return SIZE{s->width, s->height};
    return DisplaySize();
}

}  // namespace

// The pointer holds until the context is removed; adding other contexts doesn't move it, since the
// table stores owning pointers.
DeviceContext* FindDC(HDC dc) {
    ContextTable& t = Contexts();
    auto it = t.contexts.find(reinterpret_cast<std::uintptr_t>(dc));
    return it == t.contexts.end() ? nullptr : it->second.get();
}

// For a memory context this can be costly: View() decodes a bitmap that is still encoded. A window
// context gives an empty canvas, which the drawing calls refuse.
Canvas CanvasOf(const DeviceContext& dc) {
    switch (dc.kind) {
        case DeviceContext::Kind::Surface: {
            IDirectDrawSurface::Impl* s = SurfaceOf(dc.surface);
            return s ? s->View() : Canvas{};
        }
        case DeviceContext::Kind::Memory: {
            auto* bitmap = FindGdi<GdiBitmap>(dc.bitmap, GdiKind::Bitmap);
            return bitmap ? bitmap->View() : Canvas{};
        }
        case DeviceContext::Kind::Window: break;
    }
    return Canvas{};
}

void DrawingOn(const DeviceContext& dc, const RECT& area) {
    if (dc.kind != DeviceContext::Kind::Surface) return;
    if (IDirectDrawSurface::Impl* s = SurfaceOf(dc.surface)) {
        const RECT part = IntersectRects(area, s->Whole());
        if (!RectEmpty(part)) Touch(*s, part);
    }
}

HDC MakeSurfaceDC(IDirectDrawSurface* surface) {
    auto context = std::make_unique<DeviceContext>();
    context->kind = DeviceContext::Kind::Surface;
    context->surface = surface;
    return AddContext(std::move(context));
}

void DestroySurfaceDC(HDC dc) { RemoveContext(dc); }
void ForgetSurfaceDC(HDC dc) { RemoveContext(dc); }

HDC CreateCompatibleDC(HDC dc) {
    DeviceContext* reference = nullptr;
    // A null dc stands for the display, but a handle that isn't in the table fails instead of
    // falling back to it.
    if (dc && !(reference = FindDC(dc))) return nullptr;
    auto context = std::make_unique<DeviceContext>();
    context->kind = DeviceContext::Kind::Memory;
    context->referenceBpp = reference ? BitsOf(*reference) : DisplayBpp();
    context->bitmap = DefaultBitmap();
    return AddContext(std::move(context));
}

BOOL DeleteDC(HDC dc) {
    DeviceContext* context = FindDC(dc);
    // Surface and window contexts are refused here; they end through DestroySurfaceDC or
    // ForgetSurfaceDC, and ReleaseDC.
    if (!context || context->kind != DeviceContext::Kind::Memory) return FALSE;
    // Without this the bitmap would stay marked as selected into a context that is gone, and could
    // neither be deleted nor selected elsewhere.
    if (auto* bitmap = FindGdi<GdiBitmap>(context->bitmap, GdiKind::Bitmap))
        if (bitmap->selectedInto == dc) bitmap->selectedInto = nullptr;
    RemoveContext(dc);
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    // A null window is accepted; any other handle must name an existing window.
    if (hwnd && !IsWindow(hwnd)) return nullptr;
    auto context = std::make_unique<DeviceContext>();
    context->kind = DeviceContext::Kind::Window;
    context->hwnd = hwnd;
    return AddContext(std::move(context));
}

int ReleaseDC(HWND hwnd, HDC dc) {
    DeviceContext* context = FindDC(dc);
    if (!context || context->kind != DeviceContext::Kind::Window) return 0;
    RemoveContext(dc);
    return 1;
}

int GetDeviceCaps(HDC dc, int index) {
    DeviceContext* context = FindDC(dc);
    if (!context) return 0;
    switch (index) {
        case BITSPIXEL: return BitsOf(*context);
        case PLANES: return 1;
        case HORZRES: return ExtentOf(*context).cx;
        case VERTRES: return ExtentOf(*context).cy;
        case LOGPIXELSY: return 96;
        default: return 0;
    }
}

int SetStretchBltMode(HDC dc, int mode) {
    DeviceContext* context = FindDC(dc);
    if (!context) return 0;
    int previous = context->stretchMode;
    context->stretchMode = mode;
    return previous;
}

}  // namespace pf
