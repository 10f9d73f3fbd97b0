// Pixel formats and colour conversion.
#include "platform/core/draw/pixel_format.h"

#include <algorithm>
#include <bit>

#include "platform/core/draw/pixel_kernels.h"

namespace pf {

SurfaceFormat FormatOf(PixelLayout layout) {
    switch (layout) {
        case PixelLayout::Rgb555: return SurfaceFormat{16, 0x7C00, 0x03E0, 0x001F};
        case PixelLayout::Rgb888: return SurfaceFormat{24, 0xFF0000, 0x00FF00, 0x0000FF};
        case PixelLayout::Xrgb8888: return SurfaceFormat{32, 0xFF0000, 0x00FF00, 0x0000FF};
        case PixelLayout::Rgb565: break;
    }
    return SurfaceFormat{16, 0xF800, 0x07E0, 0x001F};
}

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
    bool OneRun() const { return std::has_single_bit((mask >> shift) + 1); }
};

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
        if (bits < 1 || bits > 8) tables_ = false;
        if (bits != 8 || !Field(out[c]).OneRun()) shiftsOnly_ = false;
    }
    if (!tables_) return;
    for (int c = 0; c < 3; ++c) {
        // A field alone decodes to its own channel only, and encodes to the
        // target's same channel only: the result is the OR of the shares.
        const Field source(in[c]), target(out[c]);
        shift_[c] = source.shift;
        max_[c] = in[c] >> shift_[c];
        out_[c].resize(std::size_t(max_[c]) + 1);
        for (DWORD f = 0; f <= max_[c]; ++f)
            out_[c][f] = EncodeChannel(target, WidenField(source.bits, f));
        // With 8-bit fields (and whole target fields) the share is the field
        // cut to the target's width and moved.
        cut_[c] = shift_[c] + (target.bits < 8 ? 8 - target.bits : 0);
        keep_[c] = target.bits == 0 ? 0 : target.bits >= 8 ? 0xFF : (1u << target.bits) - 1;
        place_[c] = target.shift;
    }
}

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

}  // namespace pf
