// A General MIDI synthesiser: FluidSynth, in the module "fluidsynth"
// (platform/fluidsynth/), loaded when MIDI is first opened. The sequencer
// hands it the piece's messages; it renders what they play.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace pf::sound {

class Synth {
public:
    virtual ~Synth() = default;
    // A channel message: its status byte and data bytes (data2 unused by
    // program change and channel pressure).
    virtual void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) = 0;
    // A system exclusive message's bytes, without F0 and the closing F7.
    virtual void SendExclusive(const std::uint8_t* bytes, std::uint32_t size) = 0;
    // frames of stereo float samples, interleaved.
    virtual void Render(float* samples, int frames) = 0;
    virtual void AllSoundsOff() = 0;
    virtual void AllNotesOff() = 0;
    virtual void Reset() = 0;  // programs and controllers as at the start
    virtual int ActiveVoices() = 0;
    // A new piece is opened: the few messages of the synthesiser that are
    // shown are counted from here.
    virtual void StartPiece() = 0;
};

// Soundfonts larger than this are refused.
constexpr long long MaxSoundfontBytes = 512LL << 20;

// A synthesiser at the sample rate with the soundfont loaded; null with error
// set when it cannot be made. The soundfont must be a regular SoundFont 2 file
// of at most MaxSoundfontBytes; nothing waits on it.
using SynthOpener = std::unique_ptr<Synth> (*)(int rate, const std::string& soundfont,
                                               std::string& error);

struct SynthModule {
    SynthOpener open;
};

// Through the module; null with error set when it or the synthesiser cannot be had.
std::unique_ptr<Synth> OpenModuleSynth(int rate, const std::string& soundfont, std::string& error);
// The module's, or what UseSynthOpener chose.
std::unique_ptr<Synth> OpenSynth(int rate, const std::string& soundfont, std::string& error);
// Tests and fuzzing: the synthesisers made from now on (null: the module's).
void UseSynthOpener(SynthOpener open);

}  // namespace pf::sound
