/// @file
/// The sound device, the table of sound objects, WAVE loading and the
/// playback controls.
#pragma once
#include <cstdint>

#include "platform/dsound.h"

namespace elSound {

constexpr int SoundCount = 70;       ///< sound objects 0..69
constexpr int SoundBuffersMax = 10;  ///< buffers one sound object may have
constexpr int SoundNameMax = 30;     ///< the longest file or resource name a sound may have

/// One sound object: its sample in 1 to 10 buffers of its own, each with the
/// volume, frequency and pan the library last set on it. The records outlive
/// the buffers (elSound::Close) and are put back by elSound::Reload.
struct SoundSlot {
    std::int32_t InUse = 0;        ///< 1 while the slot holds a loaded sound
    char Name[31] = {};            ///< empty when free
    std::int32_t BufferCount = 1;  ///< 1..10
    IDirectSoundBuffer* Buffers[SoundBuffersMax] =
        {};                                     ///< entries 0..BufferCount-1; null without a device
    std::int32_t Volume[SoundBuffersMax] = {};  ///< hundredths of a dB, -10000..0
    std::int32_t Frequency[SoundBuffersMax] = {};  ///< Hz
    std::int32_t Pan[SoundBuffersMax] = {};        ///< -10000..10000
    std::int32_t BaseFrequency = 0;                ///< the sample's own rate
    std::int32_t Cursor = 0;                       ///< buffer the next rotating play starts
};
/// The sound objects, numbered 0..69: every number is a sound, 0 too.
extern SoundSlot SoundTable[SoundCount];

/// 1 after a successful Open; while 0 every sound operation does nothing (and returns 0).
extern std::int32_t SoundAvailable;
extern IDirectSound* Device;               ///< the sound device; null when closed
extern IDirectSoundBuffer* PrimaryBuffer;  ///< the device's primary buffer (never played)

/// Opens the default sound device (the display's start does): 1 when it is
/// ready, 0 (silently) when there is none.
int Open();
/// Empties every slot of the table.
void InitObjects();
/// Releases every buffer and the device; the table keeps describing the sounds.
void Close();
/// Stops and frees the slot's buffers and empties the slot; nothing for a free slot.
void ReleaseObject(int slot);

/// Reads a RIFF WAVE file. 0 with the 'data' chunk's size, the format block
/// (WAVEFORMATEX and its extra bytes) and the data block, both from std::malloc
/// for the caller to free; 1 with nothing allocated.
int ReadWave(const char* path, std::uint32_t* size, BYTE** format, BYTE** data);
/// A sound from the WAVE file name in the program's folder, else from the
/// resources ("WAVE", then RT_RCDATA), into the lowest free slot with count
/// (1..10) buffers, each a copy of the sample at full volume, centred. The
/// slot's number, or 0 on failure (after an error report; silently without a
/// sound device). Slot 0 is a slot too: a 0 is a load only when slot 0 was
/// free before the call and is in use (SoundTable[0].InUse) after it. Names
/// over 30 characters are refused.
int LoadObject(const char* name, int count);
/// Rebuilds the buffers of every loaded slot after Close, with their settings.
void Reload();
/// Plays a sound through the system's player to its end, the device set aside.
void PlaySync(const char* name);
/// The standard simple beep.
void Beep();

/// @name Playback controls
/// The buffers of a loaded sound that index chooses: index 0 or more is that
/// buffer. For Play and PlayLoop a negative index is the cursor's buffer, and
/// the cursor moves on to the next (so that starts overlap); for Stop and
/// Pause every buffer; for the volume, pan and frequency controls -2 is the
/// cursor's buffer (not moving it), other negatives every buffer. Values are
/// in dB (volume, -100..0), hundredths of the way to one side (pan,
/// -100..100) and 100 Hz (frequency, kept within 100 Hz..100 kHz).
///@{

/// Plays once from the start.
void Play(int slot, int index);
void PlayLoop(int slot, int index);  ///< plays from the start, over and over
void Stop(int slot, int index);      ///< stops and rewinds to the start
/// A playing buffer stops where it is; a stopped one plays on from there, once.
void Pause(int slot, int index);
void AddVolume(int slot, int step, int index);     ///< volume + step dB
void SetVolume(int slot, int value, int index);    ///< volume = value dB
void ResetVolume(int slot, int index);             ///< full volume
void AddPan(int slot, int step, int index);        ///< pan + step
void SetPan(int slot, int value, int index);       ///< pan = value
void CenterPan(int slot, int index);               ///< pan to the centre
void PanLeft(int slot, int index);                 ///< left only
void PanRight(int slot, int index);                ///< right only
void AddFrequency(int slot, int step, int index);  ///< frequency + step × 100 Hz
/// frequency = the sample's own rate + value × 100 Hz
void SetFrequency(int slot, int value, int index);
void ResetFrequency(int slot, int index);  ///< the sample's own rate again
///@}

}  // namespace elSound
