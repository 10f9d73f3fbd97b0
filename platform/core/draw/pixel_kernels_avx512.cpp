// AVX-512 forms of the keyed 16-bit copy and of the short-row copy, called
// only where the CPU has AVX-512BW: rows go by 64-byte vectors and end with a
// masked one, so nothing past a row is read or stored; a keyed store is
// masked to the pixels that are not the key, so the destination is never read.
#include "platform/cpu.h"
#if PF_SIMD_X86
#include <immintrin.h>

#include "platform/core/draw/pixel_kernels.h"

namespace pf::kernels {

__attribute__((target("avx512f,avx512bw"))) void KeyedRect16Avx512(std::uint8_t* dst, long dstPitch,
                                                                   const std::uint8_t* src, long srcPitch,
                                                                   int width, int height, std::uint16_t key) {
    if (width <= 0) return;
    const __m512i k = _mm512_set1_epi16(short(key));
    const int whole = (width - 1) / 32;  // vectors before the last
    const __mmask32 tail = __mmask32(0xFFFFFFFFu >> (32 * (whole + 1) - width));
    for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
        for (int i = 0; i < whole; ++i) {
            const __m512i s = _mm512_loadu_si512(src + 64 * i);
            _mm512_mask_storeu_epi16(dst + 64 * i, _mm512_cmpneq_epi16_mask(s, k), s);
        }
        const __m512i s = _mm512_maskz_loadu_epi16(tail, src + 64 * whole);
        _mm512_mask_storeu_epi16(dst + 64 * whole, _mm512_mask_cmpneq_epi16_mask(tail, s, k), s);
    }
}

__attribute__((target("avx512f,avx512bw"))) void CopyShortRowsAvx512(std::uint8_t* dst, long dstPitch,
                                                                     const std::uint8_t* src, long srcPitch,
                                                                     std::size_t rowBytes, int height) {
    if (rowBytes == 0) return;
    const std::size_t whole = (rowBytes - 1) / 64;
    const __mmask64 tail = ~__mmask64(0) >> (64 * (whole + 1) - rowBytes);
    for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
        for (std::size_t i = 0; i < whole; ++i) _mm512_storeu_si512(dst + 64 * i, _mm512_loadu_si512(src + 64 * i));
        _mm512_mask_storeu_epi8(dst + 64 * whole, tail, _mm512_maskz_loadu_epi8(tail, src + 64 * whole));
    }
}

// The table in eight vectors of 32; vpermt2w picks from two of them by the
// index's low six bits, and its two high bits choose among the four picks.
__attribute__((target("avx512f,avx512bw"))) void PaletteRow16Avx512(const std::uint8_t* index,
                                                                    int count,
                                                                    const std::uint16_t* colours,
                                                                    std::uint8_t* out) {
    __m512i table[8];
    for (int i = 0; i < 8; ++i) table[i] = _mm512_loadu_si512(colours + 32 * i);
    const __m512i six = _mm512_set1_epi16(0x40), seven = _mm512_set1_epi16(0x80);
    for (int x = 0; x < count; x += 32) {
        const int n = count - x < 32 ? count - x : 32;
        const __mmask32 lanes = __mmask32(0xFFFFFFFFu >> (32 - n));
        const __m512i bytes = _mm512_maskz_loadu_epi8(__mmask64(lanes), index + x);
        const __m512i i = _mm512_cvtepu8_epi16(_mm512_maskz_extracti64x4_epi64(0xFF, bytes, 0));
        const __m512i a = _mm512_permutex2var_epi16(table[0], i, table[1]);
        const __m512i b = _mm512_permutex2var_epi16(table[2], i, table[3]);
        const __m512i c = _mm512_permutex2var_epi16(table[4], i, table[5]);
        const __m512i d = _mm512_permutex2var_epi16(table[6], i, table[7]);
        const __mmask32 high6 = _mm512_test_epi16_mask(i, six),
                        high7 = _mm512_test_epi16_mask(i, seven);
        const __m512i low = _mm512_mask_blend_epi16(high6, a, b),
                      high = _mm512_mask_blend_epi16(high6, c, d);
        _mm512_mask_storeu_epi16(out + 2 * x, lanes, _mm512_mask_blend_epi16(high7, low, high));
    }
}

namespace {
// The pixels of 64 set in the mask. A masked store is skipped when nothing is
// set: one that reaches into a page never written (still the zero page) makes
// the processor check every lane, at a cost of hundreds of cycles.
__attribute__((target("avx512f,avx512bw"))) inline void Store(std::uint8_t* out, __mmask64 set,
                                                              __m512i colour) {
    if (const auto low = __mmask32(set)) _mm512_mask_storeu_epi16(out, low, colour);
    if (const auto high = __mmask32(set >> 32)) _mm512_mask_storeu_epi16(out + 64, high, colour);
}
}  // namespace

// 64 pixels a step, the last one masked to the run's end; only the covered
// pixels are stored.
__attribute__((target("avx512f,avx512bw"))) int CoverRun16Avx512(const std::uint8_t* cover,
                                                                 int count, std::uint16_t pixel,
                                                                 std::uint8_t* out) {
    const __m512i zero = _mm512_setzero_si512(), full = _mm512_set1_epi8(char(0xFF));
    const __m512i colour = _mm512_set1_epi16(short(pixel));
    int x = 0;
    while (x < count) {
        const int n = count - x < 64 ? count - x : 64;
        const __mmask64 lanes = ~__mmask64(0) >> (64 - n);
        const __m512i c = _mm512_maskz_loadu_epi8(lanes, cover + x);
        const __mmask64 covered = _mm512_mask_cmpeq_epi8_mask(lanes, c, full);
        const __mmask64 empty = _mm512_mask_cmpeq_epi8_mask(lanes, c, zero);
        if ((covered | empty) != lanes) {
            // From the first pixel between, the caller blends.
            const __mmask64 between = lanes & ~(covered | empty);
            const int first = __builtin_ctzll(between);
            const __mmask64 before = first ? ~__mmask64(0) >> (64 - first) : 0;
            Store(out + 2 * x, covered & before, colour);
            return x + first;
        }
        Store(out + 2 * x, covered, colour);
        x += n;
    }
    return count;
}

}  // namespace pf::kernels

#endif  // PF_SIMD_X86
