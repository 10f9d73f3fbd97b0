// The mixer alone: formats, rates, the hand-over to a render thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "platform/core/sound/mixer.h"

namespace {

using namespace pf::sound;

// Each test starts with a reset mixer at 44100 Hz that expects Render on the program's thread, so
// RenderFrames can be called between changes to voices. The mixer lives outside the fixture, so
// the resets before and after keep one test's voices from sounding in the next.
class Mixer : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMixer();
        SetMixRate(44100);
        SetRenderOnProgramThread(true);
    }
    void TearDown() override { ResetMixer(); }
    std::vector<std::int16_t> RenderFrames(int frames) {
        // Output is interleaved stereo: frame n has its left sample at 2 * n and its right one at
        // 2 * n + 1.
        std::vector<std::int16_t> out(std::size_t(frames) * 2);
        Render(out.data(), frames);
        return out;
    }
};

TEST_F(Mixer, EightBitUnsignedStereoAndSixteenBitMono) {
    std::vector<std::uint8_t> eight;
    for (int i = 0; i < 4000; ++i) eight.insert(eight.end(), {192, 64});  // +0.5 left, -0.5 right
    int a = CreateVoice();
    SetVoiceSource(a, VoiceSource{eight.data(), 4000, 2, 8});
    SetVoiceRate(a, 44100);
    PlayVoice(a, true);
    std::vector<std::int16_t> out = RenderFrames(1000);
    EXPECT_EQ(out[2 * 500], 16384);
    EXPECT_EQ(out[2 * 500 + 1], -16384);
    EXPECT_EQ(out[0], 16384);  // from the sample's start: its first frame at once

    std::vector<std::int16_t> mono(4000, -8000);
    int b = CreateVoice();
    SetVoiceSource(b, VoiceSource{reinterpret_cast<const std::uint8_t*>(mono.data()), 4000, 1, 16});
    SetVoiceRate(b, 44100);
    float l, r;
    GainsFor(0, -10000, l, r);  // all left
    SetVoiceGain(b, l, r);
    PlayVoice(b, false);
    out = RenderFrames(1000);
    EXPECT_EQ(out[2 * 500], 16384 - 8000);
    EXPECT_EQ(out[2 * 500 + 1], -16384);
}

TEST_F(Mixer, GainsFollowTheDecibelAndPanLaw) {
    // Both values are hundredths of a decibel: -2000 is -20 dB, a factor of 10^(-20/20) = 0.1. A
    // positive pan lowers the left side and a negative one the right. The last row is out of range
    // and gives the same gains as volume 0 with pan 10000.
    const struct {
        long volume, pan;
        float left, right;
    } cases[] = {
        {0, 0, 1, 1},           {-10000, 0, 0, 0},       {-2000, 0, 0.1f, 0.1f},
        {0, 2000, 0.1f, 1},     {0, -4000, 1, 0.01f},    {-600, 10000, 0, 0.501187f},
        {-600, -10000, 0.501187f, 0}, {5, 20000, 0, 1},
    };
    for (const auto& c : cases) {
        float l, r;
        GainsFor(c.volume, c.pan, l, r);
        EXPECT_NEAR(l, c.left, 1e-5) << c.volume << " " << c.pan;
        EXPECT_NEAR(r, c.right, 1e-5) << c.volume << " " << c.pan;
    }
}

TEST_F(Mixer, OneShotEndsAndReportsItsEnd) {
    std::vector<std::int16_t> s(441, 1000);
    int v = CreateVoice();
    SetVoiceSource(v, VoiceSource{reinterpret_cast<const std::uint8_t*>(s.data()), 441, 1, 16});
    SetVoiceRate(v, 22050);  // half speed: 882 frames
    PlayVoice(v, false);
    RenderFrames(800);
    EXPECT_TRUE(VoicePlaying(v));
    EXPECT_NEAR(VoicePosition(v), 400u, 1u);
    std::vector<std::int16_t> out = RenderFrames(200);
    EXPECT_FALSE(VoicePlaying(v));
    EXPECT_EQ(VoicePosition(v), 0u);
    EXPECT_EQ(out[2 * 90], 0);  // ended after 882 frames, the last of them whole
    EXPECT_EQ(out[2 * 81], 1000);
}

// A render thread like a device's, while the program's thread keeps creating,
// changing and letting go of voices and their memory (the sanitizer build
// catches memory freed under the mixer).
TEST_F(Mixer, RenderOnAnotherThreadWhileVoicesComeAndGo) {
    SetRenderOnProgramThread(false);
    std::atomic<bool> done{false};
    std::thread device([&] {
        std::int16_t out[512 * 2];
        while (!done.load()) Render(out, 512);
    });
    struct Held {
        std::unique_ptr<std::int16_t[]> memory;
        std::uint64_t at;
    };
    std::vector<Held> retired;
    std::vector<std::pair<int, std::unique_ptr<std::int16_t[]>>> voices;
    unsigned seed = 12345;
    // The fixed seed repeats the same operations in each run, though the threads may interleave
    // differently. The upper 16 bits are used because the low bits of such a generator repeat
    // after short periods.
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int i = 0; i < 20000; ++i) {
        unsigned pick = next() % 6;
        if (pick == 0 || voices.empty()) {
            int v = CreateVoice();
            if (v < 0) continue;
            unsigned frames = 64 + next() % 2000;
            auto memory = std::make_unique<std::int16_t[]>(frames * 2);
            for (unsigned f = 0; f < frames * 2; ++f) memory[f] = std::int16_t(next());
            SetVoiceSource(v, VoiceSource{reinterpret_cast<const std::uint8_t*>(memory.get()), frames, 2, 16});
            SetVoiceRate(v, 100 + next() % 100000);
            PlayVoice(v, next() % 2);
            voices.emplace_back(v, std::move(memory));
        } else {
            std::size_t k = next() % voices.size();
            int v = voices[k].first;
            switch (pick) {
            case 1: SetVoiceGain(v, float(next() % 100) / 100, 0.5f); break;
            // Each voice has at least 64 frames, so these positions lie inside any of them.
            case 2: SetVoicePosition(v, next() % 64); break;
            case 3: StopVoice(v); break;
            case 4: PlayVoice(v, true); break;
            default:
                DestroyVoice(v);
                // The buffer is moved out first, since the erase below would free it while a
                // render may still be reading it.
                retired.push_back(Held{std::move(voices[k].second), RenderCount()});
                voices.erase(voices.begin() + std::ptrdiff_t(k));
            }
        }
        std::uint64_t now = RenderCount();
        // Two more counted renders must pass before the memory goes, so one already under way when
        // the voice was destroyed can finish. A buffer retired at count 7 is freed at 9 or later.
        std::erase_if(retired, [&](const Held& h) { return now >= h.at + 2; });
    }
    done.store(true);
    // Buffers still held are freed when the test returns, so the render thread has to be finished
    // by then.
    device.join();
    EXPECT_GT(RenderCount(), 10u);
}

}  // namespace
