// Pixel formats, colour conversion, pixel memory and rectangle helpers.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <sys/mman.h>

#include "platform/core/draw/surface.h"
#include "platform/core/draw/pixel_kernels.h"


namespace pf {

// Rgb565 breaks out of the switch to the last return, which also serves a value outside the enum,
// so the caller gets a usable format in every case.
SurfaceFormat FormatOf(PixelLayout layout) {
    switch (layout) {
        case PixelLayout::Rgb555: return SurfaceFormat{16, 0x7C00, 0x03E0, 0x001F};
        case PixelLayout::Rgb888: return SurfaceFormat{24, 0xFF0000, 0x00FF00, 0x0000FF};
        case PixelLayout::Xrgb8888: return SurfaceFormat{32, 0xFF0000, 0x00FF00, 0x0000FF};
        case PixelLayout::Rgb565: break;
    }
    return SurfaceFormat{16, 0xF800, 0x07E0, 0x001F};
}

// The code is the layout's place in this list, counted from 1: Rgb565 gives 1, Xrgb8888 gives 4.
// Reordering the list changes the codes, and 0 is kept for a format that matches none.
DWORD FormatCode(const SurfaceFormat& format) {
    DWORD code = 1;
    for (PixelLayout layout : {PixelLayout::Rgb565, PixelLayout::Rgb555, PixelLayout::Rgb888,
                               PixelLayout::Xrgb8888}) {
        if (FormatOf(layout) == format) return code;
        ++code;
    }
    return 0;
}

void FillPixelFormat(const SurfaceFormat& format, DDPIXELFORMAT* out) {
    *out = DDPIXELFORMAT{};
    out->dwSize = sizeof(DDPIXELFORMAT);
    out->dwFlags = DDPF_RGB;
    out->dwRGBBitCount = DWORD(format.bpp);
    out->dwRBitMask = format.rMask;
    out->dwGBitMask = format.gMask;
    out->dwBBitMask = format.bMask;
}

namespace {

struct Field {
    DWORD mask;
    int shift = 0, bits = 0;  // bits 0: no field
    explicit Field(DWORD m) : mask(m) {
        if (m) shift = std::countr_zero(m), bits = std::popcount(m);
    }
    // Shifted down, an unbroken mask is all ones, so adding 1 leaves a single bit: 0x7C00 becomes
    // 0x1F, then 0x20. A mask with a gap fails, and an empty mask passes.
    bool OneRun() const { return std::has_single_bit((mask >> shift) + 1); }
};

// Narrow fields keep the top bits of the value, cut and not rounded: 0xFF in 5 bits is 31.
DWORD EncodeChannel(Field f, DWORD value8) {
    if (f.bits == 0) return 0;
    DWORD field = f.bits >= 8 ? value8 : value8 >> (8 - f.bits);
    return (field << f.shift) & f.mask;
}

// A field's value widened to 8 bits: the field repeated below itself, so the
// largest value gives 255.
DWORD WidenField(int bits, DWORD field) {
    if (bits == 0) return 0;
    if (bits >= 8) return field >> (bits - 8);
    DWORD wide = 0;
    // For 5 bits pos runs 3, -2: field 22 gives 176 | 5 = 181.
    for (int pos = 8 - bits; pos > -bits; pos -= bits)
        wide |= pos >= 0 ? field << pos : field >> -pos;
    return wide & 0xFF;
}

DWORD DecodeChannel(DWORD mask, DWORD pixel) {
    Field f(mask);
    return WidenField(f.bits, (pixel & mask) >> f.shift);
}

}  // namespace

DWORD EncodeRgb(const SurfaceFormat& format, DWORD rgb) {
    return EncodeChannel(Field(format.rMask), (rgb >> 16) & 0xFF) |
           EncodeChannel(Field(format.gMask), (rgb >> 8) & 0xFF) |
           EncodeChannel(Field(format.bMask), rgb & 0xFF);
}

// Not an exact inverse of EncodeRgb, which drops low bits: 0xFF8040 becomes 0xFC08 in 565 and
// comes back as 0xFF8242.
DWORD DecodeRgb(const SurfaceFormat& format, DWORD pixel) {
    return (DecodeChannel(format.rMask, pixel) << 16) | (DecodeChannel(format.gMask, pixel) << 8) |
           DecodeChannel(format.bMask, pixel);
}

PixelConverter::PixelConverter(const SurfaceFormat& from, const SurfaceFormat& to)
    : from_(from), to_(to) {
    const DWORD in[3] = {from.rMask, from.gMask, from.bMask};
    const DWORD out[3] = {to.rMask, to.gMask, to.bMask};
    tables_ = true;
    shiftsOnly_ = true;
    for (int c = 0; c < 3; ++c) {
        int bits = Field(in[c]).bits;
        // One source field that is missing or wider than 8 bits rules out the tables for the whole
        // pixel.
        if (bits < 1 || bits > 8) tables_ = false;
        if (bits != 8 || !Field(out[c]).OneRun()) shiftsOnly_ = false;
    }
    if (!tables_) return;
    for (int c = 0; c < 3; ++c) {
        // A field alone decodes to its own channel only, and encodes to the
        // target's same channel only: the result is the OR of the shares.
        const Field source(in[c]), target(out[c]);
        shift_[c] = source.shift;
        // The largest field value, which is also the last table index: 0x07E0 >> 5 is 63, so 64
        // entries.
        max_[c] = in[c] >> shift_[c];
        out_[c].resize(std::size_t(max_[c]) + 1);
        for (DWORD f = 0; f <= max_[c]; ++f)
            out_[c][f] = EncodeChannel(target, WidenField(source.bits, f));
        // With 8-bit fields (and whole target fields) the share is the field
        // cut to the target's width and moved.
        cut_[c] = shift_[c] + (target.bits < 8 ? 8 - target.bits : 0);
        // Red from 0xFF0000 to 0xF800 has cut 16 + 3 = 19, keep 31 and place 11. A missing target
        // field keeps nothing and so adds nothing.
        keep_[c] = target.bits == 0 ? 0 : target.bits >= 8 ? 0xFF : (1u << target.bits) - 1;
        place_[c] = target.shift;
    }
}

// Takes the fastest path the two formats allow. The first two fix the pixel sizes at 4 and 2
// bytes; the last handles the other sizes one pixel at a time.
void PixelConverter::Row(const BYTE* src, BYTE* dst, int count) const {
    int inBytes = from_.BytesPerPixel(), outBytes = to_.BytesPerPixel();
    if (shiftsOnly_ && inBytes == 4 && outBytes == 2) {
        kernels::PackRow32To16(src, dst, count, cut_, keep_, place_);
        return;
    }
    if (tables_ && inBytes == 4 && outBytes == 2) {
        for (int i = 0; i < count; ++i) {
            std::uint32_t v;
            std::memcpy(&v, src + 4 * i, 4);
            auto w = std::uint16_t((*this)(v));
            std::memcpy(dst + 2 * i, &w, 2);
        }
        return;
    }
    for (int i = 0; i < count; ++i)
        StorePixel(dst + i * outBytes, outBytes, (*this)(LoadPixel(src + i * inBytes, inBytes)));
}

// ---- Pixel memory ----

namespace {
constexpr long kRowAlign = 16;
constexpr std::size_t kTail = 32;
constexpr std::size_t kMaxBytes = std::size_t(256) << 20;
// Blocks from this size on are mapped pages, which come zeroed: a surface that
// is never drawn on is never touched.
constexpr std::size_t kMappedFrom = std::size_t(64) << 10;
}  // namespace

// A mapping needs its length to be released, so mapped holds it; 0 marks a block from
// aligned_alloc.
void PixelMemory::Free::operator()(BYTE* p) const {
    if (mapped) munmap(p, mapped);
    else std::free(p);
}

long PixelMemory::PitchFor(int width, int bytesPerPixel) {
    long raw = long(width) * bytesPerPixel;
    // Rounds up to a multiple of 16: 17 pixels of 2 bytes are 34 bytes and get a pitch of 48.
    return (raw + kRowAlign - 1) / kRowAlign * kRowAlign;
}

bool PixelMemory::Allocate(long pitch, int height) {
    // The old block goes before any check, so a failed call leaves no memory and size 0, never the
    // former pixels.
    data.reset();
    size = 0;
    if (pitch <= 0 || height <= 0) return false;
    std::size_t bytes = std::size_t(pitch) * std::size_t(height);
    // Dividing back detects a product that wrapped around.
    if (bytes / std::size_t(height) != std::size_t(pitch) || bytes > kMaxBytes) return false;
    // aligned_alloc wants a multiple of its alignment: 64 bytes of pixels plus the tail make 96.
    std::size_t total = (bytes + kTail + 31) / 32 * 32;
    if (total >= kMappedFrom) {
        void* p = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return false;
        data = std::unique_ptr<BYTE, Free>(static_cast<BYTE*>(p), Free{total});
    } else {
        BYTE* p = static_cast<BYTE*>(std::aligned_alloc(32, total));
        if (!p) return false;
        // Mapped pages come zeroed but this block does not, and callers get zeroed pixels either
        // way.
        std::memset(p, 0, total);
        data = std::unique_ptr<BYTE, Free>(p, Free{0});
    }
    // The size includes the tail and the rounding, so it is more than pitch times height.
    size = total;
    return true;
}

// Writes the whole block, tail included, which also touches mapped pages not used until then.
void PixelMemory::Clear() {
    if (data) std::memset(data.get(), 0, size);
}

}  // namespace pf
