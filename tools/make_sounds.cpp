// Generator of the library's sample sounds:
//   sample.wav  a 441 Hz sine, 22050 Hz 16-bit mono, at half of full scale
//               with 5 ms soft edges: 220 whole periods of exactly 50 samples
//               (0.499 s), so that it loops in phase and its pitch and level
//               are easy to check in a mix
//   sample.mid  a short General MIDI piece (piano melody over a bass, about 3 s)
//
//   make_sounds OUTPUT_DIR
//
// The outputs are committed.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/file_bytes.h"

namespace {

void PutText(Bytes& b, const char* four) { b.insert(b.end(), four, four + 4); }
void PutBig32(Bytes& b, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(std::uint8_t(v >> s));
}

Bytes SineWave() {
    constexpr int rate = 22050, count = 220 * 50, edge = rate * 5 / 1000;
    Bytes data;
    for (int i = 0; i < count; ++i) {
        double envelope = std::min({1.0, double(i) / edge, double(count - i) / edge});
        double s = 16384.0 * envelope * std::sin(2 * M_PI * 441.0 * i / rate);
        Put16(data, std::uint16_t(std::int16_t(std::lround(s))));
    }
    Bytes b;
    PutText(b, "RIFF");
    Put32(b, std::uint32_t(36 + data.size()));
    PutText(b, "WAVE");
    PutText(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);         // PCM
    Put16(b, 1);         // mono
    Put32(b, rate);
    Put32(b, rate * 2);  // bytes a second
    Put16(b, 2);         // block
    Put16(b, 16);        // bits
    PutText(b, "data");
    Put32(b, std::uint32_t(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

struct Event {
    std::uint32_t tick;
    Bytes bytes;
};

void PutVariable(Bytes& b, std::uint32_t v) {
    std::uint8_t stack[5];
    int n = 0;
    do {
        stack[n++] = std::uint8_t(v & 0x7F);
        v >>= 7;
    } while (v);
    while (n--) b.push_back(std::uint8_t(stack[n] | (n ? 0x80 : 0)));
}

// One track (format 0), 480 ticks a quarter note at 120 beats a minute.
Bytes Piece() {
    constexpr std::uint32_t q = 480;
    std::vector<Event> events;
    auto note = [&](int channel, int key, std::uint32_t at, std::uint32_t length, int velocity) {
        events.push_back({at, {std::uint8_t(0x90 | channel), std::uint8_t(key), std::uint8_t(velocity)}});
        events.push_back({at + length, {std::uint8_t(0x80 | channel), std::uint8_t(key), 0}});
    };
    events.push_back({0, {0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20}});  // 500000 us a quarter
    events.push_back({0, {0xC0, 0}});                              // piano
    events.push_back({0, {0xC1, 33}});                             // finger bass
    const int melody[] = {72, 76, 79, 76, 77, 74, 71, 74};
    for (int i = 0; i < 8; ++i) note(0, melody[i], std::uint32_t(i) * q / 2, q / 2 - 20, 96);
    for (int key : {60, 64, 67, 72}) note(0, key, 4 * q, 2 * q - 40, 90);
    const int bass[] = {36, 43, 41, 43};
    for (int i = 0; i < 4; ++i) note(1, bass[i], std::uint32_t(i) * q, q - 30, 100);
    note(1, 36, 4 * q, 2 * q - 40, 100);
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        if (a.tick != b.tick) return a.tick < b.tick;
        return (a.bytes[0] & 0xF0) == 0x80 && (b.bytes[0] & 0xF0) != 0x80;  // offs first
    });
    Bytes track;
    std::uint32_t last = 0;
    for (const Event& e : events) {
        PutVariable(track, e.tick - last);
        last = e.tick;
        track.insert(track.end(), e.bytes.begin(), e.bytes.end());
    }
    PutVariable(track, 0);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});  // end of track
    Bytes b;
    PutText(b, "MThd");
    PutBig32(b, 6);
    b.insert(b.end(), {0, 0, 0, 1, std::uint8_t(q >> 8), std::uint8_t(q & 0xFF)});
    PutText(b, "MTrk");
    PutBig32(b, std::uint32_t(track.size()));
    b.insert(b.end(), track.begin(), track.end());
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    return WriteFile(dir + "/sample.wav", SineWave()) && WriteFile(dir + "/sample.mid", Piece()) ? 0 : 1;
}
