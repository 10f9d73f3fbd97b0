// RIFF WAVE files made in memory chunk by chunk, for the loader's tests.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace soundtest {

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, unsigned v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
inline void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// A chunk: its id, its size (the body's unless claimed), the body and a pad byte when odd.
inline Bytes Chunk(const char* id, const Bytes& body, std::int64_t claimed = -1) {
    Bytes b(id, id + 4);
    Put32(b, claimed < 0 ? std::uint32_t(body.size()) : std::uint32_t(claimed));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1) b.push_back(0);
    return b;
}

// The 'fmt ' body: the 16 PCM fields, cut or lengthened to size bytes.
inline Bytes Format(unsigned channels, std::uint32_t rate, unsigned bits, std::size_t size = 16,
                    unsigned tag = 1) {
    Bytes b;
    Put16(b, tag);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * channels * bits / 8);
    Put16(b, channels * bits / 8);
    Put16(b, bits);
    b.resize(size, 0);
    return b;
}

inline Bytes Riff(const std::vector<Bytes>& chunks, const char* form = "WAVE") {
    Bytes body(form, form + 4);
    for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
    return Chunk("RIFF", body);
}

inline Bytes Samples16(const std::vector<int>& values) {
    Bytes b;
    for (int v : values) Put16(b, unsigned(v) & 0xFFFF);
    return b;
}

inline bool WriteBytes(const std::string& path, const Bytes& b) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    if (!b.empty()) std::fwrite(b.data(), 1, b.size(), f);
    return std::fclose(f) == 0;
}

}  // namespace soundtest
