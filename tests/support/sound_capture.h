// Reading back a run's sound capture, and the measures the sound tests take
// of it: level per channel and pitch from zero crossings.
#pragma once
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace soundtest {

struct Capture {
    int rate = 0;
    std::vector<std::int16_t> samples;  // interleaved left, right
    std::size_t Frames() const { return samples.size() / 2; }
    std::size_t At(double seconds) const { return std::size_t(seconds * rate); }
};

// A 16-bit stereo WAVE file as the capture output writes it.
inline bool ReadCapture(const std::string& path, Capture& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    unsigned char h[44];
    bool ok = std::fread(h, 1, 44, f) == 44 && std::string(reinterpret_cast<char*>(h), 4) == "RIFF" &&
              h[22] == 2 && h[34] == 16;
    if (ok) {
        out.rate = h[24] | h[25] << 8 | h[26] << 16 | h[27] << 24;
        std::uint32_t bytes = h[40] | h[41] << 8 | h[42] << 16 | std::uint32_t(h[43]) << 24;
        out.samples.resize(bytes / 2);
        ok = std::fread(out.samples.data(), 2, out.samples.size(), f) == out.samples.size();
    }
    std::fclose(f);
    return ok;
}

// Root mean square of one channel (0 left, 1 right) over [from, to) frames, full scale 1.
inline double Level(const Capture& c, int channel, std::size_t from, std::size_t to) {
    double sum = 0;
    to = std::min(to, c.Frames());
    if (to <= from) return 0;
    for (std::size_t i = from; i < to; ++i) {
        double s = c.samples[2 * i + std::size_t(channel)] / 32768.0;
        sum += s * s;
    }
    return std::sqrt(sum / double(to - from));
}

inline int Peak(const Capture& c, int channel, std::size_t from, std::size_t to) {
    int peak = 0;
    to = std::min(to, c.Frames());
    for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::abs(int(c.samples[2 * i + std::size_t(channel)])));
    return peak;
}

// Frequency in Hz from the rising zero crossings of one channel over [from, to).
inline double Pitch(const Capture& c, int channel, std::size_t from, std::size_t to) {
    to = std::min(to, c.Frames());
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        int a = c.samples[2 * (i - 1) + std::size_t(channel)], b = c.samples[2 * i + std::size_t(channel)];
        if (a < 0 && b >= 0) {
            double at = double(i - 1) + double(-a) / double(b - a);
            if (first < 0) first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2) return 0;
    return (crossings - 1) * c.rate / (last - first);
}

// Sine of half full scale has a level of 0.5 / sqrt(2).
constexpr double HalfScaleSineLevel = 0.35355339;

}  // namespace soundtest
