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

__attribute__((target("avx512f,avx512bw"))) void FillSmall16Avx512(std::uint8_t* dst, long pitch,
                                                                   int width, int height,
                                                                   std::uint16_t value) {
    const __mmask32 row = __mmask32(0xFFFFFFFFu >> (32 - width));
    const __m512i v = _mm512_set1_epi16(short(value));
    for (int y = 0; y < height; ++y, dst += pitch) _mm512_mask_storeu_epi16(dst, row, v);
}

__attribute__((target("avx512f,avx512bw"))) void KeyedSmall16Avx512(std::uint8_t* dst,
                                                                    long dstPitch,
                                                                    const std::uint8_t* src,
                                                                    long srcPitch, int width,
                                                                    int height, std::uint16_t key) {
    const __mmask32 row = __mmask32(0xFFFFFFFFu >> (32 - width));
    const __m512i k = _mm512_set1_epi16(short(key));
    for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
        const __m512i s = _mm512_maskz_loadu_epi16(row, src);
        _mm512_mask_storeu_epi16(dst, _mm512_mask_cmpneq_epi16_mask(row, s, k), s);
    }
}

}  // namespace pf::kernels

#endif  // PF_SIMD_X86
