// Internals of the display device: pixel formats, pixel memory, surfaces,
// devices and clippers, shared by the DirectDraw-like and GDI-like calls.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/draw/rects.h"
#include "platform/ddraw.h"
#include "platform/display_testing.h"

namespace pf {

// ---- Pixel formats ----

struct SurfaceFormat {
    int bpp = 16;  // 16, 24 or 32
    DWORD rMask = 0xF800, gMask = 0x07E0, bMask = 0x001F;

    int BytesPerPixel() const { return bpp / 8; }
    DWORD ColorBits() const { return rMask | gMask | bMask; }
    bool operator==(const SurfaceFormat&) const = default;
};

SurfaceFormat FormatOf(PixelLayout layout);
// 1 and up for the format of each layout, 0 for any other.
DWORD FormatCode(const SurfaceFormat& format);
// The format new surfaces get now (the display mode's, else the test layout).
SurfaceFormat CurrentSurfaceFormat();
void FillPixelFormat(const SurfaceFormat& format, DDPIXELFORMAT* out);

// Colours as 0x00RRGGBB. Encoding truncates each channel to its field;
// decoding widens a field to 8 bits by repeating its high bits.
DWORD EncodeRgb(const SurfaceFormat& format, DWORD rgb);
DWORD DecodeRgb(const SurfaceFormat& format, DWORD pixel);

// Pixels from one format to another, exactly as EncodeRgb(to, DecodeRgb(from,
// v)), with each field's place and width worked out once: a table per field
// maps its value to its share of the result.
class PixelConverter {
public:
    PixelConverter(const SurfaceFormat& from, const SurfaceFormat& to);
    DWORD operator()(DWORD v) const {
        if (!tables_) return EncodeRgb(to_, DecodeRgb(from_, v));
        return out_[0][(v >> shift_[0]) & max_[0]] | out_[1][(v >> shift_[1]) & max_[1]] |
               out_[2][(v >> shift_[2]) & max_[2]];
    }
    // count pixels of the source format at src to the target format at dst.
    void Row(const BYTE* src, BYTE* dst, int count) const;

private:
    SurfaceFormat from_, to_;
    bool tables_ = false;      // every source field has 1 to 8 bits
    bool shiftsOnly_ = false;  // every source field has 8 bits
    int shift_[3] = {};
    DWORD max_[3] = {};
    std::vector<DWORD> out_[3];
    int cut_[3] = {}, place_[3] = {};
    std::uint32_t keep_[3] = {};
};

inline DWORD LoadPixel(const BYTE* p, int bytes) {
    switch (bytes) {
        case 2: {
            std::uint16_t v;
            std::memcpy(&v, p, 2);
            return v;
        }
        case 3: return DWORD(p[0]) | (DWORD(p[1]) << 8) | (DWORD(p[2]) << 16);
        default: {
            std::uint32_t v;
            std::memcpy(&v, p, 4);
            return v;
        }
    }
}
inline void StorePixel(BYTE* p, int bytes, DWORD v) {
    switch (bytes) {
        case 2: {
            std::uint16_t w = std::uint16_t(v);
            std::memcpy(p, &w, 2);
            break;
        }
        case 3:
            p[0] = BYTE(v);
            p[1] = BYTE(v >> 8);
            p[2] = BYTE(v >> 16);
            break;
        default: std::memcpy(p, &v, 4); break;
    }
}

// A view of pixel memory.
struct Canvas {
    BYTE* bits = nullptr;
    int width = 0, height = 0;
    long pitch = 0;
    SurfaceFormat format;

    bool Valid() const { return bits != nullptr; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    BYTE* At(int x, int y) const {
        return bits + long(y) * pitch + long(x) * format.BytesPerPixel();
    }
    DWORD Get(int x, int y) const { return LoadPixel(At(x, y), format.BytesPerPixel()); }
    void Put(int x, int y, DWORD v) const { StorePixel(At(x, y), format.BytesPerPixel(), v); }
};

// Rows aligned to 16 bytes, 32-byte aligned start, zeroed, with tail padding so
// that a 4-byte read at the last pixel stays inside.
struct PixelMemory {
    struct Free {
        Free() noexcept : mapped(0) {}
        explicit Free(std::size_t length) noexcept : mapped(length) {}
        std::size_t mapped;  // the length of mapped pages, else 0 for the heap
        void operator()(BYTE* p) const;
    };
    std::unique_ptr<BYTE, Free> data;
    std::size_t size = 0;

    static long PitchFor(int width, int bytesPerPixel);
    // False when the size is beyond what a surface may take.
    bool Allocate(long pitch, int height);
    void Clear();
};

// ---- Damage ----

// Up to a fixed number of rectangles, appended field by field (a rectangle
// built on the stack and then copied whole would wait on its four stores).
class RectList {
public:
    static constexpr std::size_t kCapacity = 256;
    RectList() = default;
    RectList(const RectList& other) { *this = other; }
    RectList(RectList&& other) noexcept { *this = std::move(other); }
    RectList& operator=(RectList&& other) noexcept {
        data_ = std::move(other.data_);
        size_ = other.size_;
        other.size_ = 0;
        return *this;
    }
    RectList& operator=(const RectList& other) {
        if (this == &other) return *this;
        if (other.size_ && !data_) data_.reset(new RECT[kCapacity]);
        if (other.size_) std::memcpy(data_.get(), other.data_.get(), other.size_ * sizeof(RECT));
        size_ = other.size_;
        return *this;
    }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    const RECT* begin() const { return data_.get(); }
    const RECT* end() const { return data_.get() + size_; }
    const RECT& front() const { return data_[0]; }
    const RECT& back() const { return data_[size_ - 1]; }
    RECT* data() { return data_.get(); }
    void clear() { size_ = 0; }
    // Keeps the first count (no more than held).
    void Shorten(std::size_t count) { size_ = count; }
    // With fewer than kCapacity rectangles held.
    __attribute__((always_inline)) void Append(LONG left, LONG top, LONG right, LONG bottom) {
        if (!data_) data_.reset(new RECT[kCapacity]);
        RECT& r = data_[size_++];
        r.left = left;
        r.top = top;
        r.right = right;
        r.bottom = bottom;
    }

private:
    std::unique_ptr<RECT[]> data_;
    std::size_t size_ = 0;
};

// What is known of a surface's pixels: every pixel outside the rectangles
// holds one colour (the raw pixel value), or, when not uniform, nothing.
// Rectangles are added for everything drawn since the colour was laid; when
// there are too many they are merged into their bounding box.
//
// A whole fill leaves the larger rectangles it would refill stale: they hold
// the colour as far as anyone can tell, but their pixels are filled only when
// they are read or drawn on in part (FillStale), and not at all when a copy
// covers them whole first (a sprite drawn again where it was).
struct Damage {
    static constexpr std::size_t kMaxRects = RectList::kCapacity;
    bool uniform = true;
    DWORD color = 0;
    RectList rects;
    mutable RectList stale;  // of color, not yet filled
    mutable RECT staleBox{};  // around them

    void Lay(DWORD value) {
        uniform = true;
        color = value;
        rects.clear();
        stale.clear();
    }
    // After FillStale: nothing of what was laid is known any more.
    void Unknown() {
        uniform = false;
        rects.clear();
    }
    __attribute__((always_inline)) void Add(LONG left, LONG top, LONG right, LONG bottom) {
        if (right > left && bottom > top) AddNonEmpty(left, top, right, bottom);
    }
    __attribute__((always_inline)) void AddNonEmpty(LONG left, LONG top, LONG right, LONG bottom) {
        if (!uniform) return;
        if (!rects.empty()) {
            // After a merge most fall inside the box, which stays first.
            const RECT& last = rects.back();
            const RECT& first = rects.front();
            if ((left >= last.left && top >= last.top && right <= last.right && bottom <= last.bottom) ||
                (left >= first.left && top >= first.top && right <= first.right && bottom <= first.bottom))
                return;
            if (rects.size() >= kMaxRects) MergeAll();
        }
        rects.Append(left, top, right, bottom);
    }
    void Add(const RECT& r) { Add(r.left, r.top, r.right, r.bottom); }
    void MergeAll();
};

// ---- Objects ----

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
    static constexpr DWORD kFormatCode = 0xFF, kDetached = 1u << 8, kLost = 1u << 9,
                           kBusy = 1u << 10, kClipped = 1u << 11, kShared = 1u << 12,
                           kPrimary = 1u << 13, kNoSourceKey = 1u << 14, kNot16 = 1u << 15;
    DWORD state = kDetached;
    DWORD formatCode = 0;  // set with the format
    void Restate() {
        state = formatCode | (device ? 0 : kDetached) | (lost ? kLost : 0) | (Busy() ? kBusy : 0) |
                (clipper ? kClipped : 0) | (shows || shownBy ? kShared : 0) |
                (Primary() ? kPrimary : 0) | (srcKeySet ? 0 : kNoSourceKey) |
                (format.bpp == 16 && formatCode ? 0 : kNot16);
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
// The same when what is drawn cannot be bounded (a device context).
void TouchAll(IDirectDrawSurface::Impl& s);
// Runs of rows, sorted.
struct KeyedRows {
    static constexpr int kMax = 4;
    int count = 0;
    LONG top[kMax] = {}, bottom[kMax] = {};
    void Append(LONG t, LONG b) {
        top[count] = t;
        bottom[count++] = b;
    }
};
// Before a write of the area with the pixels as they are (Pixels): the stale
// areas it meets stop being stale; their parts inside the area are left to
// the write in the rows where it stores every pixel, and everything else of
// them is filled.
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
