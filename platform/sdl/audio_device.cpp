// The SDL audio device. Its callback runs on SDL's audio thread and only calls
// the mixer's Render, which takes the program thread's changes without locks
// (see platform/core/sound/mixer.h).
#include "platform/sdl/audio_device.h"

#include <SDL.h>

#include "platform/core/sound/mixer.h"
#include "platform/sdl/alsa_quiet.h"

namespace pf::sdl {
namespace {

void Callback(void*, Uint8* stream, int bytes) {
    sound::Render(reinterpret_cast<std::int16_t*>(stream), bytes / 4);
}

class Device final : public sound::Output {
public:
    Device(SDL_AudioDeviceID id, int rate) : id_(id), rate_(rate) {}
    ~Device() override { Finish(); }
    int Rate() const override { return rate_; }
    bool Pulls() const override { return true; }
    void Start() override { SDL_PauseAudioDevice(id_, 0); }
    // SDL marks a device that failed (its server gone) as stopped.
    bool Lost() override { return id_ && SDL_GetAudioDeviceStatus(id_) == SDL_AUDIO_STOPPED; }
    // Closing waits for a callback in progress, so nothing renders afterwards.
    void Finish() override {
        if (!id_) return;
        SDL_CloseAudioDevice(id_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        id_ = 0;
    }
    // Closing also joins SDL's audio thread, which a sound server can hold in
    // its wait for up to two seconds after the device opened (PulseAudio's
    // null sink does). At the end the device is paused instead, which also
    // waits for a callback in progress, and the exit releases it.
    void Leave() override {
        if (!id_) return;
        SDL_PauseAudioDevice(id_, 1);
        id_ = 0;
    }

private:
    SDL_AudioDeviceID id_;
    int rate_;
};

}  // namespace

std::unique_ptr<sound::Output> OpenAudioDevice(std::string& error) {
    QuietAlsa quiet;  // the failure is told in the program's own words
    // Audio starts on its own: a failure must not touch video.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Callback;
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id && have.freq != 44100 && have.freq != 48000) {
        // Other rates are converted by SDL from 44.1 kHz.
        SDL_CloseAudioDevice(id);
        id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    }
    if (!id) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<Device>(id, have.freq);
}

}  // namespace pf::sdl
