// MIDI through the sequencer (FluidSynth with the default General MIDI
// soundfont) on the sample piece: the first open (the soundfont's load), the
// synthesis per second of music, and the time from a play to the first sound.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/core/sound/mixer.h"
#include "platform/core/sound/sequencer.h"
#include "platform/mci.h"
#include "platform/run.h"
#include "platform/system.h"
#include "platform/testing.h"

namespace {

const std::string Open = "open \"" MORIVEL_SOURCE_DIR "/resources/sample.mid\" type sequencer alias midi";

void StartHeadless() {
    pf::Options o;
    o.video = "headless";
    o.virtualClock = true;
    pf::Start(o);
}

void FirstOpen(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        StartHeadless();
        state.ResumeTiming();
        if (mciSendString(Open.c_str(), nullptr, 0, nullptr)) state.SkipWithError("open failed");
        state.PauseTiming();
        pf::Shutdown();
        state.ResumeTiming();
    }
}

// One second of the piece (played again whenever it ends), on the virtual clock.
void SynthesisPerSecond(benchmark::State& state) {
    StartHeadless();
    mciSendString(Open.c_str(), nullptr, 0, nullptr);
    mciSendString("play midi", nullptr, 0, nullptr);
    char mode[32];
    for (auto _ : state) {
        pf::Sleep(1000);
        mciSendString("status midi mode", mode, sizeof mode, nullptr);
        if (mode[0] == 's') {
            mciSendString("seek midi to start", nullptr, 0, nullptr);
            mciSendString("play midi", nullptr, 0, nullptr);
        }
    }
    state.counters["core_percent"] = benchmark::Counter(double(state.iterations()) / 100,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    pf::Shutdown();
}

// The play command and the synthesis of what a device is given at once (the
// lead); first_sound_ms: where in it the first sound is, at the first play
// (later ones start over the reverb's tail of the last).
void PlayToFirstSound(benchmark::State& state) {
    StartHeadless();
    mciSendString(Open.c_str(), nullptr, 0, nullptr);
    const int lead = pf::sound::MixRate() * 150 / 1000;
    std::vector<std::int16_t> out(std::size_t(lead) * 2);
    double firstMs = -1;
    for (auto _ : state) {
        mciSendString("play midi", nullptr, 0, nullptr);
        pf::sound::FillMusic(pf::sound::StreamRead() + std::uint64_t(lead));
        state.PauseTiming();
        pf::sound::Render(out.data(), lead);
        std::size_t first = 0;
        while (first < out.size() && out[first] == 0) ++first;
        if (firstMs < 0) firstMs = double(first / 2) * 1000 / pf::sound::MixRate();
        mciSendString("stop midi", nullptr, 0, nullptr);
        mciSendString("seek midi to start", nullptr, 0, nullptr);
        pf::sound::Render(out.data(), lead);  // the stop's fade
        state.ResumeTiming();
    }
    state.counters["first_sound_ms"] = firstMs;
    pf::Shutdown();
}

}  // namespace

BENCHMARK(FirstOpen)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(SynthesisPerSecond)->Unit(benchmark::kMillisecond);
BENCHMARK(PlayToFirstSound)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
