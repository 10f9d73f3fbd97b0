// A 150 ms tone with soft edges; its pitch tells the icon type apart.
#include "platform/sdl/beep.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/system.h"

namespace pf::sdl {
namespace {

// PlayBeep opens an SDL playback device on first use, has BeepTone compute samples at that
// device's rate, and queues them without waiting for the sound to end. These variables hold the
// one shared device until CloseBeep closes it and resets them, after which a new beep may open it
// again.
SDL_AudioDeviceID Device = 0;
bool Tried = false;
bool AudioStarted = false;
int Rate = 0;

double PitchFor(UINT type) {
    switch (type) {
    case MB_ICONHAND: return 440;
    case MB_ICONQUESTION: return 660;
    case MB_ICONEXCLAMATION: return 740;
    case MB_ICONASTERISK: return 990;
    default: return 880;
    }
}

bool OpenDevice() {
    // A failed attempt counts too, so later beeps return at once instead of trying the device
    // again.
    if (Tried) return Device != 0;
    Tried = true;
    // Audio starts on its own: a failure must not touch video.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    AudioStarted = true;
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    Device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    Rate = want.freq;
    return Device != 0;
}

}  // namespace

std::vector<std::int16_t> BeepTone(int sampleRate, UINT type) {
    if (sampleRate <= 0) return {};
    int count = sampleRate * 150 / 1000, edge = sampleRate * 10 / 1000;
    double step = 2 * M_PI * PitchFor(type) / sampleRate;
    std::vector<std::int16_t> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // At 44100 Hz there are 6615 samples and edges of 441: the gain climbs from 0 to 1, holds,
        // and is back at 0 on sample 6614, which avoids clicks.
        double envelope = std::min({1.0, double(i) / edge, double(count - 1 - i) / edge});
        out[std::size_t(i)] = std::int16_t(std::lround(8000 * envelope * std::sin(step * i)));
    }
    return out;
}

void PlayBeep(UINT type) {
    if (!OpenDevice()) return;
    std::vector<std::int16_t> tone = BeepTone(Rate, type);
    // Dropping what is still queued makes a new beep replace the old one.
    SDL_ClearQueuedAudio(Device);
    SDL_QueueAudio(Device, tone.data(), Uint32(tone.size() * sizeof(std::int16_t)));
    SDL_PauseAudioDevice(Device, 0);
}

void CloseBeep() {
    if (Device) SDL_CloseAudioDevice(Device);
    if (AudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    Device = 0;
    Tried = AudioStarted = false;
}

}  // namespace pf::sdl
