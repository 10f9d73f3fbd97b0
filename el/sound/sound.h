// The sound device and the table of sound objects.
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
extern std::int32_t Reloading;       // 1 only while the sound reload runs
extern IDirectSound* Device;
extern IDirectSoundBuffer* PrimaryBuffer;

int Open();  // 1 device ready, 0 no device
void InitObjects();
// Releases every buffer and the device; the table keeps describing the sounds.
void Close();
void ReleaseObject(int slot);

}  // namespace elSound
