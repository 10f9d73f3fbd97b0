// Standard MIDI files, read into the events the sequencer plays.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pf::sound {

// Pieces with more events than this are refused.
constexpr std::size_t MaxMidiEvents = std::size_t(1) << 20;

struct MidiEvent {
    std::uint32_t tick;
    std::uint8_t status;        // a channel message's, 0xF0 system exclusive, 0xFF tempo
    std::uint8_t data1, data2;  // a channel message's data bytes
    std::uint32_t value;        // tempo: microseconds a quarter note; F0: where its bytes start
    std::uint32_t size;         // F0: how many bytes
};

struct MidiPiece {
    unsigned division = 0;          // ticks a quarter note
    std::uint32_t endTick = 0;      // the latest end of a track
    std::vector<MidiEvent> events;  // every track's, by time; at one time, by track
    // The system exclusive messages' bytes, without F0 and a closing F7.
    std::vector<std::uint8_t> sysex;
};

// Kept: channel messages, system exclusive messages (F0) and tempo changes;
// other meta events, escapes (F7) and chunks other than MTrk are passed over.
// A track cut short ends after its last whole event. False for what cannot be
// played: no "MThd" header, a format above 2, SMPTE or zero division, no
// track, an undefined status, a data byte with its top bit set, running
// status with none before, a time past 2^28 - 1 ticks, or more than
// MaxMidiEvents events.
bool ReadMidiFile(const std::vector<std::uint8_t>& file, MidiPiece& out);

}  // namespace pf::sound
