// MIDI music through the MCI sequencer under the alias "midi".
#pragma once
#include <cstdint>

namespace elSound {

extern std::int32_t MidiOpen;    // a piece is open
extern std::int32_t MidiRepeat;  // a piece that ends starts again

int InitMidi();  // no piece, repeat on; always 1
// Stops and closes the open piece; nothing when none is open.
void StopMidi();
// End of a piece: restart it when repeating, else stop and close it.
void RepeatMidi();

}  // namespace elSound
