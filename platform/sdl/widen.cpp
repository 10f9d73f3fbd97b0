// The 65536-entry table from 16-bit pixels to 8-bit fields.
#include "platform/sdl/widen.h"

#include <cstring>

namespace pf::sdl {
namespace {

bool Field(std::uint32_t mask, int& shift, int& bits) {
    shift = bits = 0;
    if (!mask) return true;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    while (mask & 1) {
        mask >>= 1;
        ++bits;
    }
    return mask == 0;
}

}  // namespace

std::uint8_t Widen(std::uint32_t value, int bits) {
    if (bits <= 0) return 0;
    if (bits >= 8) return std::uint8_t(value >> (bits - 8));
    std::uint32_t out = 0;
    for (int shift = 8 - bits; shift > -bits; shift -= bits)
        out |= shift >= 0 ? value << shift : value >> -shift;
    return std::uint8_t(out);
}

bool WideningTable::Build(std::uint32_t rMask, std::uint32_t gMask, std::uint32_t bMask) {
    if (!table_.empty() && masks_[0] == rMask && masks_[1] == gMask && masks_[2] == bMask)
        return true;
    int shift[3], bits[3];
    const std::uint32_t masks[3] = {rMask, gMask, bMask};
    for (int c = 0; c < 3; ++c)
        if (!Field(masks[c], shift[c], bits[c]) || masks[c] > 0xFFFF) return false;
    table_.assign(65536, 0);
    for (std::uint32_t p = 0; p < 65536; ++p) {
        std::uint32_t rgb = 0;
        for (int c = 0; c < 3; ++c)
            rgb = rgb << 8 | Widen((p & masks[c]) >> shift[c], bits[c]);
        table_[p] = rgb;
    }
    std::memcpy(masks_, masks, sizeof masks_);
    return true;
}

void WideningTable::Convert(const std::uint8_t* source, long sourcePitch, int width, int height,
                            std::uint8_t* target, long targetPitch) const {
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const std::uint16_t*>(source + y * sourcePitch);
        auto* out = reinterpret_cast<std::uint32_t*>(target + y * targetPitch);
        for (int x = 0; x < width; ++x) out[x] = table_[in[x]];
    }
}

}  // namespace pf::sdl
