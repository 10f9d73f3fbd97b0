/// @file
/// MIDI music through the MCI sequencer under the alias "midi".
#pragma once
#include <cstdint>

namespace elSound {

extern std::int32_t MidiOpen;    ///< a piece is open
extern std::int32_t MidiRepeat;  ///< a piece that ends starts again

/// No piece, repeat on (the display's start calls it); always 1.
int InitMidi();
/// Opens name from the program's folder and plays it from the start, with the
/// end notified to the main window; the piece playing before is closed first.
/// The play command's MCI error code, 0 on success; a file that cannot be
/// opened still counts as open and gives the play's error (263,
/// MCIERR_INVALID_DEVICE_NAME). A name that cannot be put into the open
/// command (a double quote, or too long for it) is never sent and fares the
/// same way.
int PlayMidi(const char* name);
/// Stops and closes the open piece; nothing when none is open.
void StopMidi();
/// Stops and closes whatever the flags say; the close command's error code.
int CloseMidi();
/// The piece playing ends after this pass.
void MidiOnce();
/// End of a piece: restart it when repeating, else stop and close it.
void RepeatMidi();

}  // namespace elSound
