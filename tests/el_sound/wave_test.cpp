// The RIFF WAVE reader: its chunk rules and its clean failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "el/sound/sound.h"
#include "tests/support/wave_builder.h"

using namespace soundtest;

namespace {

// The tests build RIFF files in memory and pass them to ReadBytes, which writes the bytes to a
// temporary path, runs elSound::ReadWave on it and copies what came back. ReadBytes itself checks
// that a failed read clears its outputs, so the tests compare just the result code and the copied
// bytes. The missing-file test calls the reader directly, because ReadBytes has to create its file
// first.
struct Read {
    int result = -1;
    std::uint32_t size = 99;
    Bytes format, data;
};

Read ReadBytes(const Bytes& file) {
    std::string path = testing::TempDir() + "read.wav";
    EXPECT_TRUE(WriteBytes(path, file));
    Read r;
    BYTE *format = reinterpret_cast<BYTE*>(1), *data = reinterpret_cast<BYTE*>(1);
    r.result = elSound::ReadWave(path.c_str(), &r.size, &format, &data);
    std::remove(path.c_str());
    if (r.result == 0) {
        std::size_t extra = format[16] | format[17] << 8;
        r.format.assign(format, format + 18 + extra);
        r.data.assign(data, data + r.size);
    } else {
        EXPECT_EQ(format, nullptr);
        EXPECT_EQ(data, nullptr);
        EXPECT_EQ(r.size, 0u);
    }
    std::free(format);
    std::free(data);
    return r;
}

const Bytes Pcm = Format(1, 22050, 16);
// Four 16-bit samples make 8 bytes, so a data chunk claiming 18 runs past the end of the file.
const Bytes Data = Samples16({1, -2, 3, -4});

TEST(ReadWave, ChunkRules) {
    struct Case {
        const char* what;
        Bytes file;
        int result;
        std::size_t formatBytes;
    };
    Bytes nonPcm = Format(1, 22050, 16, 16, 2);
    Put16(nonPcm, 2);  // cbSize
    nonPcm.insert(nonPcm.end(), {0xAB, 0xCD});
    const Case cases[] = {
        {"canonical", Riff({Chunk("fmt ", Pcm), Chunk("data", Data)}), 0, 18},
        {"data before fmt", Riff({Chunk("data", Data), Chunk("fmt ", Pcm)}), 0, 18},
        {"odd chunks with their pad bytes", Riff({Chunk("LIST", {1, 2, 3}), Chunk("fmt ", Pcm),
                                                 Chunk("junk", {9}), Chunk("data", Data)}), 0, 18},
        {"18-byte PCM fmt: no extra bytes", Riff({Chunk("fmt ", Format(1, 22050, 16, 18)), Chunk("data", Data)}), 0, 18},
        {"non-PCM fmt with two extra bytes", Riff({Chunk("fmt ", nonPcm), Chunk("data", Data)}), 0, 20},
        {"14-byte fmt", Riff({Chunk("fmt ", Format(1, 22050, 16, 14)), Chunk("data", Data)}), 1, 0},
        {"no fmt", Riff({Chunk("data", Data)}), 1, 0},
        {"no data", Riff({Chunk("fmt ", Pcm)}), 1, 0},
        {"not WAVE", Riff({Chunk("fmt ", Pcm), Chunk("data", Data)}, "AVI "), 1, 0},
        {"data a little longer than the file", Riff({Chunk("fmt ", Pcm), Chunk("data", Data, 18)}), 1, 0},
        // Refused before anything of that size is allocated (the sanitizer build would stop on it).
        {"data claiming 4 GiB", Riff({Chunk("fmt ", Pcm), Chunk("data", Data, 0xFFFFFFF0)}), 1, 0},
        {"empty file", Bytes{}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Read r = ReadBytes(c.file);
        ASSERT_EQ(r.result, c.result);
        if (c.result != 0) continue;
        // This has to stop the test on a wrong length, since the rate check below indexes into the
        // block.
        ASSERT_EQ(r.format.size(), c.formatBytes);
        EXPECT_EQ(r.data, Data);
        EXPECT_EQ(r.size, Data.size());
        // 22050 is 0x5622, stored as 22 56, so the two low bytes of the rate are enough.
        EXPECT_EQ(r.format[4] | r.format[5] << 8, 22050);  // nSamplesPerSec
    }
}

TEST(ReadWave, KeepsTheFormatFieldsAndTheExtraBytes) {
    Bytes nonPcm = Format(2, 8000, 8, 16, 0x11);
    Put16(nonPcm, 2);
    nonPcm.insert(nonPcm.end(), {0xAB, 0xCD});
    // Three data bytes make an odd chunk; the reported size must be 3, without a pad byte.
    Read r = ReadBytes(Riff({Chunk("fmt ", nonPcm), Chunk("data", {7, 8, 9})}));
    ASSERT_EQ(r.result, 0);
    Bytes expected(nonPcm.begin(), nonPcm.begin() + 16);
    expected.insert(expected.end(), {2, 0, 0xAB, 0xCD});
    EXPECT_EQ(r.format, expected);
    EXPECT_EQ(r.data, (Bytes{7, 8, 9}));
}

// A file as long as its data chunk claims (sparse: nothing past the header is
// written) but over what a sound buffer takes is refused before it is read.
TEST(ReadWave, DataOverTheBufferLimitIsNotRead) {
    for (std::uint32_t claimed : {DSBSIZE_MAX + 1, 0xFFFFFFF0u}) {
        std::string path = testing::TempDir() + "sparse.wav";
        Bytes head = Riff({Chunk("fmt ", Pcm), Chunk("data", {}, claimed)});
        ASSERT_TRUE(WriteBytes(path, head));
        ASSERT_EQ(truncate(path.c_str(), off_t(head.size()) + off_t(claimed)), 0);
        std::uint32_t size = 5;
        BYTE *format = nullptr, *data = nullptr;
        EXPECT_EQ(elSound::ReadWave(path.c_str(), &size, &format, &data), 1) << claimed;
        EXPECT_EQ(data, nullptr);
        std::free(data);
        std::remove(path.c_str());
    }
}

TEST(ReadWave, MissingFile) {
    // A nonzero start shows that the failing call writes the size.
    std::uint32_t size = 5;
    BYTE *format = nullptr, *data = nullptr;
    EXPECT_EQ(elSound::ReadWave("/nonexistent/morivel.wav", &size, &format, &data), 1);
    EXPECT_EQ(size, 0u);
}

}  // namespace
