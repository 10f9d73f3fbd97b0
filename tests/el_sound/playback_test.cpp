// What the library's sounds sound like, heard through the capture output of
// a virtual-clock run, on the sample sound (a 441 Hz sine at half scale, 0.5 s, 22050 Hz).
#include "sound_fixture.h"

using namespace soundtest;
using elSound::SoundTable;

namespace {

class Playback : public SoundRun {};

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

}  // namespace
