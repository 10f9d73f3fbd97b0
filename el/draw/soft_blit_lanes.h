// Lane types of the software blit kernels: one pixel at a time, 8 pixels in
// SSE2 registers and, where SOFT_BLIT_AVX2 is defined before inclusion, 16
// pixels in AVX2 registers (and with SOFT_BLIT_AVX512 too, 32 pixels in
// AVX-512 registers). All lanes are unsigned 16-bit words with the same
// wrap-around arithmetic, so code written once over a lane type gives the same
// words with every type. Everything here has internal linkage: each translation
// unit (each instruction set) has its own copy.
#pragma once
#include <cstdint>

#include <emmintrin.h>
#ifdef SOFT_BLIT_AVX2
#include <immintrin.h>
#endif

namespace elDraw {
namespace {

// One pixel, held in the low 16 bits of a 32-bit value (the rest kept 0).
struct Lane1 {
    using T = std::uint32_t;
    static constexpr int Lanes = 1;
    using Narrow = Lane1;
    using Count = int;

    static Count MakeCount(int n) { return n; }
    static T Load(const std::uint16_t* p) { return *p; }
    static void Store(std::uint16_t* p, T v) { *p = std::uint16_t(v); }
    static T Splat(std::uint32_t v) { return v & 0xFFFF; }
    static T Zero() { return 0; }
    static T Srl(T a, Count n) { return a >> n; }
    static T Sll(T a, Count n) { return (a << n) & 0xFFFF; }
    static T Sra(T a, Count n) { return std::uint32_t(std::int16_t(a) >> n) & 0xFFFF; }
    static T And(T a, T b) { return a & b; }
    static T Or(T a, T b) { return a | b; }
    static T Xor(T a, T b) { return a ^ b; }
    static T Add(T a, T b) { return (a + b) & 0xFFFF; }
    static T Sub(T a, T b) { return (a - b) & 0xFFFF; }
    static T MulLo(T a, T b) { return (a * b) & 0xFFFF; }
    static T MulHiU(T a, T b) { return (a * b) >> 16; }
    static T MulHiS(T a, T b) {
        std::int32_t p = std::int32_t(std::int16_t(a)) * std::int16_t(b);
        return std::uint32_t(p >> 16) & 0xFFFF;
    }
    static T CmpEq(T a, T b) { return a == b ? 0xFFFF : 0; }
    static T CmpGt(T a, T b) { return std::int16_t(a) > std::int16_t(b) ? 0xFFFF : 0; }
    static T MinS(T a, T b) { return std::int16_t(a) < std::int16_t(b) ? a : b; }
    static T MaxS(T a, T b) { return std::int16_t(a) > std::int16_t(b) ? a : b; }
    // mask ? a : b, lane by lane (mask lanes all ones or all zeros).
    static T Select(T mask, T a, T b) { return (mask & a) | (~mask & b & 0xFFFF); }
    // A pair of 15-bit coefficients, first for s, second for d.
    static T SplatPair(std::uint32_t first, std::uint32_t second) { return first | second << 16; }
    // floor((s * A + d * B) / 2^30), A = highA * 2^15 + lowA and B likewise.
    static T Floor30(T s, T d, T high, T low) {
        const std::int32_t h = std::int32_t(s * (high & 0xFFFF) + d * (high >> 16));
        const std::int32_t l = std::int32_t(s * (low & 0xFFFF) + d * (low >> 16));
        return std::uint32_t((h + (l >> 15)) >> 15) & 0xFFFF;
    }
};

struct Lane8 {
    using T = __m128i;
    static constexpr int Lanes = 8;
    using Narrow = Lane1;
    using Count = __m128i;

    static Count MakeCount(int n) { return _mm_cvtsi32_si128(n); }
    static T Load(const std::uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const T*>(p)); }
    static void Store(std::uint16_t* p, T v) { _mm_storeu_si128(reinterpret_cast<T*>(p), v); }
    static T Splat(std::uint32_t v) { return _mm_set1_epi16(short(v)); }
    static T Zero() { return _mm_setzero_si128(); }
    static T Srl(T a, Count n) { return _mm_srl_epi16(a, n); }
    static T Sll(T a, Count n) { return _mm_sll_epi16(a, n); }
    static T Sra(T a, Count n) { return _mm_sra_epi16(a, n); }
    static T And(T a, T b) { return _mm_and_si128(a, b); }
    static T Or(T a, T b) { return _mm_or_si128(a, b); }
    static T Xor(T a, T b) { return _mm_xor_si128(a, b); }
    static T Add(T a, T b) { return _mm_add_epi16(a, b); }
    static T Sub(T a, T b) { return _mm_sub_epi16(a, b); }
    static T MulLo(T a, T b) { return _mm_mullo_epi16(a, b); }
    static T MulHiU(T a, T b) { return _mm_mulhi_epu16(a, b); }
    static T MulHiS(T a, T b) { return _mm_mulhi_epi16(a, b); }
    static T CmpEq(T a, T b) { return _mm_cmpeq_epi16(a, b); }
    static T CmpGt(T a, T b) { return _mm_cmpgt_epi16(a, b); }
    static T MinS(T a, T b) { return _mm_min_epi16(a, b); }
    static T MaxS(T a, T b) { return _mm_max_epi16(a, b); }
    static T Select(T mask, T a, T b) {
        return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
    }
    static T SplatPair(std::uint32_t first, std::uint32_t second) {
        return _mm_set1_epi32(int(first | second << 16));
    }
    // Four 16-bit values repeated, first in the lowest lane.
    static T SplatQuad(std::uint64_t first, std::uint64_t second, std::uint64_t third,
                       std::uint64_t fourth) {
        return _mm_set1_epi64x(std::int64_t(first | second << 16 | third << 32 | fourth << 48));
    }
    // Each lane of the low (high) half of a, twice, in order.
    static T DoubleLow(T a) { return _mm_unpacklo_epi16(a, a); }
    static T DoubleHigh(T a) { return _mm_unpackhi_epi16(a, a); }
    static T Floor30(T s, T d, T high, T low) {
        auto half = [&](T pairs) {
            const T h = _mm_madd_epi16(pairs, high), l = _mm_madd_epi16(pairs, low);
            return _mm_srai_epi32(_mm_add_epi32(h, _mm_srai_epi32(l, 15)), 15);
        };
        return _mm_packs_epi32(half(_mm_unpacklo_epi16(s, d)), half(_mm_unpackhi_epi16(s, d)));
    }
};

#ifdef SOFT_BLIT_AVX2
struct Lane16 {
    using T = __m256i;
    static constexpr int Lanes = 16;
    using Narrow = Lane8;
    using Count = __m128i;

    static Count MakeCount(int n) { return _mm_cvtsi32_si128(n); }
    static T Load(const std::uint16_t* p) {
        return _mm256_loadu_si256(reinterpret_cast<const T*>(p));
    }
    static void Store(std::uint16_t* p, T v) { _mm256_storeu_si256(reinterpret_cast<T*>(p), v); }
    static T Splat(std::uint32_t v) { return _mm256_set1_epi16(short(v)); }
    static T Zero() { return _mm256_setzero_si256(); }
    static T Srl(T a, Count n) { return _mm256_srl_epi16(a, n); }
    static T Sll(T a, Count n) { return _mm256_sll_epi16(a, n); }
    static T Sra(T a, Count n) { return _mm256_sra_epi16(a, n); }
    static T And(T a, T b) { return _mm256_and_si256(a, b); }
    static T Or(T a, T b) { return _mm256_or_si256(a, b); }
    static T Xor(T a, T b) { return _mm256_xor_si256(a, b); }
    static T Add(T a, T b) { return _mm256_add_epi16(a, b); }
    static T Sub(T a, T b) { return _mm256_sub_epi16(a, b); }
    static T MulLo(T a, T b) { return _mm256_mullo_epi16(a, b); }
    static T MulHiU(T a, T b) { return _mm256_mulhi_epu16(a, b); }
    static T MulHiS(T a, T b) { return _mm256_mulhi_epi16(a, b); }
    static T CmpEq(T a, T b) { return _mm256_cmpeq_epi16(a, b); }
    static T CmpGt(T a, T b) { return _mm256_cmpgt_epi16(a, b); }
    static T MinS(T a, T b) { return _mm256_min_epi16(a, b); }
    static T MaxS(T a, T b) { return _mm256_max_epi16(a, b); }
    static T Select(T mask, T a, T b) { return _mm256_blendv_epi8(b, a, mask); }
    static T SplatPair(std::uint32_t first, std::uint32_t second) {
        return _mm256_set1_epi32(int(first | second << 16));
    }
    static T SplatQuad(std::uint64_t first, std::uint64_t second, std::uint64_t third,
                       std::uint64_t fourth) {
        return _mm256_set1_epi64x(std::int64_t(first | second << 16 | third << 32 | fourth << 48));
    }
    // Unpacking works within 128-bit halves; the halves are put back in order.
    static T DoubleLow(T a) {
        return _mm256_permute2x128_si256(_mm256_unpacklo_epi16(a, a), _mm256_unpackhi_epi16(a, a), 0x20);
    }
    static T DoubleHigh(T a) {
        return _mm256_permute2x128_si256(_mm256_unpacklo_epi16(a, a), _mm256_unpackhi_epi16(a, a), 0x31);
    }
    // Unpacking and packing work within 128-bit halves, so the order is kept.
    static T Floor30(T s, T d, T high, T low) {
        auto half = [&](T pairs) {
            const T h = _mm256_madd_epi16(pairs, high), l = _mm256_madd_epi16(pairs, low);
            return _mm256_srai_epi32(_mm256_add_epi32(h, _mm256_srai_epi32(l, 15)), 15);
        };
        return _mm256_packs_epi32(half(_mm256_unpacklo_epi16(s, d)),
                                  half(_mm256_unpackhi_epi16(s, d)));
    }
};
#endif

#ifdef SOFT_BLIT_AVX512
// Comparisons give masks, widened back to lanes of all ones or zeros.
struct Lane32 {
    using T = __m512i;
    static constexpr int Lanes = 32;
    using Narrow = Lane16;
    using Count = __m128i;

    static Count MakeCount(int n) { return _mm_cvtsi32_si128(n); }
    static T Load(const std::uint16_t* p) { return _mm512_loadu_si512(p); }
    static void Store(std::uint16_t* p, T v) { _mm512_storeu_si512(p, v); }
    static T Splat(std::uint32_t v) { return _mm512_set1_epi16(short(v)); }
    static T Zero() { return _mm512_setzero_si512(); }
    static T Srl(T a, Count n) { return _mm512_srl_epi16(a, n); }
    static T Sll(T a, Count n) { return _mm512_sll_epi16(a, n); }
    static T Sra(T a, Count n) { return _mm512_sra_epi16(a, n); }
    static T And(T a, T b) { return _mm512_and_si512(a, b); }
    static T Or(T a, T b) { return _mm512_or_si512(a, b); }
    static T Xor(T a, T b) { return _mm512_xor_si512(a, b); }
    static T Add(T a, T b) { return _mm512_add_epi16(a, b); }
    static T Sub(T a, T b) { return _mm512_sub_epi16(a, b); }
    static T MulLo(T a, T b) { return _mm512_mullo_epi16(a, b); }
    static T MulHiU(T a, T b) { return _mm512_mulhi_epu16(a, b); }
    static T MulHiS(T a, T b) { return _mm512_mulhi_epi16(a, b); }
    static T CmpEq(T a, T b) { return _mm512_movm_epi16(_mm512_cmpeq_epi16_mask(a, b)); }
    static T CmpGt(T a, T b) { return _mm512_movm_epi16(_mm512_cmpgt_epi16_mask(a, b)); }
    static T MinS(T a, T b) { return _mm512_min_epi16(a, b); }
    static T MaxS(T a, T b) { return _mm512_max_epi16(a, b); }
    static T Select(T mask, T a, T b) {
        return _mm512_mask_blend_epi16(_mm512_movepi16_mask(mask), b, a);
    }
    static T SplatPair(std::uint32_t first, std::uint32_t second) {
        return _mm512_set1_epi32(int(first | second << 16));
    }
    static T SplatQuad(std::uint64_t first, std::uint64_t second, std::uint64_t third,
                       std::uint64_t fourth) {
        return _mm512_set1_epi64(std::int64_t(first | second << 16 | third << 32 | fourth << 48));
    }
    // Lanes 0..15 (16..31), each twice, in order.
    static T DoubleLow(T a) {
        return _mm512_permutexvar_epi16(
            _mm512_set_epi16(15, 15, 14, 14, 13, 13, 12, 12, 11, 11, 10, 10, 9, 9, 8, 8, 7, 7, 6, 6,
                             5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0),
            a);
    }
    static T DoubleHigh(T a) {
        return _mm512_permutexvar_epi16(
            _mm512_set_epi16(31, 31, 30, 30, 29, 29, 28, 28, 27, 27, 26, 26, 25, 25, 24, 24, 23, 23,
                             22, 22, 21, 21, 20, 20, 19, 19, 18, 18, 17, 17, 16, 16),
            a);
    }
    // Unpacking and packing work within 128-bit quarters, so the order is kept.
    static T Floor30(T s, T d, T high, T low) {
        auto half = [&](T pairs) {
            const T h = _mm512_madd_epi16(pairs, high), l = _mm512_madd_epi16(pairs, low);
            // (the zero-masked shifts: GCC warns of the unmasked ones' undefined source)
            const __mmask16 all = 0xFFFF;
            return _mm512_maskz_srai_epi32(
                all, _mm512_add_epi32(h, _mm512_maskz_srai_epi32(all, l, 15)), 15);
        };
        return _mm512_packs_epi32(half(_mm512_unpacklo_epi16(s, d)),
                                  half(_mm512_unpackhi_epi16(s, d)));
    }
};
#endif

}  // namespace
}  // namespace elDraw
