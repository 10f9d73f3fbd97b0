// The AVX-512 scan for rectangles meeting an area: four rectangles a vector,
// sixteen a step, the edges compared straight into mask registers.
#include "platform/cpu.h"
#if PF_SIMD_X86
#include <immintrin.h>

#include "platform/core/draw/rect_scan.h"

namespace pf {

namespace {

// Four bits a rectangle, all four set where it meets the area: left and top
// below the area's right and bottom, right and bottom above its left and top.
__attribute__((target("avx512f"))) inline unsigned Lanes(__m512i v, __m512i limit, __mmask16 held) {
    return unsigned(_mm512_mask_cmplt_epi32_mask(__mmask16(held & 0x3333), v, limit) |
                    _mm512_mask_cmpgt_epi32_mask(__mmask16(held & 0xCCCC), v, limit));
}

}  // namespace

__attribute__((target("avx512f"))) std::size_t MeetingAvx512(const RECT* list, std::size_t count,
                                                             const RECT& area, std::uint16_t* out) {
    const __m512i limit = _mm512_setr4_epi32(area.right, area.bottom, area.left, area.top);
    std::size_t found = 0, i = 0;
    for (; i + 16 <= count; i += 16) {
        std::uint64_t m = 0;
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j)
            m |= std::uint64_t(Lanes(_mm512_loadu_si512(list + i + 4 * j), limit, 0xFFFF)) << (16 * j);
        m &= m >> 1;
        m &= m >> 2;
        for (m &= 0x1111111111111111u; m; m &= m - 1)
            out[found++] = std::uint16_t(i + unsigned(__builtin_ctzll(m)) / 4);
    }
    // The rest, up to four rectangles a vector, read through a mask.
    for (; i < count; i += 4) {
        const std::size_t left = count - i;
        const __mmask16 held = left >= 4 ? __mmask16(0xFFFF) : __mmask16((1u << (4 * left)) - 1);
        unsigned m = Lanes(_mm512_maskz_loadu_epi32(held, list + i), limit, held);
        m &= m >> 1;
        m &= m >> 2;
        for (m &= 0x1111u; m; m &= m - 1) out[found++] = std::uint16_t(i + unsigned(__builtin_ctz(m)) / 4);
    }
    return found;
}

}  // namespace pf

#endif  // PF_SIMD_X86
