// Decoding of Windows bitmap files (BMP / DIB) into 0x00RRGGBB pixels.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace pf {

struct DecodedBitmap {
    int width = 0, height = 0, bitCount = 0;
    std::vector<std::uint32_t> pixels;   // 0x00RRGGBB, top-down, width * height
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB, for 1, 4 and 8 bits per pixel
};

// Decodes a bitmap with or without its 14-byte file header ("BM"): core, info,
// V4 and V5 headers; 1, 4, 8, 16, 24 and 32 bits per pixel; uncompressed,
// bit fields, RLE8 and RLE4; bottom-up and top-down. Damaged, truncated or
// absurdly large input gives false and leaves out unchanged; so does an RLE
// header that claims far more pixels than its stream could fill (over 256 x
// 256 and over 255 for each byte of the stream). Palette indices past the
// palette read as black; pixels an RLE stream skips get palette entry 0.
bool DecodeBmp(const void* data, std::size_t size, DecodedBitmap& out);

// The same decoding with memory for one row: sink(y, pixels) receives each of
// the height rows once (y counted from the top, width pixels of 0x00RRGGBB),
// in the order the file stores them. False for the input DecodeBmp refuses,
// possibly after some rows.
using RowSink = std::function<void(int y, const std::uint32_t* pixels)>;
bool DecodeBmpRows(const void* data, std::size_t size, const RowSink& sink);
// Pixels of a target format: colour c (0x00RRGGBB) is stored in bytes bytes
// (2, 3 or 4) as the OR over the three fields of ((c >> cut) & keep) << place.
struct PixelPacking {
    int bytes = 4;
    int cut[3] = {16, 8, 0};
    std::uint32_t keep[3] = {0xFF, 0xFF, 0xFF};
    int place[3] = {16, 8, 0};

    std::uint32_t Pack(std::uint32_t c) const {
        return ((c >> cut[0]) & keep[0]) << place[0] | ((c >> cut[1]) & keep[1]) << place[1] |
               ((c >> cut[2]) & keep[2]) << place[2];
    }
};
// The part of the picture from column left and row top, width x height pixels
// (inside the picture), decoded straight into target pixels: picture pixel
// (left + i, top + j) goes to out + j * pitch + i * packing.bytes. Each row is
// decoded once into its place; a palette's colours are packed once. False for
// the input DecodeBmp refuses, possibly after some rows.
bool DecodeBmpInto(const void* data, std::size_t size, int left, int top, int width, int height,
                   const PixelPacking& packing, std::uint8_t* out, long pitch);
// The size, depth and colour table of what DecodeBmpRows would decode (no
// pixels); false for headers DecodeBmp refuses.
bool ReadBmpHeader(const void* data, std::size_t size, DecodedBitmap& out);
// ReadBmpHeader, and true only when DecodeBmpRows would decode all of the
// input: uncompressed pixels all present, an RLE stream undamaged to its end
// (run through, no row kept).
bool CheckBmp(const void* data, std::size_t size, DecodedBitmap& out);

// Largest accepted width or height.
constexpr int MaxBitmapSide = 16384;
// Pixels of the largest picture decoded (256 MiB of decoded pixels).
constexpr std::int64_t MaxBitmapPixels = std::int64_t(1) << 26;

// One colour field of a packed pixel, given by its mask, widened to 8 bits by
// bit replication (5-bit v gives (v << 3) | (v >> 2)); fields wider than 8
// bits keep their top 8 bits. A zero mask reads as 0.
class ColorField {
public:
    explicit ColorField(std::uint32_t mask);
    std::uint32_t Widen(std::uint32_t pixel) const;

private:
    std::uint32_t mask_;
    int shift_ = 0, bits_ = 0;
};

}  // namespace pf
