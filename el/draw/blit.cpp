// Placed blits cut to ClipRect, fills, grab and inversion on the back buffer.
#include "el/draw/blit.h"

#include "el/draw/display.h"
#include "el/draw/objects.h"
#include "platform/gdi.h"

namespace elDraw {

namespace {

pf::HRESULT PlacedBlit(pf::IDirectDrawSurface* target, int x, int y, int object, int left,
                       int top, int right, int bottom, pf::DWORD flags) {
    if (!ClipToView(x, y, left, top, right, bottom)) return pf::DD_OK;
    pf::IDirectDrawSurface* source = ObjectTable[object].Surface;
    if (!target || !source) return pf::DDERR_INVALIDPARAMS;
    pf::RECT rect{left, top, right, bottom};
    pf::HRESULT hr = target->BltFast(pf::DWORD(x), pf::DWORD(y), source, &rect, flags);
    if (hr == pf::DDERR_SURFACELOST) RestoreObjects();
    return hr;
}

constexpr pf::DWORD Keyed = pf::DDBLTFAST_SRCCOLORKEY | pf::DDBLTFAST_WAIT;
constexpr pf::DWORD Solid = pf::DDBLTFAST_WAIT;

pf::HRESULT Fill(pf::IDirectDrawSurface* target, pf::RECT rect, pf::DWORD color) {
    if (!target) return pf::DDERR_INVALIDPARAMS;
    pf::DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = color;
    return target->Blt(&rect, nullptr, nullptr, pf::DDBLT_COLORFILL | pf::DDBLT_WAIT, &fx);
}

pf::RECT WholeScreen() { return {0, 0, Display.Width, Display.Height}; }

}  // namespace

bool ClipToView(int& x, int& y, int& left, int& top, int& right, int& bottom) {
    // Worked in 64 bits so that far-off points cannot overflow.
    std::int64_t px = x, py = y, l = left, t = top, r = right, b = bottom;
    if (px + (r - l) > ClipRect.right) r = l + (ClipRect.right - px);
    if (py + (b - t) > ClipRect.bottom) b = t + (ClipRect.bottom - py);
    if (px < ClipRect.left) {
        l += ClipRect.left - px;
        px = ClipRect.left;
    }
    if (py < ClipRect.top) {
        t += ClipRect.top - py;
        py = ClipRect.top;
    }
    if (r < l || b < t) return false;
    x = int(px), y = int(py), left = int(l), top = int(t), right = int(r), bottom = int(b);
    return true;
}

pf::HRESULT Put(int x, int y, int object, int left, int top, int right, int bottom) {
    return PlacedBlit(Display.Back, x, y, object, left, top, right, bottom, Keyed);
}

pf::HRESULT PutTo(int target, int x, int y, int object, int left, int top, int right,
                  int bottom) {
    return PlacedBlit(ObjectTable[target].Surface, x, y, object, left, top, right, bottom, Keyed);
}

void PutSolid(int x, int y, int object, int left, int top, int right, int bottom) {
    PlacedBlit(Display.Back, x, y, object, left, top, right, bottom, Solid);
}

pf::HRESULT PutSolidTo(int target, int x, int y, int object, int left, int top, int right,
                       int bottom) {
    return PlacedBlit(ObjectTable[target].Surface, x, y, object, left, top, right, bottom, Solid);
}

pf::HRESULT ClearScreen() { return Fill(Display.Back, WholeScreen(), 0); }

pf::HRESULT ClearObject(int object) { return Fill(ObjectTable[object].Surface, WholeScreen(), 0); }

pf::HRESULT ClearRect(int left, int top, int right, int bottom) {
    return Fill(Display.Back, {left, top, right, bottom}, 0);
}

pf::HRESULT WhiteScreen() { return Fill(Display.Back, WholeScreen(), 0xFFFFFF); }

pf::HRESULT WhiteRect(int left, int top, int right, int bottom) {
    return Fill(Display.Back, {left, top, right, bottom}, 0xFFFFFF);
}

void GrabScreen(int object, int left, int top, int right, int bottom) {
    pf::IDirectDrawSurface* target = ObjectTable[object].Surface;
    if (!target || !Display.Back) return;
    pf::RECT rect{left, top, right, bottom};
    if (target->BltFast(0, 0, Display.Back, &rect, pf::DDBLTFAST_WAIT) == pf::DDERR_SURFACELOST)
        RestoreObjects();
}

pf::HRESULT Invert(int left, int top, int right, int bottom) {
    if (!Display.Back) return pf::DDERR_INVALIDPARAMS;
    pf::HDC dc = nullptr;
    pf::HRESULT hr = Display.Back->GetDC(&dc);
    if (pf::FAILED(hr)) return hr;
    pf::RECT rect{left, top, right, bottom};
    pf::InvertRect(dc, &rect);
    return Display.Back->ReleaseDC(dc);
}

}  // namespace elDraw
