// The sound device and the table of sound objects.
#include "el/sound/sound.h"
#include "el/sound/sound_internal.h"

#include "el/system/program_state.h"

namespace elSound {

// Owns the DirectSound device, its primary buffer and the table that describes the loaded sounds.
// Open and Close create and release the DirectSound objects, while the descriptions in the table
// outlive them so that the buffers can be rebuilt. InitObjects and ReleaseObject are what empty
// slots.
SoundSlot SoundTable[SoundCount];
std::int32_t SoundAvailable = 0;
std::int32_t Reloading = 0;
std::int32_t ReloadSlot = 0;
IDirectSound* Device = nullptr;
IDirectSoundBuffer* PrimaryBuffer = nullptr;

int UsedBuffers(const SoundSlot& slot) {
    if (slot.BufferCount < 0) return 0;
    return slot.BufferCount > SoundBuffersMax ? SoundBuffersMax : slot.BufferCount;
}

namespace {

// Takes the pointer by reference so that the table entry itself becomes null. Null entries are
// accepted, as a failed reload can leave them.
void DropBuffer(IDirectSoundBuffer*& buffer) {
    if (!buffer) return;
    buffer->Stop();
    buffer->Release();
    buffer = nullptr;
}

}  // namespace

int Open() {
    // A device still open (setup run twice) is given back first, with its buffers.
    if (Device) Close();
    Device = nullptr;
    if (DirectSoundCreate(nullptr, &Device, nullptr) != DS_OK) {
        Device = nullptr;
        SoundAvailable = 0;
        return 0;
    }
    Device->SetCooperativeLevel(Program.MainWindow, DSSCL_NORMAL);
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    PrimaryBuffer = nullptr;
    if (Device->CreateSoundBuffer(&desc, &PrimaryBuffer, nullptr) != DS_OK)
        PrimaryBuffer = nullptr;
    // Only the buffers are forgotten: names, counts and settings stay for a reload.
    for (SoundSlot& slot : SoundTable)
        for (auto*& buffer : slot.Buffers) buffer = nullptr;
    Reloading = 0;
    SoundAvailable = 1;
    return 1;
}

// Releases nothing, and Close skips slots not in use, so call it only while no slot holds buffers.
void InitObjects() {
    for (SoundSlot& slot : SoundTable) {
        slot.InUse = 0;
        slot.BufferCount = 1;
        slot.Cursor = 0;
        slot.BaseFrequency = 0;
        slot.Name[0] = '\0';
        for (int b = 0; b < SoundBuffersMax; ++b)
            slot.Volume[b] = slot.Frequency[b] = slot.Pan[b] = 0;
    }
}

// Buffers go before the device that made them. SoundAvailable stays 1, which is what lets a
// following Reload run.
void Close() {
    if (!SoundAvailable) return;
    for (SoundSlot& slot : SoundTable) {
        if (!slot.InUse) continue;
        for (int b = 0; b < UsedBuffers(slot); ++b) DropBuffer(slot.Buffers[b]);
    }
    if (PrimaryBuffer) PrimaryBuffer->Release();
    PrimaryBuffer = nullptr;
    if (Device) Device->Release();
    Device = nullptr;
}

void ReleaseObject(int slotNumber) {
    if (!SoundAvailable || slotNumber < 0 || slotNumber >= SoundCount) return;
    SoundSlot& slot = SoundTable[slotNumber];
    if (!slot.InUse) return;
    slot.InUse = 0;
    slot.BaseFrequency = 0;
    slot.Name[0] = '\0';
    for (int b = 0; b < UsedBuffers(slot); ++b) {
        slot.Volume[b] = slot.Frequency[b] = slot.Pan[b] = 0;
        DropBuffer(slot.Buffers[b]);
    }
    // Reset only after the loop, whose limit comes from this count: with four buffers, an earlier
    // reset would release one and leave three.
    slot.BufferCount = 1;
}

}  // namespace elSound
