// Which rectangles of a list meet an area: the scan behind the keyed rows of a
// copy, in an SSE2 form, an AVX2 one (eight rectangles a step) and an
// AVX-512 one (sixteen).
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/types.h"

namespace pf {

// The places (ascending) of the rectangles of list that meet area, into out
// (room for count); returns how many.
using MeetingFn = std::size_t (*)(const RECT* list, std::size_t count, const RECT& area,
                                  std::uint16_t* out);
std::size_t MeetingSse2(const RECT* list, std::size_t count, const RECT& area, std::uint16_t* out);
std::size_t MeetingAvx2(const RECT* list, std::size_t count, const RECT& area, std::uint16_t* out);
std::size_t MeetingAvx512(const RECT* list, std::size_t count, const RECT& area, std::uint16_t* out);
// The form for this machine.
MeetingFn BestMeeting();

}  // namespace pf
