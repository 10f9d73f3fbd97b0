// The SSE2 scan for rectangles meeting an area.
#include "platform/core/draw/rect_scan.h"

namespace pf {

// Four rectangles a step, and a step where none meets (the most) costs one test.
std::size_t MeetingSse2(const RECT* list, std::size_t count, const RECT& area, std::uint16_t* out) {
    const AreaTest meets(area);
    auto lanes = [&](std::size_t i) { return meets.Lanes(list[i]); };
    std::size_t found = 0, i = 0;
    for (; i + 4 <= count; i += 4) {
        unsigned m = lanes(i) | lanes(i + 1) << 4 | lanes(i + 2) << 8 | lanes(i + 3) << 12;
        m &= m >> 1;
        m &= m >> 2;
        for (m &= 0x1111u; m; m &= m - 1) out[found++] = std::uint16_t(i + unsigned(__builtin_ctz(m)) / 4);
    }
    for (; i < count; ++i)
        if (lanes(i) == 0xF) out[found++] = std::uint16_t(i);
    return found;
}

}  // namespace pf
