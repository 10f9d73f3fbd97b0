// 10 ms of 44.1 kHz stereo output with 1, 8, 32 and 64 looping voices at mixed
// rates, formats, volumes and pans: our mixer against SDL2_mixer mixing the
// same voices at the same gains.
//
// SDL2_mixer has no call that mixes into a caller's buffer: its mixing runs
// as the audio device's callback. This program defines SDL_OpenAudioDevice
// itself, so that SDL2_mixer hands it that callback instead of opening a
// device, and calls it directly. SDL2_mixer's chunks are converted to the
// output format when loaded (its design); ours resample while mixing.
#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/core/sound/mixer.h"

namespace {

constexpr int Rate = 44100, Frames = 441;  // 10 ms

SDL_AudioCallback mixerCallback = nullptr;
void* mixerUserdata = nullptr;

struct Voice {
    int rate, channels, bits;
    long volume, pan;
    std::vector<std::uint8_t> data;  // 2 s of a tone in the voice's own format
    int frames;
};

// Voice i: one of four formats, its own tone, volume and pan.
std::vector<Voice> MakeVoices(int count) {
    const int formats[4][3] = {{11025, 1, 8}, {22050, 1, 16}, {44100, 2, 16}, {48000, 2, 16}};
    std::vector<Voice> voices;
    for (int i = 0; i < count; ++i) {
        Voice v{formats[i % 4][0], formats[i % 4][1], formats[i % 4][2], -100L * (i % 12), 2000L * (i % 5 - 2), {}, 0};
        v.frames = v.rate * 2;
        double hz = 220.0 * (1 + i % 7);
        for (int f = 0; f < v.frames; ++f)
            for (int c = 0; c < v.channels; ++c) {
                double s = 0.2 * std::sin(2 * M_PI * hz * f / v.rate + c);
                if (v.bits == 8) {
                    v.data.push_back(std::uint8_t(128 + std::lround(127 * s)));
                } else {
                    auto x = std::int16_t(std::lround(32767 * s));
                    v.data.push_back(std::uint8_t(x));
                    v.data.push_back(std::uint8_t(std::uint16_t(x) >> 8));
                }
            }
        voices.push_back(std::move(v));
    }
    return voices;
}

// The share of one core that mixing in real time takes.
void CorePercent(benchmark::State& state) {
    state.counters["core_percent"] = benchmark::Counter(double(state.iterations()) * Frames / Rate / 100,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Ours(benchmark::State& state) {
    pf::sound::ResetMixer();
    pf::sound::SetMixRate(Rate);
    std::vector<Voice> voices = MakeVoices(int(state.range(0)));
    for (const Voice& v : voices) {
        int id = pf::sound::CreateVoice();
        pf::sound::SetVoiceSource(id, {v.data.data(), std::uint32_t(v.frames), std::uint8_t(v.channels),
                                       std::uint8_t(v.bits)});
        pf::sound::SetVoiceRate(id, std::uint32_t(v.rate));
        float l, r;
        pf::sound::GainsFor(v.volume, v.pan, l, r);
        pf::sound::SetVoiceGain(id, l, r);
        pf::sound::PlayVoice(id, true);
    }
    std::vector<std::int16_t> out(Frames * 2);
    pf::sound::Render(out.data(), Frames);  // the voices' start
    for (auto _ : state) {
        pf::sound::Render(out.data(), Frames);
        benchmark::DoNotOptimize(out.data());
    }
    CorePercent(state);
    pf::sound::ResetMixer();
}

void SdlMixer(benchmark::State& state) {
    std::vector<Voice> voices = MakeVoices(int(state.range(0)));
    if (Mix_OpenAudio(Rate, AUDIO_S16SYS, 2, Frames) != 0 || !mixerCallback) {
        state.SkipWithError("SDL2_mixer did not open");
        return;
    }
    Mix_AllocateChannels(int(voices.size()));
    std::vector<Mix_Chunk*> chunks;
    std::vector<std::vector<std::uint8_t>> converted;
    for (std::size_t i = 0; i < voices.size(); ++i) {
        const Voice& v = voices[i];
        SDL_AudioCVT cvt;
        SDL_BuildAudioCVT(&cvt, v.bits == 8 ? AUDIO_U8 : AUDIO_S16LSB, Uint8(v.channels), v.rate, AUDIO_S16SYS, 2, Rate);
        std::vector<std::uint8_t> buffer(v.data.size() * std::size_t(cvt.len_mult));
        std::copy(v.data.begin(), v.data.end(), buffer.begin());
        cvt.buf = buffer.data();
        cvt.len = int(v.data.size());
        if (cvt.needed) SDL_ConvertAudio(&cvt);
        buffer.resize(std::size_t(cvt.needed ? cvt.len_cvt : cvt.len));
        converted.push_back(std::move(buffer));
        Mix_Chunk* chunk = Mix_QuickLoad_RAW(converted.back().data(), Uint32(converted.back().size()));
        chunks.push_back(chunk);
        float l, r;
        pf::sound::GainsFor(v.volume, v.pan, l, r);
        float louder = std::max(l, r);
        Mix_Volume(int(i), int(std::lround(128 * louder)));
        if (louder > 0) Mix_SetPanning(int(i), Uint8(std::lround(255 * l / louder)), Uint8(std::lround(255 * r / louder)));
        Mix_PlayChannel(int(i), chunk, -1);
    }
    std::vector<Uint8> out(Frames * 4);
    mixerCallback(mixerUserdata, out.data(), int(out.size()));
    for (auto _ : state) {
        mixerCallback(mixerUserdata, out.data(), int(out.size()));
        benchmark::DoNotOptimize(out.data());
    }
    CorePercent(state);
    Mix_HaltChannel(-1);
    for (Mix_Chunk* c : chunks) Mix_FreeChunk(c);
    Mix_CloseAudio();
}

}  // namespace

// SDL2_mixer's device, taken over: its callback is kept, no device is opened.
extern "C" SDL_AudioDeviceID SDL_OpenAudioDevice(const char*, int, const SDL_AudioSpec* desired,
                                                 SDL_AudioSpec* obtained, int) {
    mixerCallback = desired->callback;
    mixerUserdata = desired->userdata;
    if (obtained) *obtained = *desired;
    return 99;
}

BENCHMARK(Ours)->Arg(1)->Arg(8)->Arg(32)->Arg(64);
BENCHMARK(SdlMixer)->Arg(1)->Arg(8)->Arg(32)->Arg(64);

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SDL_Init(SDL_INIT_AUDIO);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    SDL_Quit();
    return 0;
}
