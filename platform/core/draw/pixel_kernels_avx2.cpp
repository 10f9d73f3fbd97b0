// AVX2 forms of the 16-bit pixel loops, called only where the CPU has AVX2.
#include "platform/cpu.h"
#if PF_SIMD_X86
#include <immintrin.h>

#include "platform/core/draw/pixel_kernels.h"

namespace pf::kernels {

namespace {

__attribute__((target("avx2"))) inline __m256i Keyed16(__m256i s, __m256i d, __m256i key) {
    return _mm256_blendv_epi8(s, d, _mm256_cmpeq_epi16(s, key));
}
__attribute__((target("avx2"))) inline __m128i Keyed8(__m128i s, __m128i d, __m128i key) {
    return _mm_blendv_epi8(s, d, _mm_cmpeq_epi16(s, key));
}

// Rows of 8 to 15 pixels: two overlapping 8-pixel vectors, both read first.
__attribute__((target("avx2"))) void KeyedNarrow(std::uint8_t* dst, long dstPitch,
                                                 const std::uint8_t* src, long srcPitch, int width,
                                                 int height, std::uint16_t key) {
    const __m128i k = _mm_set1_epi16(short(key));
    for (int y = 0; y < height; ++y) {
        std::uint16_t* d = detail::Row16(dst, dstPitch, y);
        const std::uint16_t* s = detail::Row16(src, srcPitch, y);
        auto* firstD = reinterpret_cast<__m128i*>(d);
        auto* lastD = reinterpret_cast<__m128i*>(d + width - 8);
        __m128i first = Keyed8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), _mm_loadu_si128(firstD), k);
        __m128i last = Keyed8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + width - 8)),
                              _mm_loadu_si128(lastD), k);
        _mm_storeu_si128(firstD, first);
        _mm_storeu_si128(lastD, last);
    }
}

}  // namespace

// As the SSE2 form: each row ends with a vector over its last 16 pixels, read
// before any store of the row, which the idempotent keyed copy makes exact.
__attribute__((target("avx2"))) void KeyedRect16Avx2(std::uint8_t* dst, long dstPitch,
                                                     const std::uint8_t* src, long srcPitch,
                                                     int width, int height, std::uint16_t key) {
    if (width < 8) {
        for (int y = 0; y < height; ++y)
            detail::KeyedRun16(detail::Row16(dst, dstPitch, y), detail::Row16(src, srcPitch, y), width, key);
        return;
    }
    if (width < 16) {
        KeyedNarrow(dst, dstPitch, src, srcPitch, width, height, key);
        return;
    }
    const __m256i k = _mm256_set1_epi16(short(key));
    for (int y = 0; y < height; ++y) {
        std::uint16_t* d = detail::Row16(dst, dstPitch, y);
        const std::uint16_t* s = detail::Row16(src, srcPitch, y);
        auto* lastD = reinterpret_cast<__m256i*>(d + width - 16);
        __m256i last = Keyed16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + width - 16)),
                               _mm256_loadu_si256(lastD), k);
        for (int i = 0; i < width - 16; i += 16) {
            auto* at = reinterpret_cast<__m256i*>(d + i);
            __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
            _mm256_storeu_si256(at, Keyed16(sv, _mm256_loadu_si256(at), k));
        }
        _mm256_storeu_si256(lastD, last);
    }
}

__attribute__((target("avx2"))) void FillRow16Avx2(std::uint16_t* dst, int count,
                                                   std::uint16_t value) {
    const __m256i v = _mm256_set1_epi16(short(value));
    int i = 0;
    for (; i + 16 <= count; i += 16) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), v);
    for (; i < count; ++i) dst[i] = value;
}

// Rows end with a store over their last 16 (or 8) pixels, which may cover
// pixels already stored: a fill writes them with the same value.
__attribute__((target("avx2"))) void FillRect16Avx2(std::uint8_t* dst, long pitch, int width,
                                                    int height, std::uint16_t value) {
    if (width < 16) {
        FillRect16Sse2(dst, pitch, width, height, value);
        return;
    }
    const __m256i v = _mm256_set1_epi16(short(value));
    for (int y = 0; y < height; ++y) {
        std::uint16_t* d = detail::Row16(dst, pitch, y);
        for (int i = 0; i < width - 16; i += 16) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), v);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + width - 16), v);
    }
}

namespace {

// Rows of N vectors, the last one ending at the row's end (overlapping the one
// before when the row is not a whole number of vectors): all loaded, then
// stored, without a loop along the row.
template <int N>
__attribute__((target("avx2"))) void CopyRowsOf(std::uint8_t* dst, long dstPitch, const std::uint8_t* src,
                                                long srcPitch, std::size_t rowBytes, int height) {
    const std::size_t last = rowBytes - 32;
    for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
        __m256i v[N];
#pragma GCC unroll 8
        for (int i = 0; i < N - 1; ++i) v[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + 32 * i));
        v[N - 1] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + last));
#pragma GCC unroll 8
        for (int i = 0; i < N - 1; ++i) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 32 * i), v[i]);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + last), v[N - 1]);
    }
}

}  // namespace

// Rows of 32 bytes or more: up to 256 bytes (sprites) without a loop along the
// row, longer ones by vectors with a last one ending at the row's end.
__attribute__((target("avx2"))) void CopyShortRowsAvx2(std::uint8_t* dst, long dstPitch, const std::uint8_t* src,
                                                       long srcPitch, std::size_t rowBytes, int height) {
    switch ((rowBytes + 31) / 32) {
    case 1: return CopyRowsOf<1>(dst, dstPitch, src, srcPitch, rowBytes, height);
    case 2: return CopyRowsOf<2>(dst, dstPitch, src, srcPitch, rowBytes, height);
    case 3: return CopyRowsOf<3>(dst, dstPitch, src, srcPitch, rowBytes, height);
    case 4: return CopyRowsOf<4>(dst, dstPitch, src, srcPitch, rowBytes, height);
    case 5: return CopyRowsOf<5>(dst, dstPitch, src, srcPitch, rowBytes, height);
    case 6: return CopyRowsOf<6>(dst, dstPitch, src, srcPitch, rowBytes, height);
    case 7: return CopyRowsOf<7>(dst, dstPitch, src, srcPitch, rowBytes, height);
    case 8: return CopyRowsOf<8>(dst, dstPitch, src, srcPitch, rowBytes, height);
    default: break;
    }
    for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
        for (std::size_t i = 0; i + 32 < rowBytes; i += 32)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + rowBytes - 32),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + rowBytes - 32)));
    }
}

}  // namespace pf::kernels

#endif  // PF_SIMD_X86
