// A General MIDI synthesiser with a player of one piece: FluidSynth, in the
// module "fluidsynth" (platform/fluidsynth/), loaded when MIDI is first opened.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pf::sound {

class Synth {
public:
    virtual ~Synth() = default;
    // A player of the piece (a standard MIDI file's bytes, copied) at its
    // start, looping, in place of any other; false when it cannot be made.
    virtual bool NewPlayer(const std::vector<std::uint8_t>& piece) = 0;
    virtual void DropPlayer() = 0;
    virtual void Play() = 0;
    virtual void StopPlayer() = 0;
    // The player is done, or its position is at the end of the piece.
    virtual bool PlayerAtEnd() = 0;
    // frames of stereo float samples, interleaved.
    virtual void Render(float* samples, int frames) = 0;
    virtual void AllSoundsOff() = 0;
    virtual void AllNotesOff() = 0;
    virtual void Reset() = 0;  // programs and controllers as at the start
    virtual int ActiveVoices() = 0;
};

struct SynthModule {
    // A synthesiser at the sample rate with the soundfont loaded; null with
    // error set when it cannot be made.
    std::unique_ptr<Synth> (*open)(int rate, const std::string& soundfont, std::string& error);
};

// Through the module; null with error set when it or the synthesiser cannot be had.
std::unique_ptr<Synth> OpenSynth(int rate, const std::string& soundfont, std::string& error);

}  // namespace pf::sound
