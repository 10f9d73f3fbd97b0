// AVX2 forms of the 16-bit pixel loops, called only where the CPU has AVX2.
#include <immintrin.h>

#include "platform/core/pixel_kernels.h"

namespace pf::kernels {

// Copies or fills rows of 16-bit pixels in blocks of 16, then finishes the remainder in smaller
// steps. The keyed copy leaves the destination as it was wherever the source equals the key. Loads
// and stores are unaligned, so rows may start at any pixel, and a count of zero or less touches
// nothing.
__attribute__((target("avx2"))) void KeyedRow16Avx2(std::uint16_t* dst, const std::uint16_t* src,
                                                    int count, std::uint16_t key) {
    const __m256i k = _mm256_set1_epi16(short(key));
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        // Equal pixels become all ones in both bytes, so the byte-wise blend never splits a pixel.
        __m256i transparent = _mm256_cmpeq_epi16(s, k);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_blendv_epi8(s, d, transparent));
    }
    // At most one block of 8 fits here: 29 pixels go as 16, then 8, then 5 single ones.
    if (i + 8 <= count) {
        const __m128i k8 = _mm256_castsi256_si128(k);
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        __m128i transparent = _mm_cmpeq_epi16(s, k8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_blendv_epi8(s, d, transparent));
        i += 8;
    }
    for (; i < count; ++i) {
        std::uint16_t s = src[i];
        // The mask is 0xFFFF for a key pixel and 0 otherwise, giving the same choice as the blend
        // without a branch.
        std::uint16_t transparent = std::uint16_t(-std::uint16_t(s == key));
        dst[i] = std::uint16_t((dst[i] & transparent) | (s & ~transparent));
    }
}

__attribute__((target("avx2"))) void FillRow16Avx2(std::uint16_t* dst, int count,
                                                   std::uint16_t value) {
    const __m256i v = _mm256_set1_epi16(short(value));
    int i = 0;
    for (; i + 16 <= count; i += 16) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), v);
    for (; i < count; ++i) dst[i] = value;
}

}  // namespace pf::kernels
