// The MIDI file reader and the sequencer, over a synthesiser that records
// what it is handed and when.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/sound/midi_file.h"
#include "platform/core/sound/sequencer.h"
#include "platform/core/sound/synth.h"
#include "platform/mci.h"
#include "platform/run.h"
#include "platform/system.h"
#include "platform/testing.h"
#include "tests/support/midi_builder.h"

namespace {

using namespace miditest;
using pf::sound::MidiPiece;

struct Handed {
    std::uint64_t frame;  // frames rendered before it
    std::uint8_t status, data1, data2;
    bool operator==(const Handed& o) const {
        return status == o.status && data1 == o.data1 && data2 == o.data2;
    }
};

struct Record {
    std::vector<Handed> handed;
    std::uint64_t frames = 0;
    int mostEvents = 0, mostNotes = 0, mostExclusives = 0;  // in front of one block
    int events = 0, notes = 0, exclusives = 0;
};
Record record;

class RecordingSynth final : public pf::sound::Synth {
public:
    void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override {
        record.handed.push_back(Handed{record.frames, status, data1, data2});
        ++record.events;
        record.notes += (status & 0xF0) == 0x90 && data2 > 0;
    }
    void SendExclusive(const std::uint8_t* bytes, std::uint32_t size) override {
        record.handed.push_back(
            Handed{record.frames, 0xF0, std::uint8_t(size), std::uint8_t(size ? bytes[0] : 0)});
        ++record.events;
        ++record.exclusives;
    }
    void Render(float* samples, int frames) override {
        std::fill(samples, samples + 2 * frames, 0.0f);
        record.mostEvents = std::max(record.mostEvents, record.events);
        record.mostNotes = std::max(record.mostNotes, record.notes);
        record.mostExclusives = std::max(record.mostExclusives, record.exclusives);
        record.events = record.notes = record.exclusives = 0;
        record.frames += std::uint64_t(frames);
    }
    void AllSoundsOff() override {}
    void AllNotesOff() override {}
    void Reset() override {}
    int ActiveVoices() override { return 0; }
    void StartPiece() override {}
};

std::unique_ptr<pf::sound::Synth> OpenRecording(int, const std::string&, std::string&) {
    return std::make_unique<RecordingSynth>();
}

Bytes Changed(Bytes b, std::size_t at, std::uint8_t value) {
    b[at] = value;
    return b;
}

Bytes Joined(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(MidiFile, WhatCannotBePlayedIsRefused) {
    const Bytes notes = Events({0x00, 0x90, 0x3C, 0x40, 0x60, 0x80, 0x3C, 0x40});
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"too short", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 1}},
        {"no MThd", Changed(MidiFile({notes}), 0, 'X')},
        {"a header of 5 bytes", Joined(Header(0, 1, 480, 5), MidiChunk("MTrk", notes))},
        {"a header longer than the file", Changed(MidiFile({notes}), 7, 0x60)},
        {"format 3", MidiFile({notes}, 480, 3)},
        {"SMPTE division", MidiFile({notes}, 0xE728)},
        {"division 0", MidiFile({notes}, 0)},
        {"no track", Header(0, 1, 480)},
        {"only other chunks", Joined(Header(0, 1, 480), MidiChunk("XFIH", notes))},
        {"an undefined status", MidiFile({Events({0x00, 0xF4, 0x00})})},
        {"a data byte over 127", MidiFile({Events({0x00, 0x90, 0x3C, 0xC0})})},
        {"running status with none before", MidiFile({Events({0x00, 0x3C, 0x40})})},
        {"a time of five bytes",
         MidiFile({Events({0x81, 0x81, 0x81, 0x81, 0x01, 0x90, 0x3C, 0x40})})},
        {"past 2^28 - 1 ticks",
         MidiFile({Events({0xFF, 0xFF, 0xFF, 0x7F, 0x90, 0x3C, 0x40, 0x01, 0x80, 0x3C, 0x40})})},
        {"one event too many", NoteFlood(int(pf::sound::MaxMidiEvents))},  // and the program change
    };
    for (const auto& c : cases) {
        MidiPiece piece;
        piece.division = 7;
        EXPECT_FALSE(pf::sound::ReadMidiFile(c.file, piece)) << c.what;
        EXPECT_EQ(piece.division, 7u) << c.what << ": left untouched";
    }
}

TEST(MidiFile, TracksMergeByTimeAndOddFormsAreRead) {
    // Track 1: running status, a text event, an escape and a tempo change
    // whose times add up, a system exclusive message; cut short in its last
    // event. Track 2: an event at time 0 and its end at tick 2000. Between
    // them a chunk of another kind, and a track length that runs past the end.
    Bytes one = Events({0x00, 0x90, 0x3C, 0x40, 0x10, 0x3E, 0x40, 0x10, 0xFF, 0x01, 0x02,
                        'h',  'i',  0x10, 0xF7, 0x01, 0x00, 0x10, 0xFF, 0x51, 0x03, 0x07,
                        0xA1, 0x20, 0x00, 0xF0, 0x03, 0x7E, 0x01, 0xF7, 0x20, 0x80});
    Bytes two = Events({0x00, 0xC1, 0x05, 0x8F, 0x50, 0xFF, 0x2F, 0x00});
    Bytes file = Joined(Joined(Joined(Header(1, 3, 96), MidiChunk("MTrk", one)),
                               MidiChunk("JUNK", Events({1, 2, 3}))),
                        MidiChunk("MTrk", two));
    MidiPiece piece;
    ASSERT_TRUE(pf::sound::ReadMidiFile(file, piece));
    EXPECT_EQ(piece.division, 96u);
    EXPECT_EQ(piece.endTick, 2000u);
    const struct {
        std::uint32_t tick;
        std::uint8_t status, data1;
        std::uint32_t value;
    } expected[] = {{0, 0x90, 0x3C, 0},
                    {0, 0xC1, 0x05, 0},
                    {16, 0x90, 0x3E, 0},
                    {64, 0xFF, 0, 500000},
                    {64, 0xF0, 0, 0}};
    ASSERT_EQ(piece.events.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(piece.events[i].tick, expected[i].tick) << i;
        EXPECT_EQ(piece.events[i].status, expected[i].status) << i;
        EXPECT_EQ(piece.events[i].data1, expected[i].data1) << i;
        EXPECT_EQ(piece.events[i].value, expected[i].value) << i;
    }
    EXPECT_EQ(piece.events[4].size, 2u) << "the closing F7 is not the message's";
    EXPECT_EQ(piece.sysex, (Bytes{0x7E, 0x01}));
}

class Sequencer : public ::testing::Test {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }
    static void Begin() {
        record = Record{};
        pf::sound::UseSynthOpener(OpenRecording);
        pf::Options o;
        o.video = "headless";
        o.virtualClock = true;
        ASSERT_TRUE(pf::Start(o));
    }
    static void End() {
        pf::Shutdown();
        pf::sound::UseSynthOpener(nullptr);
    }
    // Plays the file until count events have been handed on (or a minute of the clock).
    static void PlayUntil(const Bytes& file, std::size_t count) {
        ASSERT_EQ(pf::sound::OpenSequence(file), 0u);
        pf::sound::PlaySequence();
        for (int ms = 0; record.handed.size() < count && ms < 60000; ms += 100) pf::Sleep(100);
    }
};

// However many events fall at one time, a block is handed a bounded share;
// the rest wait, in order, and none is lost.
TEST_F(Sequencer, FloodsAreHandedOnInBoundedShares) {
    Bytes mixed;
    for (int i = 0; i < 3000; ++i)
        mixed.insert(mixed.end(),
                     {0x00, 0x91, 0x40, 0x50, 0x00, 0xB1, 0x07, 0x64, 0x00, 0xE1, 0x00, 0x40,
                      0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x00, 0x81, 0x40, 0x00});
    Bytes controllers;
    for (int i = 0; i < 6000; ++i)
        controllers.insert(controllers.end(), {0x00, 0xB2, 0x0A, std::uint8_t(i & 127)});
    const struct {
        const char* what;
        Bytes file;
        int events, notes, exclusives;  // the most in front of one block
    } floods[] = {
        {"note-ons", NoteFlood(20000), 17, 16, 0},  // the first block: the program change too
        {"controllers", MidiFile({controllers}), 32, 0, 0},
        {"notes, controllers, bends and resets", MidiFile({mixed}), 8, 2, 1},
    };
    for (const auto& f : floods) {
        End();
        Begin();
        MidiPiece piece;
        ASSERT_TRUE(pf::sound::ReadMidiFile(f.file, piece));
        PlayUntil(f.file, piece.events.size());
        ASSERT_EQ(record.handed.size(), piece.events.size()) << f.what;
        for (std::size_t i = 0; i < piece.events.size(); ++i) {
            const pf::sound::MidiEvent& e = piece.events[i];
            Handed want{0, e.status, e.status == 0xF0 ? std::uint8_t(e.size) : e.data1,
                        e.status == 0xF0 ? piece.sysex[e.value] : e.data2};
            ASSERT_EQ(record.handed[i], want) << f.what << ": event " << i;
        }
        EXPECT_EQ(record.mostEvents, f.events) << f.what;
        EXPECT_EQ(record.mostNotes, f.notes) << f.what;
        EXPECT_EQ(record.mostExclusives, f.exclusives) << f.what;
    }
}

// An event is handed on in front of the first block (of at most 64 frames,
// at 44.1 kHz) that starts at its time or later, by the tempo in force.
TEST_F(Sequencer, EventsFallAtTheirTimes) {
    Bytes track = Events({0x00, 0x90, 0x3C, 0x40,                    // tick 0: frame 0
                          0x83, 0x60, 0x80, 0x3C, 0x40,              // tick 480: frame 22050
                          0x00, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90,  // a tempo twice as fast
                          0x83, 0x60, 0x90, 0x3E, 0x40,              // tick 960: frame 33075
                          0x00, 0xFF, 0x2F, 0x00});
    PlayUntil(MidiFile({track}), 3);
    ASSERT_EQ(record.handed.size(), 3u);
    const std::uint64_t at[] = {0, 22050, 33075};
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(record.handed[i].frame, at[i]) << i;
        EXPECT_LT(record.handed[i].frame, at[i] + 64) << i;
    }
    EXPECT_EQ(record.handed[2].data1, 0x3E);
}

}  // namespace
