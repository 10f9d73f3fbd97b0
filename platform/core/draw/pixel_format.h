// Pixel formats of the display device's surfaces: their fields, colours
// encoded and decoded, the converter between two formats, and the raw
// loads and stores of a pixel.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/ddraw.h"
#include "platform/testing.h"

namespace pf {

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

}  // namespace pf
