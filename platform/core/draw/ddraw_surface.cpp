// Surfaces: creation, flipping chains, locks, colour keys, descriptions,
// device contexts, loss and restore, reference counts.
#include <algorithm>

#include "platform/core/draw/surface_gdi.h"
#include "platform/core/draw/surface_state.h"

namespace pf {

namespace {

constexpr int MaxSurfaceSide = 16384;

// The device pointer is cleared by DetachDeviceChildren, so a surface that outlives its device
// stays a valid object whose methods answer DDERR_INVALIDOBJECT.
bool Dead(const IDirectDrawSurface::Impl* s) { return s->device == nullptr; }

HRESULT NewSurface(IDirectDraw::Impl& device, int width, int height, const SurfaceFormat& format,
                   DWORD caps, IDirectDrawSurface** out) {
    auto* impl = new IDirectDrawSurface::Impl;
    impl->device = &device;
    impl->width = width;
    impl->height = height;
    impl->format = format;
    impl->pitch = PixelMemory::PitchFor(width, format.BytesPerPixel());
    impl->caps = caps;
    impl->formatCode = FormatCode(format);
    // Restate is called again wherever a live surface's lock, DC, loss, clipper or source key
    // changes in the code below; a new place that changes one of these has to do the same.
    impl->Restate();
    // The surface enters the device's list after this succeeds, so on failure deleting impl is the
    // whole cleanup and out is left as it was.
    if (!impl->memory.Allocate(impl->pitch, height)) {
        delete impl;
        return DDERR_OUTOFMEMORY;
    }
    auto* surface = new IDirectDrawSurface;
    surface->impl = impl;
    impl->self = surface;
    device.surfaces.push_back(surface);
    *out = surface;
    return DD_OK;
}

// A description matches when its bit count and all three colour masks equal those of one of the
// four layouts. Otherwise out keeps its value and the caller reports an invalid format.
bool FormatFromDesc(const DDPIXELFORMAT& pf, SurfaceFormat& out) {
    for (PixelLayout layout : {PixelLayout::Rgb565, PixelLayout::Rgb555, PixelLayout::Rgb888,
                               PixelLayout::Xrgb8888}) {
        SurfaceFormat f = FormatOf(layout);
        if (DWORD(f.bpp) == pf.dwRGBBitCount && f.rMask == pf.dwRBitMask &&
            f.gMask == pf.dwGBitMask && f.bMask == pf.dwBBitMask) {
            out = f;
            return true;
        }
    }
    return false;
}

// A surface not asked to be in system memory is reported as being in video memory.
DWORD PlacementCaps(DWORD caps) {
    return (caps & DDSCAPS_SYSTEMMEMORY) ? caps : caps | DDSCAPS_VIDEOMEMORY;
}

HRESULT CreatePrimary(IDirectDraw::Impl& device, const DDSURFACEDESC& desc,
                      const SurfaceFormat& format, IDirectDrawSurface** out) {
    DWORD caps = desc.ddsCaps.dwCaps;
    // A device has one primary at a time; Release of that surface clears the field and makes room
    // for another.
    if (device.primary) return DDERR_PRIMARYSURFACEALREADYEXISTS;
    // The primary takes its size from the display, so a description that brings its own is
    // refused.
    if (desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) return DDERR_INVALIDPARAMS;
    bool chain = (caps & DDSCAPS_FLIP) != 0;
    // Flip and complex must come together or not at all.
    if (chain != ((caps & DDSCAPS_COMPLEX) != 0)) return DDERR_INVALIDCAPS;
    if (chain) {
        // Just one back buffer is accepted, which matches the single back pointer that Flip swaps
        // with.
        if (!(desc.dwFlags & DDSD_BACKBUFFERCOUNT) || desc.dwBackBufferCount != 1)
            return DDERR_INVALIDPARAMS;
        if (!(device.level & DDSCL_EXCLUSIVE)) return DDERR_NOEXCLUSIVEMODE;
    }
    SIZE size = DisplaySize();
    DWORD frontCaps = PlacementCaps(caps) | (chain ? DDSCAPS_FRONTBUFFER : 0);
    HRESULT hr = NewSurface(device, size.cx, size.cy, format, frontCaps, out);
    if (FAILED(hr)) return hr;
    device.primary = *out;
    if (!chain) return DD_OK;
    // The back buffer keeps the placement, flip and complex bits of the front but must not claim
    // to be the primary or the front.
    DWORD backCaps = (frontCaps & ~(DDSCAPS_PRIMARYSURFACE | DDSCAPS_FRONTBUFFER)) | DDSCAPS_BACKBUFFER;
    IDirectDrawSurface* back = nullptr;
    hr = NewSurface(device, size.cx, size.cy, format, backCaps, &back);
    if (FAILED(hr)) {
        (*out)->Release();
        *out = nullptr;
        return hr;
    }
    (*out)->impl->back = back;  // the front holds the back buffer's first reference
    // This link back is not counted. A counted one would make a cycle in which neither surface
    // could reach zero references.
    back->impl->front = *out;
    return DD_OK;
}

}  // namespace

HRESULT IDirectDraw::CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** out, void* outer) {
    if (!desc || !out || outer) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    HRESULT fault;
    if (TakeInjectedFault(DisplayCall::CreateSurface, fault)) return fault;
    DWORD caps = (desc->dwFlags & DDSD_CAPS) ? desc->ddsCaps.dwCaps : DDSCAPS_OFFSCREENPLAIN;
    SurfaceFormat format = CurrentSurfaceFormat();
    if ((desc->dwFlags & DDSD_PIXELFORMAT) && !FormatFromDesc(desc->ddpfPixelFormat, format))
        return DDERR_INVALIDPIXELFORMAT;
    HRESULT hr;
    if (caps & DDSCAPS_PRIMARYSURFACE) {
        DDSURFACEDESC d = *desc;
        d.ddsCaps.dwCaps = caps;
        hr = CreatePrimary(*impl, d, format, out);
    } else {
        if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT))
            return DDERR_INVALIDPARAMS;
        if (caps & (DDSCAPS_FLIP | DDSCAPS_COMPLEX)) return DDERR_INVALIDCAPS;
        if (desc->dwWidth < 1 || desc->dwHeight < 1 || desc->dwWidth > MaxSurfaceSide ||
            desc->dwHeight > MaxSurfaceSide)
            return DDERR_INVALIDPARAMS;
        hr = NewSurface(*impl, int(desc->dwWidth), int(desc->dwHeight), format,
                        PlacementCaps(caps | DDSCAPS_OFFSCREENPLAIN), out);
    }
    if (SUCCEEDED(hr) && (desc->dwFlags & DDSD_CKSRCBLT))
        (*out)->SetColorKey(DDCKEY_SRCBLT, &desc->ddckCKSrcBlt);
    return hr;
}

// ---- Locks ----

HRESULT IDirectDrawSurface::Lock(RECT* rect, DDSURFACEDESC* desc, DWORD flags, void* event) {
    if (Dead(impl)) return DDERR_INVALIDOBJECT;
    const int promise = impl->lockPromise;
    impl->lockPromise = 0;
    if (!desc) return DDERR_INVALIDPARAMS;
    HRESULT fault;
    if (TakeInjectedFault(DisplayCall::Lock, fault)) return fault;
    if (impl->lost) return DDERR_SURFACELOST;
    if (impl->Busy()) return DDERR_SURFACEBUSY;
    if (TakeLockStillDrawing()) return DDERR_WASSTILLDRAWING;
    RECT whole{0, 0, impl->width, impl->height};
    RECT area = rect ? *rect : whole;
    if (!RectInside(area, impl->width, impl->height)) return DDERR_INVALIDRECT;
    GetSurfaceDesc(desc);
    desc->dwFlags |= DDSD_LPSURFACE;
    if (!rect && promise) {
        // Only the promised part is read (its stale areas filled) and written.
        const RECT part = IntersectRects(impl->lockArea, whole);
        if (promise == 2) Touch(*impl, part);
        auto& content = const_cast<IDirectDrawSurface::Impl&>(impl->Content());
        if (!RectEmpty(part)) TakeStale(content, part, false);
        desc->lpSurface = content.memory.data.get();
    } else {
        Touch(*impl, area);  // what the holder writes is not seen: the whole area counts
        desc->lpSurface = impl->View().At(area.left, area.top);
    }
    impl->locked = true;
    impl->lockPointer = static_cast<BYTE*>(desc->lpSurface);
    impl->Restate();
    return DD_OK;
}

void LockFor(IDirectDrawSurface* surface, const RECT& area, bool writes) {
    if (!surface || Dead(surface->impl)) return;
    surface->impl->lockPromise = writes ? 2 : 1;
    surface->impl->lockArea = area;
}

// The lock is a single flag for the whole surface, so the pointer is not needed to find it and is
// not looked at.
HRESULT IDirectDrawSurface::Unlock(void* pointer) {
    if (Dead(impl)) return DDERR_INVALIDOBJECT;
    if (!impl->locked) return DDERR_NOTLOCKED;
    impl->locked = false;
    impl->lockPointer = nullptr;
    impl->Restate();
    return DD_OK;
}

// ---- Chains, keys, descriptions ----

HRESULT IDirectDrawSurface::GetAttachedSurface(DDSCAPS* caps, IDirectDrawSurface** out) {
    if (Dead(impl)) return DDERR_INVALIDOBJECT;
    if (!caps || !out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    IDirectDrawSurface* found = nullptr;
    // Asking for flip finds the back buffer as well. When back and front bits are both given, the
    // back buffer is chosen.
    if (caps->dwCaps & (DDSCAPS_BACKBUFFER | DDSCAPS_FLIP)) found = impl->back;
    else if (caps->dwCaps & DDSCAPS_FRONTBUFFER) found = impl->front;
    if (!found) return DDERR_NOTFOUND;
    // The caller receives a reference of its own and has to release it; the front's hold on its
    // back buffer is separate.
    found->AddRef();
    *out = found;
    return DD_OK;
}

HRESULT IDirectDrawSurface::SetColorKey(DWORD flags, DDCOLORKEY* key) {
    if (Dead(impl)) return DDERR_INVALIDOBJECT;
    // Cuts the key to the bits a pixel has: at 16 bits the mask is 0xFFFF, so 0x1F81F is stored as
    // 0xF81F. Depth 32 is handled apart because shifting a 32-bit value by 32 is undefined.
    DWORD mask = impl->format.bpp == 32 ? 0xFFFFFFFFu : (1u << impl->format.bpp) - 1;
    if (flags & DDCKEY_SRCBLT) {
        // A null key removes the source key, and the stored value goes back to 0.
        impl->srcKeySet = key != nullptr;
        impl->srcKey = key ? key->dwColorSpaceLowValue & mask : 0;
        impl->Restate();
        return DD_OK;
    }
    if (flags & DDCKEY_DESTBLT) {
        impl->destKeySet = key != nullptr;
        impl->destKey = key ? key->dwColorSpaceLowValue & mask : 0;
        return DD_OK;
    }
    return DDERR_INVALIDPARAMS;
}

HRESULT IDirectDrawSurface::GetColorKey(DWORD flags, DDCOLORKEY* key) {
    if (Dead(impl)) return DDERR_INVALIDOBJECT;
    if (!key) return DDERR_INVALIDPARAMS;
    bool set;
    DWORD value;
    if (flags & DDCKEY_SRCBLT) {
        set = impl->srcKeySet;
        value = impl->srcKey;
    } else if (flags & DDCKEY_DESTBLT) {
        set = impl->destKeySet;
        value = impl->destKey;
    } else {
        return DDERR_INVALIDPARAMS;
    }
    if (!set) return DDERR_NOCOLORKEY;
    key->dwColorSpaceLowValue = value;
    // One value is stored for a key, so the range reported has equal ends.
    key->dwColorSpaceHighValue = value;
    return DD_OK;
}

HRESULT IDirectDrawSurface::GetPixelFormat(DDPIXELFORMAT* format) {
    if (Dead(impl)) return DDERR_INVALIDOBJECT;
    if (!format) return DDERR_INVALIDPARAMS;
    HRESULT fault;
    if (TakeInjectedFault(DisplayCall::GetPixelFormat, fault)) return fault;
    FillPixelFormat(impl->format, format);
    return DD_OK;
}

HRESULT IDirectDrawSurface::GetSurfaceDesc(DDSURFACEDESC* desc) {
    if (Dead(impl)) return DDERR_INVALIDOBJECT;
    if (!desc) return DDERR_INVALIDPARAMS;
    *desc = DDSURFACEDESC{};
    desc->dwSize = sizeof(DDSURFACEDESC);
    desc->dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT;
    desc->dwWidth = DWORD(impl->width);
    desc->dwHeight = DWORD(impl->height);
    desc->lPitch = LONG(impl->pitch);
    desc->ddsCaps.dwCaps = impl->caps;
    FillPixelFormat(impl->format, &desc->ddpfPixelFormat);
    // The front of a chain is the one with a back pointer, so a back buffer or a plain surface
    // reports no count.
    if (impl->back) {
        desc->dwFlags |= DDSD_BACKBUFFERCOUNT;
        desc->dwBackBufferCount = 1;
    }
    if (impl->srcKeySet) {
        desc->dwFlags |= DDSD_CKSRCBLT;
        desc->ddckCKSrcBlt = DDCOLORKEY{impl->srcKey, impl->srcKey};
    }
    return DD_OK;
}

// ---- Device contexts ----

HRESULT IDirectDrawSurface::GetDC(HDC* dc) {
    if (Dead(impl)) return DDERR_INVALIDOBJECT;
    if (!dc) return DDERR_INVALIDPARAMS;
    *dc = nullptr;
    HRESULT fault;
    if (TakeInjectedFault(DisplayCall::GetDC, fault)) return fault;
    if (impl->lost) return DDERR_SURFACELOST;
    if (impl->dc) return DDERR_DCALREADYCREATED;
    if (impl->locked) return DDERR_SURFACEBUSY;
    // Each drawing call through the context adds what it covers (DrawingOn).
    Unshare(*impl, true);
    impl->dc = MakeSurfaceDC(this);
    impl->Restate();
    if (!impl->dc) return DDERR_CANTCREATEDC;
    *dc = impl->dc;
    return DD_OK;
}

HRESULT IDirectDrawSurface::ReleaseDC(HDC dc) {
    if (Dead(impl)) return DDERR_INVALIDOBJECT;
    // The handle must be the one GetDC gave out for this surface; a null one is refused even when
    // no DC is open.
    if (!dc || dc != impl->dc) return DDERR_NODC;
    DestroySurfaceDC(dc);
    impl->dc = nullptr;
    impl->Restate();
    return DD_OK;
}

// ---- Loss ----

HRESULT IDirectDrawSurface::Restore() {
    if (Dead(impl)) return DDERR_INVALIDOBJECT;
    if (impl->lost) {
        // The presented frame must be copied before Clear wipes the pixels, or LastPresentedFrame
        // would show the cleared surface.
        KeepLastFrame(impl);
        Unshare(*impl, false);
        impl->memory.Clear();
        impl->damage.Lay(0);
        impl->lost = false;
        impl->Restate();
    }
    // Runs even when the front itself was not lost. The recursion ends at the back buffer, which
    // has no back of its own.
    if (impl->back) impl->back->Restore();  // a chain is restored as a whole
    return DD_OK;
}

HRESULT IDirectDrawSurface::IsLost() {
    if (Dead(impl)) return DDERR_INVALIDOBJECT;
    return impl->lost ? DDERR_SURFACELOST : DD_OK;
}

// Marks the surfaces without touching their pixels, which stay in place until Restore clears them.
// Surfaces of a released device are not reached.
void LoseAllSurfaces() {
    for (IDirectDrawSurface::Impl* s : LiveSurfaces()) {
        s->lost = true;
        s->Restate();
    }
}

void LoseSurface(IDirectDrawSurface* surface) {
    if (IDirectDrawSurface::Impl* s = SurfaceOf(surface)) {
        s->lost = true;
        s->Restate();
    }
}

// ---- Clipper binding ----

HRESULT IDirectDrawSurface::SetClipper(IDirectDrawClipper* clipper) {
    if (Dead(impl)) return DDERR_INVALIDOBJECT;
    HRESULT fault;
    if (TakeInjectedFault(DisplayCall::SetClipper, fault)) return fault;
    // The surface has a live device at this point, so the comparison also turns away a clipper
    // whose device has gone.
    if (clipper && (!clipper->impl || clipper->impl->device != impl->device))
        return DDERR_INVALIDOBJECT;
    // The new reference is taken before the old one is dropped. Binding the same clipper again
    // then goes from 1 to 2 and back to 1, where the other order would delete it at 0. A null
    // clipper just unbinds.
    if (clipper) clipper->AddRef();
    if (impl->clipper) impl->clipper->Release();
    impl->clipper = clipper;
    impl->Restate();
    return DD_OK;
}

// ---- Lifetime ----

DWORD IDirectDrawSurface::AddRef() { return ++impl->refs; }

DWORD IDirectDrawSurface::Release() {
    if (--impl->refs > 0) return impl->refs;
    // The frame copy, the unsharing and the DC all need impl, so they are dealt with before the
    // lists are updated and it is deleted.
    KeepLastFrame(impl);
    Unshare(*impl, false);
    if (impl->dc) ForgetSurfaceDC(impl->dc);
    // A surface without a device has its chain and clipper pointers already cleared by
    // DetachDeviceChildren, so there is nothing more to release than its place in deadSurfaces.
    if (Dead(impl)) {
        auto& dead = Display().deadSurfaces;
        dead.erase(std::remove(dead.begin(), dead.end(), this), dead.end());
    } else {
        auto& list = impl->device->surfaces;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        if (impl->device->primary == this) impl->device->primary = nullptr;
        // The back buffer may outlive the front if a caller got it from GetAttachedSurface: its
        // count then goes from 2 to 1. Its front pointer is therefore cleared before the release.
        if (impl->back) impl->back->impl->front = nullptr;
        if (impl->back) impl->back->Release();
        if (impl->clipper) impl->clipper->Release();
    }
    delete impl;
    delete this;
    return 0;
}

// Cuts surfaces and clippers loose from a device about to be deleted. The objects stay, since
// callers may still hold them, and move to the dead lists, from which their last Release removes
// them.
void DetachDeviceChildren(IDirectDraw::Impl& device) {
    DisplayState& d = Display();
    KeepLastFrame();
    // A pass of its own, so that the whole list is unshared before the next loop frees any pixel
    // memory.
    for (IDirectDrawSurface* s : device.surfaces) Unshare(*s->impl, false);
    for (IDirectDrawSurface* s : device.surfaces) {
        IDirectDrawSurface::Impl* impl = s->impl;
        if (impl->dc) ForgetSurfaceDC(impl->dc);
        impl->dc = nullptr;
        impl->device = nullptr;
        KeepLastFrame(impl);
        impl->memory.data.reset();
        // The links are dropped without Release, so the counts of the back buffer and the clipper
        // do not change here and no object is deleted while the lists are being walked.
        impl->back = impl->front = nullptr;
        impl->clipper = nullptr;
        impl->locked = false;
        impl->Restate();
        d.deadSurfaces.push_back(s);
    }
    for (IDirectDrawClipper* c : device.clippers) {
        c->impl->device = nullptr;
        d.deadClippers.push_back(c);
    }
    device.surfaces.clear();
    device.clippers.clear();
    device.primary = nullptr;
}

}  // namespace pf
