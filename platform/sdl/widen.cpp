// The tables from 16-bit pixels to 8-bit fields.
#include "platform/sdl/widen.h"

#include <emmintrin.h>

#include <cstring>

namespace pf::sdl {
namespace {

// Turns 16-bit pixels into 0x00RRGGBB words through two 256-entry tables, one for each byte of the
// pixel. Build checks and splits the colour masks with Field, then fills the tables through Widen,
// so it has to succeed before Row, Convert or Narrowed give useful results. Convert hands each
// picture row to Row, which takes eight pixels at a time with SSE2 for 5:6:5 and looks the others
// up.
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
    // Bits left after the first run mean the mask has a gap: 0x0F0F stops at 0x0F and is refused.
    return mask == 0;
}

}  // namespace

std::uint8_t Widen(std::uint32_t value, int bits) {
    if (bits <= 0) return 0;
    // Fields of eight bits or more keep just their top eight, with no replication.
    if (bits >= 8) return std::uint8_t(value >> (bits - 8));
    std::uint32_t out = 0;
    // Copies of the value are laid from the top bit down until the byte is full. For the 5-bit
    // value 22 the shifts are 3 and -2: 176 | 5 = 181.
    for (int shift = 8 - bits; shift > -bits; shift -= bits)
        out |= shift >= 0 ? value << shift : value >> -shift;
    return std::uint8_t(out);
}

bool WideningTable::Build(std::uint32_t rMask, std::uint32_t gMask, std::uint32_t bMask) {
    if (built_ && masks_[0] == rMask && masks_[1] == gMask && masks_[2] == bMask) return true;
    int shift[3], bits[3];
    const std::uint32_t masks[3] = {rMask, gMask, bMask};
    // Masks are checked before any member is written, so a refused Build leaves the earlier tables
    // usable.
    for (int c = 0; c < 3; ++c)
        if (!Field(masks[c], shift[c], bits[c]) || masks[c] > 0xFFFF) return false;
    auto widened = [&](std::uint32_t p) {
        std::uint32_t rgb = 0;
        for (int c = 0; c < 3; ++c) rgb = rgb << 8 | Widen((p & masks[c]) >> shift[c], bits[c]);
        return rgb;
    };
    for (std::uint32_t b = 0; b < 256; ++b) {
        low_[b] = widened(b);
        high_[b] = widened(b << 8);
    }
    std::memcpy(masks_, masks, sizeof masks_);
    std::memcpy(shifts_, shift, sizeof shifts_);
    std::memcpy(bits_, bits, sizeof bits_);
    rgb565_ = rMask == 0xF800 && gMask == 0x07E0 && bMask == 0x001F;
    built_ = true;
    return true;
}

std::uint16_t WideningTable::Narrowed(std::uint32_t rgb) const {
    std::uint32_t pixel = 0;
    for (int c = 0; c < 3; ++c) {
        if (!bits_[c]) continue;
        const std::uint32_t field = (rgb >> (16 - 8 * c)) & 0xFF;
        // This undoes Widen by dropping the replicated low bits: 181 in a 5-bit field gives 181 >>
        // 3 = 22 again.
        const std::uint32_t value = bits_[c] <= 8 ? field >> (8 - bits_[c]) : field << (bits_[c] - 8);
        pixel |= value << shifts_[c];
    }
    return std::uint16_t(pixel);
}

namespace {

// Eight 5:6:5 pixels widened by bit replication: the low four as 0x00RRGGBB
// words in lo, the high four in hi.
inline void Widen565(__m128i p, __m128i& lo, __m128i& hi) {
    // Red's five bits land in bits 7 to 3, and its top three are repeated in bits 2 to 0.
    const __m128i r = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 8), _mm_set1_epi16(0xF8)),
                                   _mm_srli_epi16(p, 13));
    const __m128i g = _mm_or_si128(_mm_and_si128(_mm_srli_epi16(p, 3), _mm_set1_epi16(0xFC)),
                                   _mm_and_si128(_mm_srli_epi16(p, 9), _mm_set1_epi16(0x03)));
    const __m128i b = _mm_or_si128(_mm_and_si128(_mm_slli_epi16(p, 3), _mm_set1_epi16(0xF8)),
                                   _mm_and_si128(_mm_srli_epi16(p, 2), _mm_set1_epi16(0x07)));
    const __m128i gb = _mm_or_si128(_mm_slli_epi16(g, 8), b);
    // Interleaving puts each red word above its green and blue word, which makes one 0x00RRGGBB
    // per pixel.
    lo = _mm_unpacklo_epi16(gb, r);
    hi = _mm_unpackhi_epi16(gb, r);
}

}  // namespace

void WideningTable::Row(const std::uint16_t* in, int count, std::uint32_t* out, int scale) const {
    int i = 0;
    if (rgb565_ && (scale == 1 || scale == 2)) {
        // Only whole groups of eight are taken, so nothing is read past the row: of 11 pixels, the
        // last three go through the tables below.
        for (; i + 8 <= count; i += 8) {
            __m128i lo, hi;
            Widen565(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)), lo, hi);
            auto* o = reinterpret_cast<__m128i*>(out + i * scale);
            if (scale == 1) {
                _mm_storeu_si128(o, lo);
                _mm_storeu_si128(o + 1, hi);
            } else {
                _mm_storeu_si128(o, _mm_unpacklo_epi32(lo, lo));
                _mm_storeu_si128(o + 1, _mm_unpackhi_epi32(lo, lo));
                _mm_storeu_si128(o + 2, _mm_unpacklo_epi32(hi, hi));
                _mm_storeu_si128(o + 3, _mm_unpackhi_epi32(hi, hi));
            }
        }
    }
    out += i * scale;
    for (; i < count; ++i) {
        const std::uint32_t v = (*this)[in[i]];
        for (int k = 0; k < scale; ++k) *out++ = v;
    }
}

void WideningTable::Convert(const std::uint8_t* source, long sourcePitch, int width, int height,
                            std::uint8_t* target, long targetPitch, int scale) const {
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const std::uint16_t*>(source + y * sourcePitch);
        // With scale 2, source row 3 starts at output row 6 and is copied to row 7.
        std::uint8_t* first = target + long(y) * scale * targetPitch;
        Row(in, width, reinterpret_cast<std::uint32_t*>(first), scale);
        for (int k = 1; k < scale; ++k)
            std::memcpy(first + long(k) * targetPitch, first, std::size_t(width) * std::size_t(scale) * 4);
    }
}

}  // namespace pf::sdl
