// The BMP decoder on any bytes: it decodes or refuses, never reads outside the
// input, and what it gives holds together.
#include "fuzz/targets.h"
#include "platform/core/draw/bmp.h"

namespace fuzz {

int BmpDecode(const std::uint8_t* data, std::size_t size) {
    pf::DecodedBitmap out;
    if (!pf::DecodeBmp(data, size, out)) return 0;
    if (out.width < 1 || out.height < 1 || out.width > pf::MaxBitmapSide || out.height > pf::MaxBitmapSide)
        Fail("bmp_decode", "size out of range");
    if (out.pixels.size() != std::size_t(out.width) * std::size_t(out.height))
        Fail("bmp_decode", "pixel count differs from the size");
    if (out.palette.size() > 256) Fail("bmp_decode", "palette over 256 entries");
    for (std::uint32_t p : out.pixels)
        if (p > 0xFFFFFF) Fail("bmp_decode", "pixel with bits above 0x00FFFFFF");
    return 0;
}

}  // namespace fuzz
