// Standard MIDI files made in memory, for the sequencer's tests and the fuzz seeds.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace miditest {

using Bytes = std::vector<std::uint8_t>;

inline void PutBe(Bytes& b, std::uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) b.push_back(std::uint8_t(v >> (8 * i)));
}

// A chunk: its id, its size (the body's unless claimed) and the body.
inline Bytes MidiChunk(const char* id, const Bytes& body, std::int64_t claimed = -1) {
    Bytes b(id, id + 4);
    PutBe(b, claimed < 0 ? std::uint32_t(body.size()) : std::uint32_t(claimed), 4);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

inline Bytes Header(unsigned format, unsigned tracks, unsigned division, std::uint32_t size = 6) {
    Bytes body;
    PutBe(body, format, 2);
    PutBe(body, tracks, 2);
    PutBe(body, division, 2);
    body.resize(size, 0);
    return MidiChunk("MThd", body);
}

// A track's events as written (times, statuses, data).
inline Bytes Events(std::initializer_list<int> bytes) { return Bytes(bytes.begin(), bytes.end()); }

inline Bytes EndOfTrack() { return Events({0x00, 0xFF, 0x2F, 0x00}); }

// A file of one header and tracks, each given whole (end of track included or not).
inline Bytes MidiFile(const std::vector<Bytes>& tracks, unsigned division = 480,
                      unsigned format = 1) {
    Bytes b = Header(format, unsigned(tracks.size()), division);
    for (const Bytes& t : tracks) {
        Bytes c = MidiChunk("MTrk", t);
        b.insert(b.end(), c.begin(), c.end());
    }
    return b;
}

// count note-ons of middle C at time 0 on channel 1, after a program change,
// written with running status, and the end of the track at time 0.
inline Bytes NoteFlood(int count) {
    Bytes t = Events({0x00, 0xC0, 0x00, 0x00, 0x90, 0x3C, 0x64});
    for (int i = 1; i < count; ++i) t.insert(t.end(), {0x00, 0x3C, 0x64});
    Bytes end = EndOfTrack();
    t.insert(t.end(), end.begin(), end.end());
    return MidiFile({t}, 480, 0);
}

}  // namespace miditest
