// What the library's sounds sound like, heard through the capture output of
// a virtual-clock run, on the sample sound (a 441 Hz sine at half scale, 0.5 s, 22050 Hz).
#include <memory>

#include "sound_fixture.h"
#include "tests/support/wave_builder.h"

using namespace soundtest;
using elSound::SoundTable;

namespace {

class Playback : public SoundRun {
protected:
    // A mono 16-bit 44.1 kHz sound of these samples as the resource name, loaded.
    int LoadSamples(const char* name, const std::vector<int>& samples) {
        images_.push_back(std::make_unique<Bytes>(
            Riff({Chunk("fmt ", Format(1, 44100, 16)), Chunk("data", Samples16(samples))})));
        pf::AddResource("WAVE", name, images_.back()->data(), images_.back()->size());
        return elSound::LoadObject(name, 1);
    }
    DWORD Position(int slot) {
        DWORD play = 0;
        SoundTable[slot].Buffers[0]->GetCurrentPosition(&play, nullptr);
        return play;
    }
    std::vector<std::unique_ptr<Bytes>> images_;
};

double Energy(const Capture& c, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < std::min(to, c.Frames()); ++i) sum += double(c.samples[2 * i]) * c.samples[2 * i];
    return sum;
}

TEST_F(Playback, LevelPanAndPitchFollowTheControls) {
    int n = elSound::LoadObject("SAMPLE", 2);  // from the resources: slot 0
    ASSERT_EQ(n, 0);
    ASSERT_EQ(SoundTable[n].BaseFrequency, 22050);
    elSound::Play(n, 0);  // t = 0: as loaded
    Wait(1000);
    elSound::SetVolume(n, -6, 1);      // -600: gain 10^-0.3
    elSound::SetPan(n, 20, 1);         // 2000 to the right: the left at 10^-1
    elSound::SetFrequency(n, 220, 1);  // 22050 + 22000 Hz: an octave up, less 1 Hz
    elSound::Play(n, 1);               // t = 1 s
    Wait(1000);
    const Capture& c = Finish();
    ASSERT_EQ(c.rate, 44100);

    EXPECT_NEAR(Level(c, 0, c.At(0.05), c.At(0.45)), HalfScaleSineLevel, 0.003);
    EXPECT_NEAR(Level(c, 1, c.At(0.05), c.At(0.45)), HalfScaleSineLevel, 0.003);
    EXPECT_NEAR(Pitch(c, 0, c.At(0.05), c.At(0.45)), 441.0, 0.1);
    EXPECT_EQ(Peak(c, 0, c.At(0.51), c.At(1.0)), 0);  // played once: over after 0.5 s

    double right = HalfScaleSineLevel * std::pow(10.0, -0.3);
    EXPECT_NEAR(Level(c, 1, c.At(1.03), c.At(1.22)), right, 0.002);
    EXPECT_NEAR(Level(c, 0, c.At(1.03), c.At(1.22)), right * 0.1, 0.0005);
    EXPECT_NEAR(Pitch(c, 1, c.At(1.03), c.At(1.22)), 441.0 * 44050 / 22050, 0.3);
    EXPECT_EQ(Peak(c, 1, c.At(1.26), c.At(2.0)), 0);  // twice the rate: half the time
}

TEST_F(Playback, LoopedSoundLoopsAndStoppedSoundIsSilent) {
    int n = elSound::LoadObject("SAMPLE", 1);
    elSound::PlayLoop(n, 0);
    Wait(1730);
    DWORD status = 0;
    SoundTable[n].Buffers[0]->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    elSound::Stop(n, -1);  // t = 1.73 s
    SoundTable[n].Buffers[0]->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    Wait(500);
    elSound::Play(n, 0);  // t = 2.23 s: once
    Wait(1000);
    SoundTable[n].Buffers[0]->GetStatus(&status);
    EXPECT_EQ(status, 0u);  // played to its end
    const Capture& c = Finish();
    // Around each loop point (0.5, 1.0, 1.5 s) the tone goes on at full level.
    for (double t : {0.5, 1.0, 1.5})
        EXPECT_NEAR(Level(c, 0, c.At(t - 0.1), c.At(t + 0.1)), HalfScaleSineLevel, 0.01) << t;
    EXPECT_NEAR(Pitch(c, 0, c.At(0.1), c.At(1.7)), 441.0, 0.05);
    EXPECT_EQ(Peak(c, 0, c.At(1.74), c.At(2.23)), 0);
    EXPECT_NEAR(Level(c, 0, c.At(2.28), c.At(2.68)), HalfScaleSineLevel, 0.003);
    EXPECT_EQ(Peak(c, 0, c.At(2.74), c.Frames()), 0);
}

TEST_F(Playback, StartsAndStopsWithoutClicks) {
    int n = elSound::LoadObject("SAMPLE", 1);
    elSound::PlayLoop(n, 0);
    Wait(123);  // mid-wave
    elSound::Stop(n, 0);
    Wait(100);
    const Capture& c = Finish();
    // No step between two neighbouring samples beyond what the sine itself makes
    // (16384 * 2 pi * 441 / 44100 is about 1030).
    int largest = 0;
    for (std::size_t i = 1; i < c.Frames(); ++i)
        largest = std::max(largest, std::abs(c.samples[2 * i] - c.samples[2 * i - 2]));
    EXPECT_LT(largest, 1100);
    EXPECT_EQ(Peak(c, 0, c.At(0.13), c.Frames()), 0);
}

TEST_F(Playback, OverlappingStartsAddUpAndSaturate) {
    int n = elSound::LoadObject("SAMPLE", 3);
    for (int i = 0; i < 3; ++i) elSound::Play(n, -1);  // three in phase: 1.5 times full scale
    Wait(400);
    const Capture& c = Finish();
    EXPECT_EQ(Peak(c, 0, c.At(0.05), c.At(0.4)), 32768);  // clipped, not wrapped around
    int negative = 0, positive = 0;
    for (std::size_t i = c.At(0.05); i < c.At(0.4); ++i) {
        negative += c.samples[2 * i] == -32768;
        positive += c.samples[2 * i] == 32767;
    }
    EXPECT_GT(negative, 1000);
    EXPECT_GT(positive, 1000);
}

// A play again late in the sample, at its very end or just after it, is
// heard in full (0.5 s), each case 1.2 s after the one before.
TEST_F(Playback, APlayNearTheEndIsHeardInFull) {
    int n = elSound::LoadObject("SAMPLE", 1);
    const DWORD again[] = {250, 496, 497, 498, 499, 500, 501};
    DWORD now = 0;
    for (DWORD i = 0; i < std::size(again); ++i) {
        Wait(1200 * i - now);
        elSound::Play(n, 0);
        Wait(again[i]);
        elSound::Play(n, 0);
        DWORD status = 0;
        SoundTable[n].Buffers[0]->GetStatus(&status);
        EXPECT_EQ(status, DWORD(DSBSTATUS_PLAYING)) << again[i];
        now = 1200 * i + again[i];
    }
    Wait(1000);
    const Capture& c = Finish();
    for (DWORD i = 0; i < std::size(again); ++i) {
        const double t = 1.2 * i + again[i] / 1000.0;
        EXPECT_NEAR(Level(c, 0, c.At(t + 0.01), c.At(t + 0.49)), HalfScaleSineLevel, 0.003) << again[i];
        EXPECT_EQ(Peak(c, 0, c.At(t + 0.51), c.At(1.2 * (i + 1))), 0) << again[i];
    }
}

// Sounds of any length play whole: their peak (a click on the first frame
// here) and at least 95 % of their energy, each case 0.1 s after the one before.
TEST_F(Playback, ShortSoundsKeepTheirPeakAndEnergy) {
    const int lengths[] = {2, 3, 44, 110, 220, 441, 2205};  // frames: up to 50 ms
    std::vector<std::vector<int>> sounds;
    for (int frames : lengths) {
        std::vector<int> s;
        for (int i = 0; i < frames; ++i) s.push_back(int(12000 * std::sin(i * 0.3)) + 8000);
        s[0] = 30000;
        sounds.push_back(s);
        const int slot = LoadSamples(("CLICK" + std::to_string(frames)).c_str(), s);
        ASSERT_EQ(SoundTable[slot].InUse, 1);
        elSound::Play(slot, 0);
        Wait(100);
    }
    const Capture& c = Finish();
    for (std::size_t k = 0; k < std::size(lengths); ++k) {
        double want = 0;
        for (int v : sounds[k]) want += double(v) * v;
        const std::size_t from = c.At(0.1 * double(k)), to = c.At(0.1 * double(k + 1));
        EXPECT_EQ(Peak(c, 0, from, to), 30000) << lengths[k];
        EXPECT_GE(Energy(c, from, to), 0.95 * want) << lengths[k];
        EXPECT_LE(Energy(c, from, to), 1.0001 * want) << lengths[k];
    }
}

// Pause holds the position while paused; the second pause resumes from there.
TEST_F(Playback, PauseHoldsThePosition) {
    int n = elSound::LoadObject("SAMPLE", 1);
    elSound::PlayLoop(n, 0);
    Wait(123);
    elSound::Pause(n, 0);
    const DWORD paused = Position(n);
    EXPECT_NEAR(double(paused), 0.123 * 22050 * 2, 2.0);
    Wait(200);
    EXPECT_EQ(Position(n), paused);
    elSound::Pause(n, 0);
    Wait(100);
    EXPECT_NEAR(double(Position(n)), double(paused) + 0.1 * 22050 * 2, 2.0);
    const Capture& c = Finish();
    EXPECT_EQ(Peak(c, 0, c.At(0.127), c.At(0.323)), 0);
    EXPECT_NEAR(Level(c, 0, c.At(0.33), c.At(0.42)), HalfScaleSineLevel, 0.003);
}

}  // namespace
