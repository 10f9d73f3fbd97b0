// Sound objects from WAVE files or resources, the reload after the device was
// re-created, and the system's own sounds: the synchronous play through its
// player and the beep.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "el/sound/sound.h"
#include "el/sound/sound_internal.h"
#include "el/system/message_box.h"
#include "el/system/paths.h"
#include "el/system/program_state.h"
#include "platform/playsound.h"
#include "platform/resources.h"
#include "platform/system.h"

namespace elSound {

namespace {

// Turns a named WAVE sound into a filled slot of SoundTable. LoadObject picks the slot, has
// FromFile or FromResource describe the samples in a Sample, then creates the slot's DirectSound
// buffers and copies the samples into each. Reload opens the device again and runs the same
// LoadObject for each slot in use, with Reloading and ReloadSlot steering it to the old slot and
// its stored settings. PlaySync relies on that to hand the device to the system's player for a
// while.
const char* const Where = "elSound::LoadObject";
constexpr DWORD WaveHeaderBytes = 44;

// format and data are what readers use; they point either into a resource or at the two owned
// blocks. The destructor frees only the owned ones, which stay null for a resource. A copy would
// free them twice, so pass it by reference.
struct Sample {
    const WAVEFORMATEX* format = nullptr;
    const BYTE* data = nullptr;
    DWORD size = 0;
    BYTE* ownedFormat = nullptr;  // from ReadWave
    BYTE* ownedData = nullptr;
    ~Sample() {
        std::free(ownedFormat);
        std::free(ownedData);
    }
};

// A resource holding a whole WAVE file in the canonical 44-byte layout; the
// format, size and samples are used in place. One shorter than the samples
// it claims counts as missing.
bool FromResource(const char* name, Sample& s) {
    HRSRC res = FindResource(Program.Instance, name, "WAVE");
    if (!res) res = FindResource(Program.Instance, name, RT_RCDATA);
    if (!res) return false;
    const BYTE* bytes = static_cast<const BYTE*>(LockResource(LoadResource(Program.Instance, res)));
    DWORD total = SizeofResource(Program.Instance, res);
    if (!bytes || total < WaveHeaderBytes) return false;
    DWORD size = bytes[40] | bytes[41] << 8 | bytes[42] << 16 | DWORD(bytes[43]) << 24;
    if (size > total - WaveHeaderBytes) return false;
    s.format = reinterpret_cast<const WAVEFORMATEX*>(bytes + 20);
    s.data = bytes + WaveHeaderBytes;
    s.size = size;
    return true;
}

// The 32 extra bytes leave room for a name of SoundNameMax characters and its NUL. The blocks
// ReadWave allocates pass to s, which frees them.
bool FromFile(const char* name, Sample& s) {
    char path[elSystem::PathSize + 32];
    std::snprintf(path, sizeof path, "%s%s", elSystem::ProgramDir(0), name);
    std::uint32_t size = 0;
    if (ReadWave(path, &size, &s.ownedFormat, &s.ownedData) != 0) return false;
    s.format = reinterpret_cast<const WAVEFORMATEX*>(s.ownedFormat);
    s.data = s.ownedData;
    s.size = size;
    return true;
}

int FreeSlot() {
    for (int n = 0; n < SoundCount; ++n)
        if (!SoundTable[n].InUse) return n;
    return -1;
}

// Lock may hand out the range in two pieces when it wraps round the buffer's end, so the second
// copy continues where the first stopped.
void CopyInto(IDirectSoundBuffer* buffer, const Sample& s) {
    void *first = nullptr, *second = nullptr;
    DWORD firstBytes = 0, secondBytes = 0;
    if (buffer->Lock(0, s.size, &first, &firstBytes, &second, &secondBytes, 0) != DS_OK) return;
    std::memcpy(first, s.data, firstBytes);
    if (second) std::memcpy(second, s.data + firstBytes, secondBytes);
    buffer->Unlock(first, firstBytes, second, secondBytes);
}

}  // namespace

int LoadObject(const char* name, int count) {
    if (!SoundAvailable) return 0;
    if (!Reloading && std::strlen(name) > std::size_t(SoundNameMax))
        return elSystem::Error(Where, "ファイル名またはリソース名が長すぎます", 0, name);
    int n = Reloading ? ReloadSlot : FreeSlot();
    if (n < 0) return elSystem::Error(Where, "オブジェクト数が多すぎます", 0, name);
    SoundSlot& slot = SoundTable[n];

    Sample sample;
    if (!FromFile(name, sample) && !FromResource(name, sample))
        return elSystem::Error(Where, "WAVEリソースが見つかりません", 0, name);

    slot.BufferCount = count;
    if (!Reloading) slot.Cursor = 0;
    for (int i = 0; i < UsedBuffers(slot); ++i) {
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
        desc.dwBufferBytes = sample.size;
        desc.lpwfxFormat = const_cast<WAVEFORMATEX*>(sample.format);
        if (!Device || Device->CreateSoundBuffer(&desc, &slot.Buffers[i], nullptr) != DS_OK) {
            slot.Buffers[i] = nullptr;
            if (!Reloading) {
                // The buffers made so far are not used again.
                for (int b = 0; b < i; ++b) {
                    slot.Buffers[b]->Release();
                    slot.Buffers[b] = nullptr;
                }
            }
            return elSystem::Error(Where, "サウンドバッファが生成できません", 0, name);
        }
        IDirectSoundBuffer* buffer = slot.Buffers[i];
        CopyInto(buffer, sample);
        if (Reloading) {
            buffer->SetVolume(slot.Volume[i]);
            buffer->SetFrequency(DWORD(slot.Frequency[i]));
            buffer->SetPan(slot.Pan[i]);
        } else {
            DWORD frequency = 0;
            buffer->GetFrequency(&frequency);
            slot.Frequency[i] = std::int32_t(frequency);
            slot.BaseFrequency = std::int32_t(frequency);
            slot.Volume[i] = 0;
            slot.Pan[i] = 0;
        }
    }
    slot.InUse = 1;
    if (!Reloading) {
        std::strncpy(slot.Name, name, SoundNameMax);
        slot.Name[SoundNameMax] = '\0';
    }
    return n;
}

void Reload() {
    if (!SoundAvailable) return;
    Open();
    // Must follow Open, which clears the flag; set earlier, it would be lost and each sound would
    // be loaded into a new slot.
    Reloading = 1;
    for (int n = 0; n < SoundCount; ++n) {
        if (!SoundTable[n].InUse) continue;
        ReloadSlot = n;
        char name[sizeof SoundTable[n].Name];
        std::memcpy(name, SoundTable[n].Name, sizeof name);
        LoadObject(name, SoundTable[n].BufferCount);
    }
    Reloading = 0;
}

// Blocks until the sound has ended. The sounds come back in their slots with their settings, but
// those that were playing are not started again.
void PlaySync(const char* name) {
    Close();
    sndPlaySound(name, SND_SYNC);
    Reload();
}

void Beep() { MessageBeep(0xFFFFFFFF); }

}  // namespace elSound
