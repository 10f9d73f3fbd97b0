// AVX-512 forms of the keyed 16-bit copy and of the short-row copy, called
// only where the CPU has AVX-512BW: stores are masked (a keyed one to the
// pixels that are not the key, so the destination is never read).
#include <immintrin.h>

#include "platform/core/draw/pixel_kernels.h"

namespace pf::kernels {

namespace {

// Rows of N vectors of 32 pixels, the last one masked to what is left of the
// row (its load masked too, so nothing past the row is read).
template <int N>
__attribute__((target("avx512f,avx512bw"))) void KeyedRowsOf(std::uint8_t* dst, long dstPitch,
                                                            const std::uint8_t* src, long srcPitch,
                                                            int width, int height, std::uint16_t key) {
    const __m512i k = _mm512_set1_epi16(short(key));
    const __mmask32 tail = __mmask32(0xFFFFFFFFu >> (32 * N - width));
    for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
#pragma GCC unroll 8
        for (int i = 0; i < N - 1; ++i) {
            const __m512i s = _mm512_loadu_si512(src + 64 * i);
            _mm512_mask_storeu_epi16(dst + 64 * i, _mm512_cmpneq_epi16_mask(s, k), s);
        }
        const __m512i s = _mm512_maskz_loadu_epi16(tail, src + 64 * (N - 1));
        _mm512_mask_storeu_epi16(dst + 64 * (N - 1), _mm512_mask_cmpneq_epi16_mask(tail, s, k), s);
    }
}

}  // namespace

__attribute__((target("avx512f,avx512bw"))) void KeyedRect16Avx512(std::uint8_t* dst, long dstPitch,
                                                                   const std::uint8_t* src, long srcPitch,
                                                                   int width, int height, std::uint16_t key) {
    if (width <= 0) return;
    switch ((width + 31) / 32) {
    case 1: return KeyedRowsOf<1>(dst, dstPitch, src, srcPitch, width, height, key);
    case 2: return KeyedRowsOf<2>(dst, dstPitch, src, srcPitch, width, height, key);
    case 3: return KeyedRowsOf<3>(dst, dstPitch, src, srcPitch, width, height, key);
    case 4: return KeyedRowsOf<4>(dst, dstPitch, src, srcPitch, width, height, key);
    case 5: return KeyedRowsOf<5>(dst, dstPitch, src, srcPitch, width, height, key);
    case 6: return KeyedRowsOf<6>(dst, dstPitch, src, srcPitch, width, height, key);
    case 7: return KeyedRowsOf<7>(dst, dstPitch, src, srcPitch, width, height, key);
    case 8: return KeyedRowsOf<8>(dst, dstPitch, src, srcPitch, width, height, key);
    default: break;
    }
    // Longer rows: whole vectors, then the rest masked.
    const __m512i k = _mm512_set1_epi16(short(key));
    const int whole = (width - 1) / 32;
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

namespace {

// Rows of N vectors of 64 bytes, the last one masked to the row's end.
template <int N>
__attribute__((target("avx512f,avx512bw"))) void CopyRowsOf(std::uint8_t* dst, long dstPitch,
                                                           const std::uint8_t* src, long srcPitch,
                                                           std::size_t rowBytes, int height) {
    const __mmask64 tail = ~__mmask64(0) >> (64 * N - rowBytes);
    for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
        __m512i v[N];
#pragma GCC unroll 8
        for (int i = 0; i < N - 1; ++i) v[i] = _mm512_loadu_si512(src + 64 * i);
        v[N - 1] = _mm512_maskz_loadu_epi8(tail, src + 64 * (N - 1));
#pragma GCC unroll 8
        for (int i = 0; i < N - 1; ++i) _mm512_storeu_si512(dst + 64 * i, v[i]);
        _mm512_mask_storeu_epi8(dst + 64 * (N - 1), tail, v[N - 1]);
    }
}

}  // namespace

// Rows of 1 to 512 bytes.
__attribute__((target("avx512f,avx512bw"))) void CopyShortRowsAvx512(std::uint8_t* dst, long dstPitch,
                                                                     const std::uint8_t* src, long srcPitch,
                                                                     std::size_t rowBytes, int height) {
    switch ((rowBytes + 63) / 64) {
    case 1: return CopyRowsOf<1>(dst, dstPitch, src, srcPitch, rowBytes, height);
    case 2: return CopyRowsOf<2>(dst, dstPitch, src, srcPitch, rowBytes, height);
    case 3: return CopyRowsOf<3>(dst, dstPitch, src, srcPitch, rowBytes, height);
    case 4: return CopyRowsOf<4>(dst, dstPitch, src, srcPitch, rowBytes, height);
    case 5: return CopyRowsOf<5>(dst, dstPitch, src, srcPitch, rowBytes, height);
    case 6: return CopyRowsOf<6>(dst, dstPitch, src, srcPitch, rowBytes, height);
    case 7: return CopyRowsOf<7>(dst, dstPitch, src, srcPitch, rowBytes, height);
    default: return CopyRowsOf<8>(dst, dstPitch, src, srcPitch, rowBytes, height);
    }
}

}  // namespace pf::kernels
