// The display devices: enumeration, creation, cooperative level, display
// modes, caps, and the test settings that shape them.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/core/system/backend.h"
#include "platform/core/draw/surface_state.h"

namespace pf {

DisplayState& Display() {
    static DisplayState& state = *new DisplayState;  // never destroyed: zombies stay reachable
    return state;
}

// ---- Test settings ----

void SetDisplayLayout(PixelLayout layout) {
    Display().layout = layout;
    // Remembers the last 16-bit layout apart from the current one, so that a 16-bit display mode
    // still has a layout to use after the desktop layout is set to 24 or 32 bits.
    if (FormatOf(layout).bpp == 16) Display().sixteenBitLayout = layout;
}

void RefuseDisplayDepth(int bpp, bool refused) {
    auto& list = Display().refusedDepths;
    // Erasing first keeps each depth in the list at most once, and is all that is needed when
    // refused is false.
    list.erase(std::remove(list.begin(), list.end(), bpp), list.end());
    if (refused) list.push_back(bpp);
}

void SetBltStretchCaps(bool available) { Display().stretch = available; }
bool BltStretchAvailable() { return Display().stretch; }

void AddDisplayDevice(DWORD driverCaps, DWORD surfaceCaps, bool creatable) {
    auto& devices = Display().extraDevices;
    ExtraDevice device;
    // The index goes into the first field, so devices appended one after another get different
    // GUIDs, which DirectDrawCreate relies on to tell them apart.
    device.guid = GUID{0x4D565244u + DWORD(devices.size()), 0x3D3D, 0x0001, {1, 2, 3, 4, 5, 6, 7, 8}};
    device.driverCaps = driverCaps;
    device.surfaceCaps = surfaceCaps;
    device.creatable = creatable;
    devices.push_back(device);
}

namespace {

constexpr struct {
    const char* name;
    DisplayCall call;
} DisplayCalls[] = {
    {"DirectDrawCreate", DisplayCall::DirectDrawCreate},
    {"SetCooperativeLevel", DisplayCall::SetCooperativeLevel},
    {"SetDisplayMode", DisplayCall::SetDisplayMode},
    {"CreateSurface", DisplayCall::CreateSurface},
    {"CreateClipper", DisplayCall::CreateClipper},
    {"GetPixelFormat", DisplayCall::GetPixelFormat},
};

}  // namespace

const DisplayCall* DisplayCallNamed(const std::string& name) {
    for (const auto& c : DisplayCalls)
        if (name == c.name) return &c.call;
    return nullptr;
}

// Arms one failure for the nth coming call of this kind; zero or a negative nth disarms it. A
// second request for the same call replaces the first.
void FailDisplayCall(DisplayCall call, int nth, HRESULT result) {
    auto& fault = Display().faults[std::size_t(call)];
    fault.countdown = std::max(nth, 0);
    fault.result = result;
}

// Counts one call and says whether it must fail. With a countdown of 3, two calls lower it to 2
// and 1 and pass, the third reaches 0 and fails with the stored result, and later calls see 0 and
// pass again. The result argument is written just when true is returned.
bool TakeInjectedFault(DisplayCall call, HRESULT& result) {
    auto& fault = Display().faults[std::size_t(call)];
    if (fault.countdown <= 0 || --fault.countdown > 0) return false;
    result = fault.result;
    return true;
}

void SetLockStillDrawing(int count) { Display().lockStillDrawing = std::max(count, 0); }

// Uses up one pending refusal. After a count of 2, the next two calls return true and the third
// returns false.
bool TakeLockStillDrawing() {
    if (Display().lockStillDrawing <= 0) return false;
    --Display().lockStillDrawing;
    return true;
}

// ---- Formats and sizes that follow the display mode ----

SurfaceFormat CurrentSurfaceFormat() {
    const DisplayState& d = Display();
    // With no device owning the display mode, surfaces follow the layout from the test settings;
    // otherwise the depth of the owner's mode decides.
    if (!d.modeOwner) return FormatOf(d.layout);
    switch (d.modeOwner->modeBpp) {
        case 24: return FormatOf(PixelLayout::Rgb888);
        case 32: return FormatOf(PixelLayout::Xrgb8888);
        // SetDisplayMode accepts 16, 24 and 32 bits, so this branch serves the 16-bit modes, whose
        // exact layout the mode itself does not state.
        default: return FormatOf(d.sixteenBitLayout);
    }
}

SIZE DisplaySize() {
    const DisplayState& d = Display();
    if (d.modeOwner) return SIZE{d.modeOwner->modeWidth, d.modeOwner->modeHeight};
    return CurrentBackend().DesktopSize();
}

int DisplayBpp() {
    const DisplayState& d = Display();
    return d.modeOwner ? d.modeOwner->modeBpp : CurrentBackend().DesktopBpp();
}

// A snapshot across the listed devices. Surfaces that outlived their device are not in it, and the
// pointers hold no references, so they must not be kept past a Release.
std::vector<IDirectDrawSurface::Impl*> LiveSurfaces() {
    std::vector<IDirectDrawSurface::Impl*> all;
    for (IDirectDraw::Impl* device : Display().devices)
        for (IDirectDrawSurface* s : device->surfaces) all.push_back(s->impl);
    return all;
}

int LiveSurfaceCount() { return int(LiveSurfaces().size()); }

int LockedSurfaceCount() {
    auto all = LiveSurfaces();
    return int(std::count_if(all.begin(), all.end(), [](auto* s) { return s->Busy(); }));
}

// ---- Enumeration and creation ----

namespace {

constexpr DWORD BaseCaps = DDCAPS_BLT | DDCAPS_COLORKEY | DDCAPS_BLTSTRETCH;
constexpr DWORD BaseSurfaceCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_OFFSCREENPLAIN | DDSCAPS_FLIP |
                                  DDSCAPS_COMPLEX | DDSCAPS_BACKBUFFER | DDSCAPS_FRONTBUFFER |
                                  DDSCAPS_SYSTEMMEMORY;
constexpr DWORD ColorKeyCapsSrcBlt = 0x200;
constexpr DWORD VideoMemory = 8u << 20;

// The setting is read when caps are asked for, not when the device is made, so changing it also
// affects devices that already exist.
DWORD WithStretchSetting(DWORD caps) {
    return BltStretchAvailable() ? caps : caps & ~DDCAPS_BLTSTRETCH;
}

void FillCaps(DDCAPS* caps, DWORD dwCaps, DWORD surfaceCaps) {
    *caps = DDCAPS{};
    caps->dwSize = sizeof(DDCAPS);
    caps->dwCaps = WithStretchSetting(dwCaps);
    caps->dwCKeyCaps = ColorKeyCapsSrcBlt;
    caps->dwVidMemTotal = VideoMemory;
    caps->dwVidMemFree = VideoMemory;
    caps->ddsCaps.dwCaps = surfaceCaps;
}

IDirectDraw* NewDevice(DWORD driverCaps, DWORD surfaceCaps) {
    auto* device = new IDirectDraw;
    device->impl = new IDirectDraw::Impl;
    device->impl->self = device;
    device->impl->driverCaps = driverCaps | BaseCaps;
    device->impl->surfaceCaps = surfaceCaps | BaseSurfaceCaps | DDSCAPS_VIDEOMEMORY;
    Display().devices.push_back(device->impl);
    return device;
}

}  // namespace

// Reports the primary device first, with a null GUID that DirectDrawCreate takes as the default
// device, then the added ones in order. A callback that cancels ends the walk, and the result is
// still DD_OK.
HRESULT DirectDrawEnumerate(LPDDENUMCALLBACK callback, void* context) {
    if (!callback) return DDERR_INVALIDPARAMS;
    char description[64] = "Primary Display Driver";
    char driver[32] = "display";
    if (callback(nullptr, description, driver, context) == DDENUMRET_CANCEL) return DD_OK;
    // A copy, so a callback that adds devices cannot disturb the walk.
    std::vector<ExtraDevice> extra = Display().extraDevices;
    for (std::size_t i = 0; i < extra.size(); ++i) {
        char extraDescription[64] = "3D Accelerator";
        char extraDriver[32] = "accel3d";
        // The callback gets the address of a local, valid until it returns, so a caller that wants
        // the GUID later has to copy it.
        GUID guid = extra[i].guid;
        if (callback(&guid, extraDescription, extraDriver, context) == DDENUMRET_CANCEL) break;
    }
    return DD_OK;
}

HRESULT DirectDrawCreate(GUID* guid, IDirectDraw** out, void* outer) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (outer) return DDERR_INVALIDPARAMS;
    HRESULT fault;
    // The fault is counted before the GUID is looked at, so a call with an unknown GUID also uses
    // up one step of the countdown.
    if (TakeInjectedFault(DisplayCall::DirectDrawCreate, fault)) return fault;
    if (!guid) {
        *out = NewDevice(0, 0);
        return DD_OK;
    }
    for (const ExtraDevice& extra : Display().extraDevices) {
        if (std::memcmp(&extra.guid, guid, sizeof(GUID)) != 0) continue;
        if (!extra.creatable) return DDERR_GENERIC;
        *out = NewDevice(extra.driverCaps, extra.surfaceCaps);
        return DD_OK;
    }
    return DDERR_INVALIDPARAMS;
}

// ---- IDirectDraw ----

HRESULT IDirectDraw::SetCooperativeLevel(HWND hwnd, DWORD flags) {
    HRESULT fault;
    if (TakeInjectedFault(DisplayCall::SetCooperativeLevel, fault)) return fault;
    bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
    bool fullScreen = (flags & DDSCL_FULLSCREEN) != 0;
    bool normal = (flags & DDSCL_NORMAL) != 0;
    // Accepts exclusive and full screen together, or normal without either. Full screen alone
    // fails the first test; no flags at all, or normal with exclusive, fail the second.
    if (exclusive != fullScreen || normal == exclusive) return DDERR_INVALIDPARAMS;
    if (exclusive && !IsWindow(hwnd)) return DDERR_INVALIDPARAMS;
    // A normal level may go without a window, but a handle that is given must be a live one.
    if (normal && hwnd && !IsWindow(hwnd)) return DDERR_INVALIDPARAMS;
    impl->hwnd = hwnd;
    impl->level = flags;
    return DD_OK;
}

HRESULT IDirectDraw::SetDisplayMode(DWORD width, DWORD height, DWORD bpp) {
    HRESULT fault;
    if (TakeInjectedFault(DisplayCall::SetDisplayMode, fault)) return fault;
    if (!(impl->level & DDSCL_EXCLUSIVE)) return DDERR_NOEXCLUSIVEMODE;
    constexpr DWORD MaxSide = 8192;
    if (width == 0 || height == 0 || width > MaxSide || height > MaxSide) return DDERR_INVALIDMODE;
    const auto& refused = Display().refusedDepths;
    bool known = bpp == 16 || bpp == 24 || bpp == 32;
    if (!known || std::find(refused.begin(), refused.end(), int(bpp)) != refused.end())
        return DDERR_INVALIDMODE;
    if (!CurrentBackend().SetDisplayMode(int(width), int(height), int(bpp)))
        return DDERR_UNSUPPORTEDMODE;
    if (Display().modeOwner && Display().modeOwner != impl) Display().modeOwner->modeSet = false;
    impl->modeSet = true;
    impl->modeWidth = int(width);
    impl->modeHeight = int(height);
    impl->modeBpp = int(bpp);
    Display().modeOwner = impl;
    return DD_OK;
}

HRESULT IDirectDraw::RestoreDisplayMode() {
    if (!impl->modeSet) return DD_OK;
    CurrentBackend().RestoreDisplayMode();
    impl->modeSet = false;
    // With the owner cleared, size, depth and format fall back to the desktop and the layout
    // setting.
    if (Display().modeOwner == impl) Display().modeOwner = nullptr;
    return DD_OK;
}

HRESULT IDirectDraw::GetCaps(DDCAPS* driverCaps, DDCAPS* helCaps) {
    if (!driverCaps && !helCaps) return DDERR_INVALIDPARAMS;
    if (driverCaps) FillCaps(driverCaps, impl->driverCaps, impl->surfaceCaps);
    if (helCaps) FillCaps(helCaps, BaseCaps, BaseSurfaceCaps);
    return DD_OK;
}

HRESULT IDirectDraw::GetDisplayMode(DDSURFACEDESC* desc) {
    if (!desc) return DDERR_INVALIDPARAMS;
    SIZE size = DisplaySize();
    SurfaceFormat format = CurrentSurfaceFormat();
    *desc = DDSURFACEDESC{};
    desc->dwSize = sizeof(DDSURFACEDESC);
    desc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc->dwWidth = DWORD(size.cx);
    desc->dwHeight = DWORD(size.cy);
    // The pitch is computed as NewSurface does it, so it equals that of a surface of this width
    // and format.
    desc->lPitch = LONG(PixelMemory::PitchFor(size.cx, format.BytesPerPixel()));
    FillPixelFormat(format, &desc->ddpfPixelFormat);
    return DD_OK;
}

HRESULT IDirectDraw::FlipToGDISurface() { return DD_OK; }

DWORD IDirectDraw::AddRef() { return ++impl->refs; }

DWORD IDirectDraw::Release() {
    if (--impl->refs > 0) return impl->refs;
    // Both calls need impl alive. Restoring first clears modeOwner, which would otherwise point at
    // a deleted impl, and detaching leaves surfaces and clippers that callers still hold without a
    // device, rather than deleting them.
    RestoreDisplayMode();
    DetachDeviceChildren(*impl);
    auto& devices = Display().devices;
    devices.erase(std::remove(devices.begin(), devices.end(), impl), devices.end());
    delete impl;
    delete this;
    return 0;
}

}  // namespace pf
