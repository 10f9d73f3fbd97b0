// Placed blits cut to ClipRect, fills, grab and inversion on the back buffer.
#include "el/draw/blit.h"

#include "el/draw/display.h"
#include "el/draw/draw_internal.h"
#include "el/draw/objects.h"
#include "platform/gdi.h"

namespace elDraw {

namespace {

// The blit of a rectangle inside the view.
__attribute__((always_inline)) inline HRESULT BlitAt(IDirectDrawSurface* target, int x, int y,
                                                     int object, int left, int top, int right,
                                                     int bottom, DWORD flags) {
    // BltFast takes unsigned target coordinates and does no clipping of its own, so callers must
    // have cut the rectangle already.
    IDirectDrawSurface* source = ObjectSurface(object);
    if (!target || !source) return DDERR_INVALIDPARAMS;
    RECT rect{left, top, right, bottom};
    HRESULT hr = target->BltFast(DWORD(x), DWORD(y), source, &rect, flags);
    // The lost blit is not repeated: the surfaces are restored and the caller still gets
    // DDERR_SURFACELOST.
    if (hr == DDERR_SURFACELOST) RestoreObjects();
    return hr;
}

// One that has to be cut first.
__attribute__((noinline)) HRESULT BlitCut(IDirectDrawSurface* target, int x, int y, int object,
                                          int left, int top, int right, int bottom, DWORD flags) {
    // A sprite wholly outside the view counts as success, and its surfaces are not even looked up.
    if (!ClipToView(x, y, left, top, right, bottom)) return DD_OK;
    return BlitAt(target, x, y, object, left, top, right, bottom, flags);
}

// Inline in each placed blit: the argument passing of a call costs as much as a
// small sprite's pixels. Most lie inside the view, with nothing to cut
// (worked in 64 bits so that far-off points cannot overflow).
__attribute__((always_inline)) inline HRESULT PlacedBlit(IDirectDrawSurface* target, int x,
                                                         int y, int object, int left, int top,
                                                         int right, int bottom, DWORD flags) {
    const std::int64_t width = std::int64_t(right) - left, height = std::int64_t(bottom) - top;
    // A negative width or height is not treated as inside; it goes to BlitCut, where ClipToView
    // decides. Right and bottom are exclusive, so a sprite ending exactly at ClipRect.right needs
    // no cut.
    const bool inside = width >= 0 && height >= 0 && x >= ClipRect.left && y >= ClipRect.top &&
                        x + width <= ClipRect.right && y + height <= ClipRect.bottom;
    if (!inside) return BlitCut(target, x, y, object, left, top, right, bottom, flags);
    return BlitAt(target, x, y, object, left, top, right, bottom, flags);
}

// Both modes wait for a busy blitter instead of returning DDERR_WASSTILLDRAWING; they differ only
// in using the source's colour key.
constexpr DWORD Keyed = DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT;
constexpr DWORD Solid = DDBLTFAST_WAIT;

// The colour is a raw pixel value in the target's format, not a COLORREF, and the rectangle is not
// cut to ClipRect.
HRESULT Fill(IDirectDrawSurface* target, RECT rect, DWORD color) {
    if (!target) return DDERR_INVALIDPARAMS;
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = color;
    return target->Blt(&rect, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

RECT WholeScreen() { return {0, 0, Display.Width, Display.Height}; }

}  // namespace

// With lo 0 and hi 640, a run of 50 at -10 keeps 10..50 and one at 620 keeps 0..20. A run at 700
// gives End -60, below Start 0, and one at -60 gives Start 60, above End 50, so both are empty.
ClipRun ClipAlong(std::int64_t pos, std::int64_t length, std::int64_t lo, std::int64_t hi) {
    ClipRun run{0, length};
    if (pos + length > hi) run.End = hi - pos;
    if (pos < lo) run.Start = lo - pos;
    return run;
}

bool ClipToView(int& x, int& y, int& left, int& top, int& right, int& bottom) {
    // Worked in 64 bits so that far-off points cannot overflow.
    const ClipRun h = ClipAlong(x, std::int64_t(right) - left, ClipRect.left, ClipRect.right);
    const ClipRun v = ClipAlong(y, std::int64_t(bottom) - top, ClipRect.top, ClipRect.bottom);
    // Both axes are tested before anything is written, so the arguments stay unchanged when the
    // result is false.
    if (h.Empty() || v.Empty()) return false;
    // The old left and top are kept because right and bottom are also counted from them after left
    // and top are overwritten. With x -10, left 100, right 150 and the view starting at 0, the
    // result is x 0, left 110, right 150.
    const std::int64_t l = left, t = top;
    x = int(x + h.Start), y = int(y + v.Start);
    left = int(l + h.Start), top = int(t + v.Start), right = int(l + h.End), bottom = int(t + v.End);
    return true;
}

HRESULT Put(int x, int y, int object, int left, int top, int right, int bottom) {
    return PlacedBlit(Display.Back, x, y, object, left, top, right, bottom, Keyed);
}

HRESULT PutTo(int target, int x, int y, int object, int left, int top, int right,
                  int bottom) {
    // The cut uses ClipRect here as well, not the target object's own size. The target number
    // indexes the table directly and must be in range; a slot without a surface gives
    // DDERR_INVALIDPARAMS once there is something to draw.
    return PlacedBlit(ObjectTable[target].Surface, x, y, object, left, top, right, bottom, Keyed);
}

void PutSolid(int x, int y, int object, int left, int top, int right, int bottom) {
    PlacedBlit(Display.Back, x, y, object, left, top, right, bottom, Solid);
}

HRESULT PutSolidTo(int target, int x, int y, int object, int left, int top, int right,
                       int bottom) {
    return PlacedBlit(ObjectTable[target].Surface, x, y, object, left, top, right, bottom, Solid);
}

HRESULT ClearScreen() { return Fill(Display.Back, WholeScreen(), 0); }

HRESULT ClearObject(int object) { return Fill(ObjectTable[object].Surface, WholeScreen(), 0); }

HRESULT ClearRect(int left, int top, int right, int bottom) {
    return Fill(Display.Back, {left, top, right, bottom}, 0);
}

// 0xFFFFFF sets every colour bit of a 16-bit or 24-bit pixel, so no conversion to the surface's
// format is needed.
HRESULT WhiteScreen() { return Fill(Display.Back, WholeScreen(), 0xFFFFFF); }

HRESULT WhiteRect(int left, int top, int right, int bottom) {
    return Fill(Display.Back, {left, top, right, bottom}, 0xFFFFFF);
}

void GrabScreen(int object, int left, int top, int right, int bottom) {
    IDirectDrawSurface* target = ObjectTable[object].Surface;
    if (!target || !Display.Back) return;
    RECT rect{left, top, right, bottom};
    // The object must be at least as large as the rectangle, since BltFast refuses a target area
    // that does not fit.
    if (target->BltFast(0, 0, Display.Back, &rect, DDBLTFAST_WAIT) == DDERR_SURFACELOST)
        RestoreObjects();
}

HRESULT Invert(int left, int top, int right, int bottom) {
    if (!Display.Back) return DDERR_INVALIDPARAMS;
    HDC dc = nullptr;
    HRESULT hr = Display.Back->GetDC(&dc);
    if (FAILED(hr)) return hr;
    RECT rect{left, top, right, bottom};
    // Inverting the same rectangle a second time brings the old picture back.
    InvertRect(dc, &rect);
    // The DC has to be released before the back buffer can be blitted again.
    return Display.Back->ReleaseDC(dc);
}

}  // namespace elDraw
