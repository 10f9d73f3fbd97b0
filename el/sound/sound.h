// The sound device, the table of sound objects, WAVE loading and the
// playback controls.
#pragma once
#include <cstdint>

#include "platform/dsound.h"

namespace elSound {

constexpr int SoundCount = 70;
constexpr int SoundBuffersMax = 10;
constexpr int SoundNameMax = 30;

struct SoundSlot {
    std::int32_t InUse = 0;
    char Name[31] = {};           // empty when free
    std::int32_t BufferCount = 1;  // 1..10
    IDirectSoundBuffer* Buffers[SoundBuffersMax] = {};
    std::int32_t Volume[SoundBuffersMax] = {};     // hundredths of a dB, -10000..0
    std::int32_t Frequency[SoundBuffersMax] = {};  // Hz
    std::int32_t Pan[SoundBuffersMax] = {};        // -10000..10000
    std::int32_t BaseFrequency = 0;  // the sample's own rate
    std::int32_t Cursor = 0;         // buffer the next rotating play starts
};
extern SoundSlot SoundTable[SoundCount];

extern std::int32_t SoundAvailable;  // 1 after a successful Open
extern IDirectSound* Device;
extern IDirectSoundBuffer* PrimaryBuffer;

int Open();  // 1 device ready, 0 no device
void InitObjects();
// Releases every buffer and the device; the table keeps describing the sounds.
void Close();
void ReleaseObject(int slot);

// Reads a RIFF WAVE file. 0 with the 'data' chunk's size, the format block
// (WAVEFORMATEX and its extra bytes) and the data block, both from std::malloc
// for the caller to free; 1 with nothing allocated.
int ReadWave(const char* path, std::uint32_t* size, BYTE** format, BYTE** data);
// A sound from the program's folder, else from the resources ("WAVE", then
// RT_RCDATA), into the lowest free slot with count buffers. The slot, or 0 on
// failure (after an error report; silently without a sound device). Slot 0 is
// a slot too: a 0 is a load only when slot 0 was free before the call and is
// in use (SoundTable[0].InUse) after it.
int LoadObject(const char* name, int count);
// Rebuilds the buffers of every loaded slot after Close, with their settings.
void Reload();
// Plays a sound through the system's player to its end, the device set aside.
void PlaySync(const char* name);
// The standard simple beep.
void Beep();

// Playback controls. Index: a buffer; negative for play: the cursor's buffer
// (the cursor moves on); for stop and pause: every buffer; for the value
// controls -2 the cursor's buffer, other negatives every buffer. Values are in
// dB, hundredths of the way to one side, and 100 Hz.
void Play(int slot, int index);
void PlayLoop(int slot, int index);
void Stop(int slot, int index);
void Pause(int slot, int index);
void AddVolume(int slot, int step, int index);
void SetVolume(int slot, int value, int index);
void ResetVolume(int slot, int index);
void AddPan(int slot, int step, int index);
void SetPan(int slot, int value, int index);
void CenterPan(int slot, int index);
void PanLeft(int slot, int index);
void PanRight(int slot, int index);
void AddFrequency(int slot, int step, int index);
void SetFrequency(int slot, int value, int index);
void ResetFrequency(int slot, int index);

}  // namespace elSound
