// The software mixer: voices that play PCM memory (8-bit unsigned or 16-bit
// signed, mono or stereo, any rate) and one stream of ready-made stereo
// frames, mixed into 16-bit stereo output.
//
// Two sides. The program's thread owns the voices: it creates them, points
// them at sample memory and changes their play state, gains and rate. The
// output calls Render, on the device's own thread or on the program's thread.
// Nothing on the Render side allocates, locks or waits:
// - each voice's wanted state is a small record behind a sequence counter
//   (written by the program's thread only, copied out whole by Render, which
//   skips a record caught half-written and takes it at the next call), and a
//   bit per voice in a dirty mask tells Render which records changed;
// - Render reports back per voice through plain atomics (position, the play
//   that ended, the last position jump it applied);
// - sample memory a voice let go of is kept until Render has run twice since
//   (RenderCount), so a copy still in use is never freed under it;
// - the stream is a single-producer, single-consumer ring of float frames.
#pragma once
#include <atomic>
#include <cstdint>

namespace pf::sound {

constexpr int MaxVoices = 1024;
constexpr int MaxRenderFrames = 4096;  // Render splits larger requests

struct VoiceSource {
    const std::uint8_t* data = nullptr;  // null: nothing to play
    std::uint32_t frames = 0;
    std::uint8_t channels = 1;  // 1 or 2
    std::uint8_t bits = 16;     // 8 (unsigned) or 16 (signed)
};

// ---- The program's thread ----

// Output rate in Hz; set once before any voice plays.
void SetMixRate(int rate);
int MixRate();

int CreateVoice();  // -1 when all are taken
// The voice stops at once; its number can be taken again after two renders.
void DestroyVoice(int voice);
void SetVoiceSource(int voice, const VoiceSource& source);
// A sample plays whole: a play from its start begins with its first frame at
// full gain, and a one-shot ends on its last frame. What cuts into a sound
// (a stop, a position change while it sounds, a play from inside it) fades
// over 2.5 ms, which never moves the position the voice reports.
void PlayVoice(int voice, bool looping);  // from the current position
void StopVoice(int voice);                // the position stays where the stop came
void SetVoicePosition(int voice, std::uint32_t frame);
// Linear gains 0..1 per side; the voice glides to them over a few milliseconds.
void SetVoiceGain(int voice, float left, float right);
void SetVoiceRate(int voice, std::uint32_t hz);
bool VoicePlaying(int voice);  // false once a one-shot play has reached its end
std::uint32_t VoicePosition(int voice);

// Render runs on the program's thread (an output pulled by the clock): what a
// voice lets go of is free at once, since every Render first takes the changes.
void SetRenderOnProgramThread(bool yes);
bool RenderOnProgramThread();
// Renders since the start; sample memory let go at count c may be freed at c + 2.
std::uint64_t RenderCount();
// The voices' wanted states back to nothing (all voices free); Render must not run.
void ResetMixer();

// The stream: stereo float frames, written by the program's thread.
std::uint64_t StreamWritten();
std::uint64_t StreamRead();
int StreamSpace();  // frames that can be written now
void WriteStream(const float* frames, int count);
// Frames written so far are dropped (after a short fade), as for a stop.
void DiscardStream();
// While set, Render finding the ring short counts an underrun.
void SetStreamExpected(bool expected);
std::uint32_t StreamUnderruns();

// ---- The output ----

void Render(std::int16_t* out, int frames);
// Nothing sounds or is waiting to: no voice playing or fading, no change not
// yet taken, no stream frames unread. Asked on the thread that renders.
bool MixerSilent();

// Decibel hundredths (-10000..0) and pan (-10000..10000) to linear side gains.
void GainsFor(long volume, long pan, float& left, float& right);

}  // namespace pf::sound
