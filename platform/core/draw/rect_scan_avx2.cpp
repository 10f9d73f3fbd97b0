// The AVX2 scan for rectangles meeting an area: the SSE2 form's test on two
// rectangles a vector, eight a step.
#include "platform/cpu.h"
#if PF_SIMD_X86
#include <immintrin.h>

#include "platform/core/draw/rect_scan.h"

namespace pf {

namespace {

// Four bits a rectangle for two, all four set where it meets.
__attribute__((target("avx2"))) inline unsigned Lanes(const RECT* r, __m256i limit, __m256i flip) {
    __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r));
    // XOR with -1 then subtracting -1 negates a lane, while 0 leaves it alone: a right of 10
    // becomes -11, then -10. One less-than then serves all four edges.
    v = _mm256_sub_epi32(_mm256_xor_si256(v, flip), flip);
    // Strict, so a rectangle whose right equals the area's left does not meet it.
    return unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(limit, v))));
}

}  // namespace

__attribute__((target("avx2"))) std::size_t MeetingAvx2(const RECT* list, std::size_t count,
                                                        const RECT& area, std::uint16_t* out) {
    const __m256i limit = _mm256_setr_epi32(area.right, area.bottom, -area.left, -area.top,
                                            area.right, area.bottom, -area.left, -area.top);
    const __m256i flip = _mm256_setr_epi32(0, 0, -1, -1, 0, 0, -1, -1);
    std::size_t found = 0, i = 0;
    for (; i + 8 <= count; i += 8) {
        // Rectangle i + n lands in bits 4n to 4n + 3.
        unsigned m = Lanes(list + i, limit, flip) | Lanes(list + i + 2, limit, flip) << 8 |
                     Lanes(list + i + 4, limit, flip) << 16 | Lanes(list + i + 6, limit, flip) << 24;
        m &= m >> 1;
        m &= m >> 2;
        // Only the lowest bit of each four is now the AND of its own four edges; the higher ones
        // mix in the next rectangle's. Taking set bits from the bottom keeps out ascending: bit 20
        // gives i + 5.
        for (m &= 0x11111111u; m; m &= m - 1) out[found++] = std::uint16_t(i + unsigned(__builtin_ctz(m)) / 4);
    }
    for (; i + 2 <= count; i += 2) {
        unsigned m = Lanes(list + i, limit, flip);
        m &= m >> 1;
        m &= m >> 2;
        for (m &= 0x11u; m; m &= m - 1) out[found++] = std::uint16_t(i + unsigned(__builtin_ctz(m)) / 4);
    }
    // At most one rectangle is left, and a 32-byte load would run past the list's end.
    if (i < count) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(list + i));
        v = _mm_sub_epi32(_mm_xor_si128(v, _mm256_castsi256_si128(flip)), _mm256_castsi256_si128(flip));
        if (_mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(v, _mm256_castsi256_si128(limit)))) == 0xF)
            out[found++] = std::uint16_t(i);
    }
    return found;
}

}  // namespace pf

#endif  // PF_SIMD_X86
