// Which rectangles of a list meet an area: the scan behind the keyed rows of a
// copy, in an SSE2 form, an AVX2 one (eight rectangles a step) and an
// AVX-512 one (sixteen).
#pragma once
#include <emmintrin.h>

#include <cstddef>
#include <cstdint>

#include "platform/types.h"

namespace pf {

// Whether rectangles meet an area, without branches: {left, top, -right,
// -bottom} of each below {right, bottom, -left, -top} of the area in every lane.
struct AreaTest {
    __m128i limit, flip;
    explicit AreaTest(const RECT& a)
        : limit(_mm_setr_epi32(a.right, a.bottom, -a.left, -a.top)), flip(_mm_setr_epi32(0, 0, -1, -1)) {}
    // A bit a lane, all four set where r meets the area.
    unsigned Lanes(const RECT& r) const {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&r));
        v = _mm_sub_epi32(_mm_xor_si128(v, flip), flip);
        return unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(v, limit))));
    }
    bool operator()(const RECT& r) const { return Lanes(r) == 0xF; }
};

// The places (ascending) of the rectangles of list that meet area, into out
// (room for count); returns how many.
using MeetingFn = std::size_t (*)(const RECT* list, std::size_t count, const RECT& area,
                                  std::uint16_t* out);
std::size_t MeetingSse2(const RECT* list, std::size_t count, const RECT& area, std::uint16_t* out);
std::size_t MeetingAvx2(const RECT* list, std::size_t count, const RECT& area, std::uint16_t* out);
std::size_t MeetingAvx512(const RECT* list, std::size_t count, const RECT& area, std::uint16_t* out);

}  // namespace pf
