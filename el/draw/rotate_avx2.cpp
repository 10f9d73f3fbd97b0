// The rotating blitters' walk in AVX2 registers, eight pixels at a time. Only
// this file is built for AVX2, and besides its entry only code with internal
// linkage is compiled under that target; the dispatcher calls it only when the
// processor has AVX2.
#include "platform/cpu.h"
#if PF_SIMD_X86
#include <immintrin.h>

#include "el/draw/rotate_rows.h"

#pragma GCC push_options
#pragma GCC target("avx2")

namespace elDraw {
namespace {

// trunc(u / 360): u is exact as a float, u * (1 / 360) is within 2^-12 of
// u / 360 for |u| < 360 * 2048, and a bias of 0.001 away from zero keeps
// exact multiples from falling below their quotient while no other quotient
// (its fraction at most 359/360) reaches the next integer.
__m256i Divide360(__m256i u) {
    const __m256 x = _mm256_cvtepi32_ps(u);
    const __m256 bias = _mm256_or_ps(_mm256_set1_ps(0.001f), _mm256_and_ps(x, _mm256_set1_ps(-0.0f)));
    return _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(x, _mm256_set1_ps(1.0f / 360.0f)), bias));
}

// Eight 32-bit masks (all ones or all zeros) as eight 16-bit ones, in order.
__m128i NarrowMask(__m256i mask) {
    const __m256i packed = _mm256_packs_epi32(mask, mask);
    return _mm256_castsi256_si128(_mm256_permute4x64_epi64(packed, 0x08));
}

void Pixel(const RotateRows& k, std::int32_t u, std::int32_t v, std::uint16_t* out) {
    const std::int32_t c = k.ColumnMap[u / 360 - k.ColumnStart];
    const std::int32_t r = k.RowMap[v / 360 - k.RowStart];
    if ((c | r) < 0) return;
    const std::uint16_t p = k.Src[r + c];
    if (p) *out = p;
}

// Source columns (or rows) of eight offsets by the mapping; -1 where rejected.
template <RotateMapping M>
__m256i Map(__m256i offset, __m256i centring, __m256 zoom, __m256i last, const std::int32_t* table,
            __m256i start) {
    if constexpr (M == RotateMapping::Tables)
        return _mm256_i32gather_epi32(table, _mm256_sub_epi32(offset, start), 4);
    __m256i n = _mm256_sub_epi32(offset, centring);
    if constexpr (M == RotateMapping::Zoomed)
        n = _mm256_cvttps_epi32(_mm256_div_ps(_mm256_cvtepi32_ps(n), zoom));
    // Inside 0..last when n, as unsigned, is at most last; else all ones.
    const __m256i inside = _mm256_cmpeq_epi32(_mm256_min_epu32(n, last), n);
    return _mm256_or_si256(n, _mm256_xor_si256(inside, _mm256_set1_epi32(-1)));
}

template <RotateMapping M>
void RowsBy(const RotateRows& k) {
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i laneU = _mm256_mullo_epi32(lane, _mm256_set1_epi32(k.DU));
    const __m256i laneV = _mm256_mullo_epi32(lane, _mm256_set1_epi32(k.DV));
    const __m256i stepU = _mm256_set1_epi32(8 * k.DU), stepV = _mm256_set1_epi32(8 * k.DV);
    const __m256i columnStart = _mm256_set1_epi32(k.ColumnStart);
    const __m256i rowStart = _mm256_set1_epi32(k.RowStart);
    const __m256i centringX = _mm256_set1_epi32(k.CentringX), centringY = _mm256_set1_epi32(k.CentringY);
    const __m256i lastColumn = _mm256_set1_epi32(k.SrcWidth - 1), lastRow = _mm256_set1_epi32(k.SrcHeight - 1);
    const __m256i pitch = _mm256_set1_epi32(k.SrcPitch);
    const __m256 zoom = _mm256_set1_ps(k.Zoom);
    for (int j = 0; j < k.Rows; ++j) {
        const std::int32_t u0 = k.U + j * k.RowDU, v0 = k.V + j * k.RowDV;
        std::uint16_t* out = k.Dst + j * k.DstPitch;
        __m256i u = _mm256_add_epi32(_mm256_set1_epi32(u0), laneU);
        __m256i v = _mm256_add_epi32(_mm256_set1_epi32(v0), laneV);
        int i = k.Spans[2 * j];
        const int end = k.Spans[2 * j + 1];
        u = _mm256_add_epi32(u, _mm256_set1_epi32(i * k.DU));
        v = _mm256_add_epi32(v, _mm256_set1_epi32(i * k.DV));
        for (; i + 8 <= end; i += 8, u = _mm256_add_epi32(u, stepU), v = _mm256_add_epi32(v, stepV)) {
            const __m256i c = Map<M>(Divide360(u), centringX, zoom, lastColumn, k.ColumnMap, columnStart);
            __m256i r = Map<M>(Divide360(v), centringY, zoom, lastRow, k.RowMap, rowStart);
            if constexpr (M != RotateMapping::Tables)  // a row start: row * pitch, or -1
                r = _mm256_or_si256(_mm256_mullo_epi32(r, pitch), _mm256_srai_epi32(r, 31));
            const __m256i at = _mm256_add_epi32(c, r);
            const __m256i valid = _mm256_cmpgt_epi32(_mm256_or_si256(c, r), _mm256_set1_epi32(-1));
            // Rejected lanes read the first pixel and are not stored.
            alignas(32) std::int32_t index[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(index), _mm256_and_si256(at, valid));
            __m128i p = _mm_cvtsi32_si128(k.Src[index[0]]);
            p = _mm_insert_epi16(p, k.Src[index[1]], 1);
            p = _mm_insert_epi16(p, k.Src[index[2]], 2);
            p = _mm_insert_epi16(p, k.Src[index[3]], 3);
            p = _mm_insert_epi16(p, k.Src[index[4]], 4);
            p = _mm_insert_epi16(p, k.Src[index[5]], 5);
            p = _mm_insert_epi16(p, k.Src[index[6]], 6);
            p = _mm_insert_epi16(p, k.Src[index[7]], 7);
            const __m128i keep = _mm_andnot_si128(_mm_cmpeq_epi16(p, _mm_setzero_si128()), NarrowMask(valid));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_blendv_epi8(d, p, keep));
        }
        for (; i < end; ++i) Pixel(k, u0 + i * k.DU, v0 + i * k.DV, out + i);
    }
}

void Rows(const RotateRows& k) {
    switch (k.Mapping) {
    case RotateMapping::Tables: return RowsBy<RotateMapping::Tables>(k);
    case RotateMapping::Direct: return RowsBy<RotateMapping::Direct>(k);
    case RotateMapping::Zoomed: return RowsBy<RotateMapping::Zoomed>(k);
    }
}

}  // namespace

// Not inline and named for this form alone, so no other code can take its place.
void RotateRowsAvx2(const RotateRows& k) { Rows(k); }

}  // namespace elDraw

#pragma GCC pop_options

#endif  // PF_SIMD_X86
