// Pixel formats, colour conversion, pixel memory and rectangle helpers.
#include <algorithm>
#include <bit>
#include <cstdlib>

#include "platform/core/surface.h"

namespace pf {

// Describes pixel layouts by their channel masks and converts colours between them, with 0xRRGGBB
// as the common form in between. EncodeRgb and DecodeRgb work channel by channel; PixelConverter
// runs each field value through both once, when the source channels are narrow enough, so that
// converting a pixel needs only lookups. The pixel memory itself is also allocated here, zeroed,
// aligned and with spare bytes after the last row.
SurfaceFormat FormatOf(PixelLayout layout) {
    switch (layout) {
        case PixelLayout::Rgb555: return SurfaceFormat{16, 0x7C00, 0x03E0, 0x001F};
        case PixelLayout::Rgb888: return SurfaceFormat{24, 0xFF0000, 0x00FF00, 0x0000FF};
        case PixelLayout::Xrgb8888: return SurfaceFormat{32, 0xFF0000, 0x00FF00, 0x0000FF};
        case PixelLayout::Rgb565: break;
    }
    return SurfaceFormat{16, 0xF800, 0x07E0, 0x001F};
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

DWORD EncodeChannel(DWORD mask, DWORD value8) {
    if (mask == 0) return 0;
    int shift = std::countr_zero(mask);
    int bits = std::popcount(mask);
    // Narrow fields keep the top bits: 132 under mask 0x7C00 becomes 132 >> 3 = 16, stored as
    // 0x4000.
    DWORD field = bits >= 8 ? value8 : value8 >> (8 - bits);
    return (field << shift) & mask;
}

DWORD DecodeChannel(DWORD mask, DWORD pixel) {
    if (mask == 0) return 0;
    int shift = std::countr_zero(mask);
    int bits = std::popcount(mask);
    DWORD field = (pixel & mask) >> shift;
    if (bits >= 8) return field >> (bits - 8);
    // Repeat the field below itself so the largest field gives 255.
    DWORD wide = 0;
    // A 5-bit field of 16 gives 16 << 3 = 128, then 16 >> 2 = 4, together 132; 31 gives 248 | 7 =
    // 255. A 1-bit field is repeated eight times.
    for (int pos = 8 - bits; pos > -bits; pos -= bits)
        wide |= pos >= 0 ? field << pos : field >> -pos;
    return wide & 0xFF;
}

}  // namespace

DWORD EncodeRgb(const SurfaceFormat& format, DWORD rgb) {
    return EncodeChannel(format.rMask, (rgb >> 16) & 0xFF) |
           EncodeChannel(format.gMask, (rgb >> 8) & 0xFF) | EncodeChannel(format.bMask, rgb & 0xFF);
}

DWORD DecodeRgb(const SurfaceFormat& format, DWORD pixel) {
    return (DecodeChannel(format.rMask, pixel) << 16) | (DecodeChannel(format.gMask, pixel) << 8) |
           DecodeChannel(format.bMask, pixel);
}

PixelConverter::PixelConverter(const SurfaceFormat& from, const SurfaceFormat& to)
    : from_(from), to_(to) {
    const DWORD masks[3] = {from.rMask, from.gMask, from.bMask};
    tables_ = true;
    for (int c = 0; c < 3; ++c) {
        int bits = std::popcount(masks[c]);
        // At most 8 bits keeps each table within 256 entries. A source with a missing channel gets
        // no tables either.
        if (bits < 1 || bits > 8) tables_ = false;
    }
    if (!tables_) return;
    for (int c = 0; c < 3; ++c) {
        shift_[c] = std::countr_zero(masks[c]);
        max_[c] = masks[c] >> shift_[c];
        // One entry for each field value: mask 0x07E0 has shift 5 and maximum 63, so 64 entries.
        out_[c].resize(std::size_t(max_[c]) + 1);
        // A field alone decodes to its own channel only, and encodes to the
        // target's same channel only: the result is the OR of the shares.
        for (DWORD f = 0; f <= max_[c]; ++f)
            out_[c][f] = EncodeRgb(to, DecodeRgb(from, (f << shift_[c]) & masks[c]));
    }
}

void PixelConverter::Row(const BYTE* src, BYTE* dst, int count) const {
    int inBytes = from_.BytesPerPixel(), outBytes = to_.BytesPerPixel();
    // The 32 to 16 bit case has its own loop with fixed sizes; memcpy lets the rows start at any
    // address.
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
}  // namespace

// Memory from aligned_alloc must go back through free, not delete.
void PixelMemory::Free::operator()(BYTE* p) const { std::free(p); }

long PixelMemory::PitchFor(int width, int bytesPerPixel) {
    long raw = long(width) * bytesPerPixel;
    // Rounds up to a multiple of 16: 101 pixels of 3 bytes are 303 bytes, giving a pitch of 304.
    return (raw + kRowAlign - 1) / kRowAlign * kRowAlign;
}

bool PixelMemory::Allocate(long pitch, int height) {
    // The old pixels go first, so after any failure the object is empty with size 0.
    data.reset();
    size = 0;
    if (pitch <= 0 || height <= 0) return false;
    std::size_t bytes = std::size_t(pitch) * std::size_t(height);
    // Dividing back detects a product that wrapped around.
    if (bytes / std::size_t(height) != std::size_t(pitch) || bytes > kMaxBytes) return false;
    // aligned_alloc wants a multiple of the alignment. Pitch 304 and height 10 give 3040 + 32 =
    // 3072, already a multiple of 32; at least kTail bytes always follow the pixels.
    std::size_t total = (bytes + kTail + 31) / 32 * 32;
    BYTE* p = static_cast<BYTE*>(std::aligned_alloc(32, total));
    if (!p) return false;
    std::memset(p, 0, total);
    data.reset(p);
    // The size includes the tail and the rounding, so it is more than pitch times height.
    size = total;
    return true;
}

void PixelMemory::Clear() {
    if (data) std::memset(data.get(), 0, size);
}

}  // namespace pf
