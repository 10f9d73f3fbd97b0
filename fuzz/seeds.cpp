#include "fuzz/seeds.h"

#include <algorithm>
#include <cstring>

#include "platform/resources.h"
#include "resources/resources.h"
#include "tests/bmp/bmp_builder.h"
#include "tests/support/midi_builder.h"
#include "tests/support/wave_builder.h"

namespace fuzz {
namespace {

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Texts joined with a 0 byte after each.
Bytes Texts(std::initializer_list<const char*> texts) {
    Bytes out;
    for (const char* t : texts) {
        out.insert(out.end(), t, t + std::strlen(t));
        out.push_back(0);
    }
    return out;
}

// Values stay below modulo, so with modulo 1 << bits they fit the depth and the palette. At x = 4,
// y = 2 the sum is 34, which gives 0 for modulo 2 and 2 for modulo 16.
bmptest::Grid Pattern(int width, int height, std::uint32_t modulo) {
    bmptest::Grid rows(std::size_t(height), std::vector<std::uint32_t>(std::size_t(width), 0));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) rows[std::size_t(y)][std::size_t(x)] = std::uint32_t(x * 7 + y * 3) % modulo;
    return rows;
}

}  // namespace

Seeds BmpSeeds() {
    using namespace bmptest;
    Seeds seeds;
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        for (bool topDown : {false, true}) {
            Dib d;
            d.width = 5;
            d.height = topDown ? -3 : 3;
            d.bits = std::uint16_t(bits);
            if (bits <= 8) d.palette = MakePalette(1 << bits);
            // The pattern has 3 rows even when the header says -3, as the sign only tells that the
            // top row is stored first. The shift is kept to palette depths because 1u << 32 is
            // undefined.
            d.pixels = PackRows(bits, Pattern(5, 3, bits <= 8 ? 1u << bits : 0xFFFFFF), topDown);
            seeds.push_back({"rgb" + std::to_string(bits) + (topDown ? "-top-down" : ""), Build(d)});
        }
    }
    for (std::uint32_t header : {12u, 108u, 124u}) {
        Dib d;
        d.headerSize = header;
        d.width = 4;
        d.height = 2;
        d.palette = MakePalette(256);
        // The depth in the header is left at the builder's default, which must agree with the 8
        // given here.
        d.pixels = PackRows(8, Pattern(4, 2, 256), false);
        seeds.push_back({"header" + std::to_string(header), Build(d)});
    }
    for (int bits : {16, 32}) {
        Dib d;
        d.width = 3;
        d.height = 2;
        d.bits = std::uint16_t(bits);
        d.compression = 3;
        // The 16-bit masks split a pixel into 5, 6 and 5 bits; the 32-bit ones take a byte for
        // each colour.
        d.masks = bits == 16 ? std::array<std::uint32_t, 3>{0xF800, 0x07E0, 0x001F}
                             : std::array<std::uint32_t, 3>{0xFF0000, 0xFF00, 0xFF};
        d.fileHeader = false;
        d.pixels = PackRows(bits, Pattern(3, 2, 0xFFFF), false);
        seeds.push_back({"bitfields" + std::to_string(bits), Build(d)});
    }
    Dib rle8;
    rle8.width = 6;
    rle8.height = 3;
    rle8.compression = 1;
    rle8.palette = MakePalette(16);
    // Row 0 is three 1s and two 4s, then end of line. Row 1 is a literal run 5, 6, 7 with a pad
    // byte, as literal runs fill an even number of bytes. The delta 0, 2, 1, 1 moves from column 3
    // of row 1 to column 4 of row 2, where two 9s reach the width of 6. 0, 1 ends the picture.
    rle8.pixels = {3, 1, 2, 4, 0, 0, 0, 3, 5, 6, 7, 0, 0, 2, 1, 1, 2, 9, 0, 0, 0, 1};
    seeds.push_back({"rle8", Build(rle8)});
    Dib rle4 = rle8;
    rle4.bits = 4;
    rle4.compression = 2;
    // A count repeats a pair of nibbles, so 5, 0x12 gives 1 2 1 2 1. The literal run of four
    // nibbles fills two bytes and needs no pad.
    rle4.pixels = {5, 0x12, 0, 4, 0x34, 0x56, 0, 0, 6, 0xAB, 0, 1};
    seeds.push_back({"rle4", Build(rle4)});
    // The program's own pictures.
    RegisterResources();
    for (const char* name : {"BITMAP1", "BITMAP2", "BITMAP3"}) {
        HRSRC r = FindResource(nullptr, name, RT_BITMAP);
        const auto* p = static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, r)));
        if (p) seeds.push_back({name, Bytes(p, p + SizeofResource(nullptr, r))});
    }
    return seeds;
}

// A control byte (see bitmap_load.cpp) before each picture.
Seeds BitmapLoadSeeds() {
    Seeds seeds;
    const std::uint8_t controls[] = {0x00, 0x01, 0x0A, 0x3B, 0xF4, 0x16};
    std::size_t i = 0;
    for (auto& [name, bytes] : BmpSeeds()) {
        if (bytes.size() > 4096) continue;
        // The index moves on only for pictures that are kept, so the controls go round in order
        // and the seventh kept picture gets 0x00 again.
        Bytes seed{controls[i++ % sizeof controls]};
        seed.insert(seed.end(), bytes.begin(), bytes.end());
        seeds.push_back({name, seed});
    }
    return seeds;
}

Seeds SaveFileSeeds() {
    Seeds seeds;
    const std::pair<const char*, const char*> names[] = {
        {"taro", "TARO      "},     {"ten-letters", "ABCDEFGHIJ"}, {"inner-blank", "AB CDEFGHI"},
        {"blanks", "          "},   {"digits", "2024 HI   "},    {"sjis", "\x83\x82\x83\x8A\x83\x78    "},
    };
    for (const auto& [file, name] : names) {
        Bytes save(1136, 0);
        // Exactly 10 bytes go to offset 16, without the terminator, so a name in the table must be
        // padded with blanks to ten bytes; the Shift-JIS one is three 2-byte characters and four
        // blanks.
        std::memcpy(save.data() + 16, name, 10);
        seeds.push_back({file, save});
    }
    Bytes paced(1136, 0);
    std::memcpy(paced.data() + 16, "PACE      ", 10);
    // Every third frame lasts no time; the others grow from 6 (0.12 s) to 124 (2.48 s), still
    // within a byte. The target runs at most 100 frames, so the last 20 bytes go unread.
    for (int i = 0; i < 120; ++i) paced.push_back(std::uint8_t(i % 3 == 0 ? 0 : 5 + i));
    seeds.push_back({"paced", paced});
    // Ends four bytes into the ten-byte name.
    seeds.push_back({"short", Bytes(20, 'A')});
    seeds.push_back({"empty", Bytes{}});
    return seeds;
}

// The "keys" seed writes one key as 0x41 and as 65, to cover both number forms; "bad" leaves out
// the argument of keydown.
Seeds InputScriptSeeds() {
    return {
        {"keys", Text("# keys\n0 keydown 0x41\n1 keyup 65\n2 syskeydown 18\n")},
        {"mouse", Text("3 mousemove -5 7\n4 lbuttondown 10 20\n4 lbuttonup 10 20\n5 rbuttondown 1 2\n"
                       "5 rbuttonup 1 2\n6 mbuttondown 0 0\n")},
        {"dialog", Text("0 dlgclose\n0 dlgcommand 1000\n1 activate 0\n2 activate 1\n9 close\n")},
        {"bad", Text("1 keydown\n")},
    };
}

// The program name is not listed, since the target puts it first itself. In "saver" the long
// options stop at "/s", so 100 and 20 can be compared with what Written reads; the "--" in "all"
// makes the target return before that comparison.
Seeds OptionsSeeds() {
    return {
        {"saver", Texts({"--video=headless", "--frames=100", "--tick=20", "/s"})},
        {"all", Texts({"--video=headless", "--tick-start=4294967000", "--epoch=902577600",
                       "--windows-dir=/tmp/w", "--input=/tmp/s", "--msgbox=yes", "--record=/tmp/r",
                       "--lose-surfaces=3,10", "--audio=none", "--window-id=0x400EE5", "--root",
                       "--fail-display=CreateSurface", "--", "/c:123"})},
        {"help", Texts({"--help"})},
        {"preview", Texts({"/p", "1234"})},
    };
}

// Each list is program path, data directory, file name. The closing 0 is also the byte that sizes
// the target's short buffer: 1 + 0 % 40 = 1, room for the terminator alone. In "sjis" the pair 95
// 5C ends in the code of a backslash, which a bytewise search would take for a separator.
Seeds PathsSeeds() {
    return {
        {"windows", Texts({"C:\\APPS\\GAME\\SAVER.SCR", "D:\\DATA\\", "gfx\\pic.bmp"})},
        {"posix", Texts({"/opt/x/y/morivel", "/data", "UPPER.BMP"})},
        {"sjis", Texts({"C:\\\x95\x5C\\Z.SCR", "D:\\\x93\xFA\x96\x7B", "\x95\x5C\\x.bmp"})},
        {"utf8", Texts({"/home/jos\xC3\xA9/morivel", "/tmp/\xF0\x9F\x8E\xAE", "\xE9t\xE9\r\n"})},
    };
}

// A control byte (see wave_load.cpp) before each file.
Seeds WaveLoadSeeds() {
    using namespace soundtest;
    // Both ends of the 16-bit range are among the six samples.
    const Bytes samples = Samples16({0, 1000, -1000, 32767, -32768, 5});
    const std::pair<const char*, Bytes> files[] = {
        {"mono16", Riff({Chunk("fmt ", Format(1, 22050, 16)), Chunk("data", samples)})},
        {"stereo8", Riff({Chunk("fmt ", Format(2, 11025, 8)), Chunk("data", Bytes{1, 2, 3, 4, 250, 128})})},
        {"data-first", Riff({Chunk("data", samples), Chunk("fmt ", Format(1, 44100, 16, 18))})},
        {"odd-chunk", Riff({Chunk("LIST", Bytes{1, 2, 3}), Chunk("fmt ", Format(1, 8000, 8)),
                            Chunk("data", Bytes{9, 8, 7})})},
        {"extensible", Riff({Chunk("fmt ", Format(2, 48000, 16, 40, 0xFFFE)), Chunk("data", samples)})},
    };
    Seeds seeds;
    std::uint8_t control = 0;
    for (const auto& [name, bytes] : files) {
        for (std::uint8_t road : {0, 1}) {
            // The product is even, so the low bit is free for the road. The fourth seed has
            // control 3: 3 * 22 | 1 = 67, which WaveLoad reads as a file, 2 buffers and a loop
            // argument of 2. The largest is 199, still a byte.
            Bytes seed{std::uint8_t(control++ * 22 | road)};
            seed.insert(seed.end(), bytes.begin(), bytes.end());
            seeds.push_back({std::string(name) + (road ? "-file" : "-resource"), seed});
        }
    }
    RegisterResources();
    HRSRC r = FindResource(nullptr, "SAMPLE", "WAVE");
    const auto* p = static_cast<const std::uint8_t*>(LockResource(LoadResource(nullptr, r)));
    if (p) {
        Bytes seed{1};
        // A longer sound is cut, so its chunk lengths may then reach past the end of the seed.
        seed.insert(seed.end(), p, p + std::min<DWORD>(SizeofResource(nullptr, r), 4096));
        seeds.push_back({"sample", seed});
    }
    return seeds;
}

// Commands, then a 0 byte and a small MIDI piece: one track of two notes.
Seeds MciSeeds() {
    // The track length of 20 counts the five events of four bytes each, the end-of-track event
    // included; it must change with them.
    Bytes midi = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0, 20,
                  0, 0x90, 60, 100, 48, 0x80, 60, 0, 0, 0x90, 64, 100, 48, 0x80, 64, 0, 0, 0xFF, 0x2F, 0};
    auto seed = [&](const char* commands) {
        Bytes b = Text(commands);
        // The target looks for the first 0 to end the commands, so the text before it may hold
        // none.
        b.push_back(0);
        b.insert(b.end(), midi.begin(), midi.end());
        return b;
    };
    return {
        {"play", seed("open %p type sequencer alias music\nplay music notify\nstatus music mode\n"
                      "seek music to start\nstop music\nclose music")},
        {"by-extension", seed("open %p\nplay %p\nseek %p to end\nclose %p")},
        {"quoted", seed("open \"%p\" alias \"a b\"\nstatus \"a b\" mode\nclose \"a b\"")},
        {"errors", seed("play nothing\nopen\nopen x.wav\nopen %p type cdaudio\nstatus\nfly")},
    };
}

// Standard MIDI files: a melody with a tempo change, two tracks with what a
// General MIDI file starts with, and 128 note-ons at time 0 in a piece of no
// length.
Seeds MidiSeeds() {
    using namespace miditest;
    Bytes melody =
        Events({0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0x90, 60,   100,  0x60, 0x80,
                60,   0,    0x00, 0x90, 64,   100,  0x60, 64,   0,    0x00, 0xFF, 0x2F, 0x00});
    Bytes setup =
        Events({0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x00, 0xB0, 0x07, 100,  0x00, 0x0A,
                64,   0x00, 0xC0, 0x05, 0x00, 0xFF, 0x03, 0x01, 'a',  0x00, 0xFF, 0x2F, 0x00});
    Bytes part = Events(
        {0x00, 0x91, 62, 90, 0x30, 0xE1, 0x00, 0x50, 0x30, 0x81, 62, 0x40, 0x00, 0xFF, 0x2F, 0x00});
    return {
        {"melody", MidiFile({melody}, 96, 0)},
        {"tracks", MidiFile({setup, part})},
        {"flood", NoteFlood(128)},
    };
}

}  // namespace fuzz
