// The simple beep: a 150 ms tone with soft edges; its pitch tells the icon type apart.
#include <algorithm>
#include <cmath>

#include "platform/core/sound/service.h"
#include "platform/system.h"

namespace pf::sound {
namespace {

double PitchFor(UINT type) {
    switch (type) {
    case MB_ICONHAND: return 440;
    case MB_ICONQUESTION: return 660;
    case MB_ICONEXCLAMATION: return 740;
    case MB_ICONASTERISK: return 990;
    default: return 880;
    }
}

}  // namespace

std::vector<std::int16_t> BeepTone(int sampleRate, UINT type) {
    if (sampleRate <= 0) return {};
    int count = sampleRate * 150 / 1000, edge = sampleRate * 10 / 1000;
    double step = 2 * M_PI * PitchFor(type) / sampleRate;
    std::vector<std::int16_t> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        double envelope = std::min({1.0, double(i) / edge, double(count - 1 - i) / edge});
        out[std::size_t(i)] = std::int16_t(std::lround(8000 * envelope * std::sin(step * i)));
    }
    return out;
}

}  // namespace pf::sound
