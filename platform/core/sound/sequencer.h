// The MIDI sequencer behind the media control interface: one piece at a time,
// synthesised with FluidSynth and a General MIDI soundfont into the mixer's
// stream. The synthesis runs on the program's thread, ahead of the output.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/types.h"

namespace pf::sound {

// What the piece hands the synthesiser in front of one block (of at most 64
// frames) at most: events past that wait, in order, for the next blocks, so
// that a flood of events at one time costs a bounded time per block.
// Note-ons and system exclusive messages (resets) cost the most; more
// note-ons also make the synthesiser overrun its queues.
constexpr int EventsPerBlock = 32;
constexpr int NotesPerBlock = 16;
constexpr int ExclusivesPerBlock = 1;

// 0, or an MCI error code: no output, no soundfont, not a MIDI file that can
// be played (see PlainMidiFile). The soundfont is loaded at the first open and kept.
DWORD OpenSequence(const std::vector<std::uint8_t>& bytes);
void CloseSequence();
void SeekSequence(bool toEnd);
void PlaySequence();
void StopSequence();
bool SequencePlaying();
// Called once when a play reaches the end of the piece as heard.
void SetSequenceEnd(void (*handler)());

// The service's part.
void FillMusic(std::uint64_t upTo);  // stream frames up to this count, while there is music
void MusicHeard();                   // tells an end that the output has reached
bool MusicStreaming();
void CloseMusic();  // the platform's end: the piece, the synthesiser, the soundfont

}  // namespace pf::sound
