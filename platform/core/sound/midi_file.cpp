// The MIDI file reader: chunks by their headers, events by their status
// bytes, the tracks' events merged by time.
#include "platform/core/sound/midi_file.h"

#include <algorithm>
#include <cstring>

namespace pf::sound {
namespace {

constexpr std::uint32_t MaxTick = 0x0FFFFFFF;  // the largest four-byte time

std::uint32_t Be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// An event read, the end-of-track event, the track cut short, or a fault.
enum class Read { Event, Finished, Cut, Bad };

// One track's events, from p to end, appended to the piece.
class Track {
public:
    Track(const std::uint8_t* p, const std::uint8_t* end, MidiPiece& piece)
        : p_(p), end_(end), piece_(piece) {}

    bool Copy() {
        Read r;
        while ((r = Next()) == Read::Event) {}
        piece_.endTick = std::max(piece_.endTick, tick_);
        return r != Read::Bad;
    }

private:
    // A variable-length number of at most four bytes: Event, Cut when cut
    // short, Bad when longer.
    Read Number(std::uint32_t& v) {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            if (p_ >= end_) return Read::Cut;
            std::uint8_t b = *p_++;
            v = v << 7 | (b & 0x7F);
            if (!(b & 0x80)) return Read::Event;
        }
        return Read::Bad;
    }

    bool Add(std::uint8_t status, std::uint8_t data1, std::uint8_t data2, std::uint32_t value,
             std::uint32_t size) {
        if (piece_.events.size() >= MaxMidiEvents) return false;
        piece_.events.push_back(MidiEvent{tick_, status, data1, data2, value, size});
        return true;
    }

    Read Next() {
        std::uint32_t delta;
        if (Read r = Number(delta); r != Read::Event) return r;
        if (delta > MaxTick - tick_) return Read::Bad;
        std::uint32_t before = tick_;
        tick_ += delta;
        Read r = Read::Cut;
        if (p_ < end_) {
            std::uint8_t status = *p_;
            if (status & 0x80) ++p_;
            else if (running_) status = running_;
            else return Read::Bad;
            r = status < 0xF0 ? Channel(status) : status == 0xFF ? Meta() : Exclusive(status);
        }
        if (r == Read::Cut) tick_ = before;  // the track ends with its last whole event
        return r;
    }

    Read Channel(std::uint8_t status) {
        running_ = status;
        // Program change and channel pressure have one data byte, the others two.
        std::size_t size = (status & 0xE0) == 0xC0 ? 1 : 2;
        if (std::size_t(end_ - p_) < size) return Read::Cut;
        for (std::size_t i = 0; i < size; ++i)
            if (p_[i] & 0x80) return Read::Bad;
        if (!Add(status, p_[0], size == 2 ? p_[1] : 0, 0, 0)) return Read::Bad;
        p_ += size;
        return Read::Event;
    }

    Read Meta() {
        if (p_ >= end_) return Read::Cut;
        std::uint8_t type = *p_++;
        std::uint32_t length;
        if (Read r = Number(length); r != Read::Event) return r;
        if (length > std::size_t(end_ - p_)) return Read::Cut;
        if (type == 0x2F) return Read::Finished;
        if (type == 0x51 && length == 3) {
            std::uint32_t tempo = std::uint32_t(p_[0]) << 16 | std::uint32_t(p_[1]) << 8 | p_[2];
            if (tempo > 0 && !Add(0xFF, 0, 0, tempo, 0)) return Read::Bad;
        }
        p_ += length;
        return Read::Event;
    }

    Read Exclusive(std::uint8_t status) {
        if (status != 0xF0 && status != 0xF7) return Read::Bad;
        std::uint32_t length;
        if (Read r = Number(length); r != Read::Event) return r;
        if (length > std::size_t(end_ - p_)) return Read::Cut;
        if (status == 0xF0) {
            std::uint32_t size = length > 0 && p_[length - 1] == 0xF7 ? length - 1 : length;
            if (!Add(0xF0, 0, 0, std::uint32_t(piece_.sysex.size()), size)) return Read::Bad;
            piece_.sysex.insert(piece_.sysex.end(), p_, p_ + size);
        }
        p_ += length;
        return Read::Event;
    }

    const std::uint8_t* p_;
    const std::uint8_t* end_;
    MidiPiece& piece_;
    std::uint32_t tick_ = 0;
    std::uint8_t running_ = 0;
};

}  // namespace

bool ReadMidiFile(const std::vector<std::uint8_t>& file, MidiPiece& out) {
    const std::size_t size = file.size();
    const std::uint8_t* b = file.data();
    if (size < 14 || std::memcmp(b, "MThd", 4) != 0) return false;
    std::uint32_t headerSize = Be32(b + 4);
    unsigned format = unsigned(b[8]) << 8 | b[9];
    unsigned declared = unsigned(b[10]) << 8 | b[11];
    unsigned division = unsigned(b[12]) << 8 | b[13];
    if (headerSize < 6 || headerSize > size - 8 || format > 2 || division == 0 ||
        (division & 0x8000))
        return false;
    MidiPiece piece;
    piece.division = division;
    std::size_t at = 8 + std::size_t(headerSize);
    unsigned tracks = 0;
    while (tracks < declared && size - at >= 8) {
        std::size_t length = Be32(b + at + 4), data = at + 8;
        std::size_t end = length > size - data ? size : data + length;
        if (std::memcmp(b + at, "MTrk", 4) == 0) {
            if (!Track(b + data, b + end, piece).Copy()) return false;
            ++tracks;
        }
        at = end;
    }
    if (tracks == 0) return false;
    // Tracks were appended in order, so at one time the earlier track's come first.
    std::stable_sort(piece.events.begin(), piece.events.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
    out = std::move(piece);
    return true;
}

}  // namespace pf::sound
