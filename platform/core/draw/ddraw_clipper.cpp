// Clippers bound to a window: Blt onto a surface with one is cut to the
// window's client area.
#include <algorithm>

#include "platform/core/draw/surface_state.h"

namespace pf {

HRESULT IDirectDraw::CreateClipper(DWORD flags, IDirectDrawClipper** out, void* outer) {
    if (!out || outer) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    HRESULT fault;
    if (TakeInjectedFault(DisplayCall::CreateClipper, fault)) return fault;
    auto* clipper = new IDirectDrawClipper;
    clipper->impl = new IDirectDrawClipper::Impl;
    clipper->impl->self = clipper;
    clipper->impl->device = impl;
    // The list entry holds no reference. The pointer stays until Release erases it or
    // DetachDeviceChildren moves it to deadClippers.
    impl->clippers.push_back(clipper);
    *out = clipper;
    return DD_OK;
}

HRESULT IDirectDrawClipper::SetHWnd(DWORD flags, HWND hwnd) {
    if (!impl->device) return DDERR_INVALIDOBJECT;
    HRESULT fault;
    if (TakeInjectedFault(DisplayCall::SetHWnd, fault)) return fault;
    if (!IsWindow(hwnd)) return DDERR_INVALIDPARAMS;
    impl->hwnd = hwnd;
    return DD_OK;
}

HRESULT IDirectDrawClipper::GetHWnd(HWND* hwnd) {
    if (!impl->device) return DDERR_INVALIDOBJECT;
    if (!hwnd) return DDERR_INVALIDPARAMS;
    *hwnd = impl->hwnd;
    return DD_OK;
}

DWORD IDirectDrawClipper::AddRef() { return ++impl->refs; }

DWORD IDirectDrawClipper::Release() {
    if (--impl->refs > 0) return impl->refs;
    // A clipper that outlived its device is listed in deadClippers, so the list has to be chosen
    // by impl->device before impl is deleted.
    auto& list = impl->device ? impl->device->clippers : Display().deadClippers;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    delete impl;
    delete this;
    return 0;
}

// Tells three cases apart: no device or no window set is an error and leaves out untouched, a
// window that has since gone gives DD_OK with an empty rectangle, and a live one gives its client
// area in screen coordinates.
HRESULT ClipperScreenRect(IDirectDrawClipper* clipper, RECT& out) {
    if (!clipper->impl->device) return DDERR_INVALIDOBJECT;
    HWND hwnd = clipper->impl->hwnd;
    if (!hwnd) return DDERR_NOCLIPLIST;
    out = RECT{0, 0, 0, 0};
    RECT client;
    if (!IsWindow(hwnd) || !GetClientRect(hwnd, &client)) return DD_OK;  // gone: nothing visible
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    // The client rectangle starts at 0,0, so a 640x480 client area whose corner lies at 100,50 on
    // the screen gives {100, 50, 740, 530}.
    out = RECT{origin.x + client.left, origin.y + client.top, origin.x + client.right,
               origin.y + client.bottom};
    return DD_OK;
}

}  // namespace pf
