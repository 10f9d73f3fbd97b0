// Internals of the display device: the device, clipper and surface objects
// and the rules of a surface's pixels (sharing, damage, stale areas), shared
// by the DirectDraw-like and GDI-like calls.
#pragma once
#include <vector>

#include "platform/core/draw/damage.h"
#include "platform/core/draw/pixel_format.h"
#include "platform/core/draw/pixel_memory.h"
#include "platform/core/draw/rects.h"
#include "platform/ddraw.h"
#include "platform/testing.h"

namespace pf {

struct IDirectDraw::Impl {
    IDirectDraw* self = nullptr;
    DWORD refs = 1;
    DWORD driverCaps = 0, surfaceCaps = 0;
    HWND hwnd = nullptr;
    DWORD level = 0;
    bool modeSet = false;
    int modeWidth = 0, modeHeight = 0, modeBpp = 0;
    IDirectDrawSurface* primary = nullptr;  // not counted
    std::vector<IDirectDrawSurface*> surfaces;
    std::vector<IDirectDrawClipper*> clippers;
};

struct IDirectDrawClipper::Impl {
    IDirectDrawClipper* self = nullptr;
    IDirectDraw::Impl* device = nullptr;  // null once the device is gone
    DWORD refs = 1;
    HWND hwnd = nullptr;
};

// Fills the stale areas of the surface's pixels (the colour they hold already
// as far as anyone can tell, so a reader may call it).
void FillStale(const IDirectDrawSurface::Impl& s);

struct IDirectDrawSurface::Impl {
    IDirectDrawSurface* self = nullptr;
    IDirectDraw::Impl* device = nullptr;  // null once the device is gone
    DWORD refs = 1;
    DWORD caps = 0;
    int width = 0, height = 0;
    long pitch = 0;
    SurfaceFormat format;
    PixelMemory memory;
    Damage damage;  // of memory
    // Presentation without a copy: a primary shows the pixels of the surface
    // last blitted whole onto it (its own memory set aside) until either is
    // written; shownBy is the other end of that link.
    Impl* shows = nullptr;
    Impl* shownBy = nullptr;
    bool lost = false;
    bool locked = false;
    BYTE* lockPointer = nullptr;
    // The promise of the next whole lock (LockFor): 0 none, 1 reads, 2 reads and writes.
    int lockPromise = 0;
    RECT lockArea{};
    HDC dc = nullptr;  // the DC from GetDC while it is out
    bool srcKeySet = false, destKeySet = false;
    DWORD srcKey = 0, destKey = 0;
    IDirectDrawSurface* back = nullptr;   // chain front: the attached back buffer (counted)
    IDirectDrawSurface* front = nullptr;  // chain back buffer: its front (not counted)
    IDirectDrawClipper* clipper = nullptr;  // counted

    // The rare states folded into one word, so that the common blit tests
    // one thing: Restate() wherever one of them changes. The low bits hold a
    // code of the format (equal codes, equal formats).
    static constexpr DWORD FormatCodeBits = 0xFF, DetachedBit = 1u << 8, LostBit = 1u << 9,
                           BusyBit = 1u << 10, ClippedBit = 1u << 11, SharedBit = 1u << 12,
                           PrimaryBit = 1u << 13, NoSourceKeyBit = 1u << 14, Not16Bit = 1u << 15;
    DWORD state = DetachedBit;
    DWORD formatCode = 0;  // set with the format
    void Restate() {
        state = formatCode | (device ? 0 : DetachedBit) | (lost ? LostBit : 0) |
                (Busy() ? BusyBit : 0) | (clipper ? ClippedBit : 0) |
                (shows || shownBy ? SharedBit : 0) | (Primary() ? PrimaryBit : 0) |
                (srcKeySet ? 0 : NoSourceKeyBit) | (format.bpp == 16 && formatCode ? 0 : Not16Bit);
    }

    bool Primary() const { return (caps & DDSCAPS_PRIMARYSURFACE) != 0; }
    bool Busy() const { return locked || dc != nullptr; }
    // The pixels as they read (those it shows, if any). Writers call one of
    // the Touch functions below first.
    const Impl& Content() const { return shows ? *shows : *this; }
    // The pixels, stale areas filled first.
    Canvas View() const {
        const Impl& c = Content();
        if (!c.damage.stale.empty()) FillStale(c);
        return Canvas{c.memory.data.get(), width, height, pitch, format};
    }
    // The pixels as they are, for a writer that has dealt with the stale areas
    // it draws on (TakeStale) and does not read the others.
    Canvas Pixels() const { return Canvas{memory.data.get(), width, height, pitch, format}; }
    RECT Whole() const { return RECT{0, 0, width, height}; }
};

// Ends every link of the surface; a surface that shows another gets a copy
// when keep is set, and is left with its own (old) memory otherwise.
void Unshare(IDirectDrawSurface::Impl& s, bool keep);
// Before the surface's pixels change: its own memory becomes its content
// again (a shared frame is copied), and the area joins its damage.
__attribute__((always_inline)) inline void Touch(IDirectDrawSurface::Impl& s, const RECT& area) {
    if (s.shows || s.shownBy) Unshare(s, true);
    s.damage.Add(area);
}
// Runs of rows, sorted.
struct KeyedRows {
    static constexpr int Max = 4;
    int count = 0;
    LONG top[Max] = {}, bottom[Max] = {};
    void Append(LONG t, LONG b) {
        top[count] = t;
        bottom[count++] = b;
    }
};
// Before a write of the area with the pixels as they are (Pixels): the stale
// areas it meets are filled in the rows where it keeps some pixels (keyed)
// and left to the write elsewhere; of what lies outside the area, narrow sides
// are filled now and the rest stays stale in pieces (or is filled when small
// or when there is no room).
void TakeStaleMet(IDirectDrawSurface::Impl& s, const RECT& area, const KeyedRows& keyed);
__attribute__((always_inline)) inline bool MeetsStale(const IDirectDrawSurface::Impl& s, LONG left,
                                                      LONG top, LONG right, LONG bottom) {
    const Damage& d = s.damage;
    return !d.stale.empty() && left < d.staleBox.right && d.staleBox.left < right &&
           top < d.staleBox.bottom && d.staleBox.top < bottom;
}
// The same for a write of every pixel of the area, or of some in every row.
void TakeStaleArea(IDirectDrawSurface::Impl& s, LONG left, LONG top, LONG right, LONG bottom,
                   bool writesEvery);
__attribute__((always_inline)) inline void TakeStale(IDirectDrawSurface::Impl& s, LONG left,
                                                     LONG top, LONG right, LONG bottom,
                                                     bool writesEvery) {
    if (MeetsStale(s, left, top, right, bottom)) TakeStaleArea(s, left, top, right, bottom, writesEvery);
}
inline void TakeStale(IDirectDrawSurface::Impl& s, const RECT& area, bool writesEvery) {
    TakeStale(s, area.left, area.top, area.right, area.bottom, writesEvery);
}
// A fill of the whole surface with a raw pixel value: only what differs from
// that colour is filled, and a shared frame is taken over instead of copied.
void FillWhole(IDirectDrawSurface::Impl& s, DWORD value);
// A fill of part of the surface with a raw pixel value: where the surface is
// known to hold that colour, only the parts the damage may have changed.
void FillPart(IDirectDrawSurface::Impl& s, const RECT& area, DWORD value);
// Whether every pixel of the area holds one colour as far as anyone can tell
// (the raw value), not meeting anything drawn since it was laid.
bool KnownColour(const IDirectDrawSurface::Impl& s, const RECT& area, DWORD& value);
// The rows of the area that a keyed copy with this key must copy keyed, as
// sorted runs: those meeting something drawn since the surface's one colour
// was laid. Elsewhere the area holds that colour, and when it is the key a
// keyed copy is a plain one. False when that is not known (all rows keyed).
bool RowsToKey(const IDirectDrawSurface::Impl& s, const RECT& area, DWORD key, KeyedRows& rows);
// A whole-surface copy of source onto a primary: shared, not copied. False
// when the pair does not qualify (the caller then copies).
bool ShareWhole(IDirectDrawSurface::Impl& primary, IDirectDrawSurface::Impl& source);
// The raw value a fill stores in a pixel of this many bytes.
inline DWORD FillValue(DWORD value, int bytes) {
    return bytes >= 4 ? value : value & ((DWORD(1) << (8 * bytes)) - 1);
}

// Surfaces of every device that are alive, for loss and presentation.
std::vector<IDirectDrawSurface::Impl*> LiveSurfaces();
// The surface behind an interface, or null for a null or detached one.
inline IDirectDrawSurface::Impl* SurfaceOf(IDirectDrawSurface* surface) {
    if (!surface || !surface->impl || !surface->impl->device) return nullptr;
    return surface->impl;
}

// Whether the next call of this kind is to fail, and with what.
bool TakeInjectedFault(DisplayCall call, HRESULT& result);
bool TakeLockStillDrawing();
bool BltStretchAvailable();

// The primary's pixels have changed visibly: hand them to the backend.
void PresentPrimary(IDirectDrawSurface::Impl& primary);

// GDI side: the surface's DC is gone with the surface.
void ForgetSurfaceDC(HDC dc);

}  // namespace pf
