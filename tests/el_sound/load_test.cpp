// Sound objects: where the sample comes from, which slot it takes, the
// errors, the reload and the synchronous play.
#include <functional>

#include "el/system/paths.h"
#include "platform/resources.h"
#include "sound_fixture.h"
#include "tests/support/wave_builder.h"

using namespace soundtest;
using elSound::SoundTable;

namespace {

// A char8_t literal does not convert to std::string, so its bytes are reinterpreted for the search
// in the captured text.
std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// A mono 16-bit WAVE image of rate Hz holding these samples.
Bytes Image(std::uint32_t rate, const std::vector<int>& samples, unsigned bits = 16) {
    return Riff({Chunk("fmt ", Format(1, rate, bits)), Chunk("data", Samples16(samples))});
}

// Puts samples where a load can find them, as resources or as files beside the program, and cleans
// up after itself. Most tests give each source its own sample rate, so the base frequency tells
// which one was used.
class Loading : public SoundRun {
protected:
    void TearDown() override {
        // Files are looked up before resources, so one left behind could win over the resource of
        // a later test.
        for (const std::string& f : files_) std::remove(f.c_str());
        SoundRun::TearDown();
    }
    void AddWave(const char* name, const Bytes& image, const char* type = "WAVE") {
        images_.push_back(std::make_unique<Bytes>(image));
        // Only a pointer and a size are handed over, so images_ holds the bytes until the test
        // object is gone.
        pf::AddResource(type, name, images_.back()->data(), images_.back()->size());
    }
    void FileNextToProgram(const char* name, const Bytes& image) {
        // The name is noted before the write, so that TearDown also removes a file whose writing
        // failed halfway.
        files_.push_back(std::string(elSystem::ProgramDir(0)) + name);
        ASSERT_TRUE(WriteBytes(files_.back(), image));
    }
    // Returns what the action wrote to stderr, where the library's error messages appear in these
    // runs. Checks made inside the action still count for the test.
    static std::string ErrorsOf(const std::function<void()>& action) {
        ::testing::internal::CaptureStderr();
        action();
        return ::testing::internal::GetCapturedStderr();
    }
    static DWORD BufferFrequency(int slot, int b) {
        DWORD f = 0;
        // Asks the buffer itself, not the table's record.
        SoundTable[slot].Buffers[b]->GetFrequency(&f);
        return f;
    }
    std::vector<std::unique_ptr<Bytes>> images_;
    std::vector<std::string> files_;
};

TEST_F(Loading, SlotsAreTakenLowestFirst) {
    AddWave("TICK", Image(11025, {100, 200}));
    // Slot 0 is a valid result and also what a failed load returns, so the failure checks below
    // rely on the message or on the table.
    EXPECT_EQ(elSound::LoadObject("TICK", 1), 0);  // the same value as a failure
    EXPECT_EQ(elSound::LoadObject("TICK", 1), 1);  // the same name twice: two objects
    EXPECT_EQ(elSound::LoadObject("TICK", 1), 2);
    elSound::ReleaseObject(1);
    // The gap at slot 1 is filled before slot 3 is touched.
    EXPECT_EQ(elSound::LoadObject("TICK", 1), 1);
    // Takes all the slots that remain, so the next load finds the table full.
    for (int n = 3; n < elSound::SoundCount; ++n) ASSERT_EQ(elSound::LoadObject("TICK", 1), n);
    std::string shown = ErrorsOf([] { EXPECT_EQ(elSound::LoadObject("TICK", 1), 0); });
    EXPECT_NE(shown.find(U8(u8"elSound::LoadObject : オブジェクト数が多すぎます")), std::string::npos);
}

TEST_F(Loading, NamesUpToThirtyCharacters) {
    std::string thirty(30, 'W');
    AddWave(thirty.c_str(), Image(11025, {1, 2}));
    EXPECT_EQ(elSound::LoadObject(thirty.c_str(), 1), 0);
    EXPECT_STREQ(SoundTable[0].Name, thirty.c_str());
    std::string shown = ErrorsOf([] { EXPECT_EQ(elSound::LoadObject(std::string(31, 'W').c_str(), 1), 0); });
    EXPECT_NE(shown.find(U8(u8"elSound::LoadObject : ファイル名またはリソース名が長すぎます")), std::string::npos);
    // The name that is too long is turned down before a slot is taken.
    EXPECT_EQ(SoundTable[1].InUse, 0);
}

TEST_F(Loading, FileFirstThenWaveThenRawResources) {
    AddWave("BOTH", Image(11025, {1, 2}));
    FileNextToProgram("BOTH", Image(8000, {1, 2, 3}));
    int n = elSound::LoadObject("BOTH", 1);
    EXPECT_EQ(SoundTable[n].BaseFrequency, 8000);  // the file won

    // This file has no data chunk, so it cannot be used as a sound. The load must go on without
    // giving up, and as no WAVE resource has this name, the raw one is found.
    FileNextToProgram("DAMAGED", Riff({Chunk("fmt ", Format(1, 8000, 16, 14))}));
    AddWave("DAMAGED", Image(16000, {1, 2}), RT_RCDATA);
    n = elSound::LoadObject("DAMAGED", 1);  // silently on to the resources
    EXPECT_EQ(SoundTable[n].BaseFrequency, 16000);

    std::string shown = ErrorsOf([] { EXPECT_EQ(elSound::LoadObject("NOWHERE", 1), 0); });
    EXPECT_NE(shown.find(U8(u8"elSound::LoadObject : WAVEリソースが見つかりません")), std::string::npos);
    // A resource shorter than the samples it claims is not read past its end.
    Bytes cut = Image(11025, {1, 2, 3, 4});
    // The four samples need 8 bytes after the headers, and the cut takes away the last of them
    // while the data chunk still claims its full length.
    cut.resize(46);
    AddWave("CUT", cut);
    shown = ErrorsOf([] { EXPECT_EQ(elSound::LoadObject("CUT", 1), 0); });
    EXPECT_NE(shown.find(U8(u8"WAVEリソースが見つかりません")), std::string::npos);
}

TEST_F(Loading, EveryBufferHoldsTheWholeSample) {
    AddWave("TRIO", Image(22050, {10, 20, 30, 40}));
    int n = elSound::LoadObject("TRIO", 3);
    const elSound::SoundSlot& s = SoundTable[n];
    EXPECT_EQ(s.BufferCount, 3);
    EXPECT_EQ(s.Cursor, 0);
    EXPECT_EQ(s.BaseFrequency, 22050);
    for (int b = 0; b < 3; ++b) {
        void *p1 = nullptr, *p2 = nullptr;
        DWORD n1 = 0, n2 = 0;
        // Four 16-bit samples are 8 bytes. A lock of the whole buffer from 0 does not wrap, so the
        // first part holds everything.
        ASSERT_EQ(s.Buffers[b]->Lock(0, 8, &p1, &n1, &p2, &n2, 0), DS_OK);
        EXPECT_EQ(Bytes(static_cast<BYTE*>(p1), static_cast<BYTE*>(p1) + n1), Samples16({10, 20, 30, 40}));
        s.Buffers[b]->Unlock(p1, n1, p2, n2);
        EXPECT_EQ(s.Frequency[b], 22050);
        // The OR is zero only when volume and pan are both zero.
        EXPECT_EQ(s.Volume[b] | s.Pan[b], 0);
    }
    EXPECT_EQ(s.Buffers[3], nullptr);
}

TEST_F(Loading, BufferThatCannotBeMadeFreesWhatWasMade) {
    // The image is well formed, so the load gets as far as making buffers, and it is the 24-bit
    // format that is refused there.
    AddWave("DEEP", Riff({Chunk("fmt ", Format(1, 22050, 24)), Chunk("data", Bytes(6, 0))}));
    // The count is compared with its earlier value because the primary buffer is alive as well.
    int before = pf::LiveSoundBufferCount();
    std::string shown = ErrorsOf([] { EXPECT_EQ(elSound::LoadObject("DEEP", 2), 0); });
    EXPECT_NE(shown.find(U8(u8"elSound::LoadObject : サウンドバッファが生成できません")), std::string::npos);
    EXPECT_EQ(SoundTable[0].InUse, 0);
    EXPECT_EQ(SoundTable[0].Name[0], '\0');
    EXPECT_EQ(pf::LiveSoundBufferCount(), before);
}

TEST_F(Loading, ReloadBringsBackEveryObjectWithItsSettings) {
    AddWave("TONE", Image(22050, std::vector<int>(2000, 1000)));
    int a = elSound::LoadObject("TONE", 3), b = elSound::LoadObject("TONE", 1);
    // Volume, pan and frequency each go to a different buffer, so a reload that mixed up the
    // indexes would show.
    elSound::SetVolume(a, -12, 1);
    elSound::SetPan(a, -40, 2);
    elSound::SetFrequency(a, 30, 0);
    elSound::PlayLoop(a, -1);
    elSound::PlayLoop(a, -1);  // the cursor is at 2 now
    // A released object must stay gone: the reload brings back only slots still in use.
    elSound::ReleaseObject(b);
    // Closing drops the buffers but keeps the records, and the reload builds new buffers from
    // those.
    elSound::Close();
    elSound::Reload();
    const elSound::SoundSlot& s = SoundTable[a];
    EXPECT_EQ(s.InUse, 1);
    EXPECT_EQ(s.Cursor, 2);
    EXPECT_EQ(s.BaseFrequency, 22050);
    EXPECT_EQ(SoundTable[b].InUse, 0);
    EXPECT_EQ(SoundTable[b].Buffers[0], nullptr);
    LONG volume = 0, pan = 0;
    s.Buffers[1]->GetVolume(&volume);
    s.Buffers[2]->GetPan(&pan);
    EXPECT_EQ(volume, -1200);
    EXPECT_EQ(pan, -4000);
    // 22050 + 30 * 100 = 25050, while buffer 1 keeps the base.
    EXPECT_EQ(BufferFrequency(a, 0), 25050u);
    EXPECT_EQ(BufferFrequency(a, 1), 22050u);
    for (int i = 0; i < 3; ++i) {
        // Both start at 1, so a call that wrote nothing could not pass for a zero.
        DWORD status = 1, position = 1;
        s.Buffers[i]->GetStatus(&status);
        s.Buffers[i]->GetCurrentPosition(&position, nullptr);
        EXPECT_EQ(status, 0u);  // stopped, at the start
        EXPECT_EQ(position, 0u);
    }
}

TEST_F(Loading, PlaySyncPlaysToTheEndAndPutsTheObjectsBack) {
    std::vector<int> tone;
    // 4410 samples with a period of 50 make a square wave of 441 Hz.
    for (int i = 0; i < 22050 / 5; ++i) tone.push_back(i % 50 < 25 ? 8000 : -8000);  // 0.2 s
    FileNextToProgram("sync-tone.wav", Image(22050, tone));
    AddWave("KEEP", Image(22050, {1, 2}));
    int n = elSound::LoadObject("KEEP", 2);
    elSound::SetVolume(n, -3, 0);
    DWORD before = GetTickCount();
    elSound::PlaySync((std::string(elSystem::ProgramDir(0)) + "sync-tone.wav").c_str());
    DWORD waited = GetTickCount() - before;
    // The sound lasts 200 ms, so a shorter wait would mean that the call returned before the end.
    EXPECT_GE(waited, 200u);
    EXPECT_LE(waited, 230u);
    // The loaded object must have its buffers again after the call, with the volume of -3 * 100
    // set on the buffer and not just in the record.
    ASSERT_NE(SoundTable[n].Buffers[1], nullptr);
    LONG volume = 0;
    SoundTable[n].Buffers[0]->GetVolume(&volume);
    EXPECT_EQ(volume, -300);
    elSound::PlaySync("no-such-sound.wav");  // the default sound: the 150 ms beep
    // Taking off both the start time and the first wait leaves the length of the second call
    // alone.
    EXPECT_GE(GetTickCount() - before - waited, 150u);
    // This closes the sound device, so the checks on the table's buffers have to come before it.
    const Capture& c = Finish();
    // A square wave's level is its amplitude. The window keeps 10 ms away from both ends of the
    // tone.
    EXPECT_NEAR(Level(c, 0, c.At(0.01), c.At(0.19)), 8000 / 32768.0, 0.003);
    // No time passes between the two calls, so the beep starts in the capture where the first wait
    // ended.
    double beepAt = double(waited) / 1000;
    EXPECT_NEAR(Pitch(c, 0, c.At(beepAt + 0.02), c.At(beepAt + 0.13)), 880, 1);
}

}  // namespace
