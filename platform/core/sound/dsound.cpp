// The sound device: the primary buffer and secondary buffers with their data,
// play state, position and controls. Each secondary buffer plays on a voice
// of the mixer; the buffer keeps the controls' values in its own units.
#include "platform/dsound.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/sound/mixer.h"
#include "platform/core/sound/service.h"
#include "platform/core/system/options.h"

namespace pf {

// Keeps the state behind sound devices and their buffers, and passes play, position and gain
// changes on to mixer voices. A device makes one shared primary buffer, which has no samples or
// voice, and secondary buffers, which have both. Duplicates share samples but have their own voice
// and settings. Reference counts decide lifetimes: a buffer may outlive its device, after which
// its methods fail except for AddRef and Release. A voice is used only in the output session that
// created it.
struct SoundData {
    std::unique_ptr<BYTE[]> bytes;
    DWORD size = 0;
};

// The state of one buffer. A primary has null data and a voice of -1, so code reaching the samples
// must rule it out first, as well as a buffer whose device is gone.
struct IDirectSoundBuffer::Impl {
    IDirectSoundBuffer* self = nullptr;
    IDirectSound::Impl* device = nullptr;  // null once the device is gone
    DWORD refs = 1;
    bool primary = false;
    DWORD flags = 0;
    WAVEFORMATEX format{};
    std::shared_ptr<SoundData> data;  // shared with duplicates
    bool playing = false, looping = false;
    // In bytes, as last set or read back; it does not advance by itself while the voice plays.
    DWORD position = 0;
    LONG volume = 0, pan = 0;
    DWORD frequency = 0;
    int voice = -1;  // the mixer's, for a secondary buffer
    // The output session in which voice was created; the number means nothing in another one.
    std::uint32_t session = 0;
};

// The state of one device. Its buffer list holds no references: a buffer takes itself off the list
// on its last Release.
struct IDirectSound::Impl {
    IDirectSound* self = nullptr;
    DWORD refs = 1;
    HWND hwnd = nullptr;
    DWORD level = 0;
    IDirectSoundBuffer* primary = nullptr;  // not counted
    std::vector<IDirectSoundBuffer*> buffers;
};

namespace {

struct SoundState {
    // Counts every buffer not yet deleted, primaries and orphaned ones included.
    int live = 0;
    std::vector<IDirectSoundBuffer*> deadBuffers;  // device released while still held
};

SoundState& Sound() {
    // Never destroyed, so a buffer released late in the exit still finds its lists.
    static SoundState& state = *new SoundState;
    return state;
}

bool Dead(const IDirectSoundBuffer::Impl* b) { return b->device == nullptr; }

// The exact block size matters beyond validity: 2 channels of 16 bits must give 4. It also
// guarantees a nonzero divisor wherever bytes are turned into frames.
bool ValidPcm(const WAVEFORMATEX& f) {
    return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
           (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) &&
           f.nSamplesPerSec >= DSBFREQUENCY_MIN && f.nSamplesPerSec <= DSBFREQUENCY_MAX &&
           f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8;
}

// The format may sit at any address inside a resource, so it is copied out.
WAVEFORMATEX ReadFormat(const WAVEFORMATEX* p) {
    WAVEFORMATEX f;
    std::memcpy(&f, static_cast<const void*>(p), sizeof f);
    return f;
}

// The voice's calls only while the buffer's voice belongs to this run of the output.
bool Voiced(const IDirectSoundBuffer::Impl* b) {
    return b->voice >= 0 && b->session == sound::Session();
}

void ApplyGain(IDirectSoundBuffer::Impl& b) {
    if (!Voiced(&b)) return;
    float left, right;
    sound::GainsFor(b.volume, b.pan, left, right);
    sound::SetVoiceGain(b.voice, left, right);
}

// Creates a voice and loads it with the buffer's samples, rate and gain, so data, format,
// frequency, volume and pan must be set beforehand. It returns false if no voice could be had, and
// the caller then releases the buffer.
bool GiveVoice(IDirectSoundBuffer::Impl& b) {
    b.voice = sound::CreateVoice();
    b.session = sound::Session();
    if (b.voice < 0) return false;
    sound::VoiceSource source;
    source.data = b.data->bytes.get();
    // The mixer counts in frames: 44100 bytes of 16-bit stereo, at 4 bytes a frame, are 11025
    // frames.
    source.frames = b.data->size / b.format.nBlockAlign;
    source.channels = std::uint8_t(b.format.nChannels);
    source.bits = std::uint8_t(b.format.wBitsPerSample);
    sound::SetVoiceSource(b.voice, source);
    sound::SetVoiceRate(b.voice, b.frequency);
    ApplyGain(b);
    return true;
}

// The buffer leaves the mixer; its samples stay until the mixer cannot be reading them.
void DropVoice(IDirectSoundBuffer::Impl& b) {
    if (Voiced(&b)) sound::DestroyVoice(b.voice);
    b.voice = -1;
    sound::Retire(std::move(b.data));
    b.data.reset();
}

// Frees the objects only. The buffer must already be off its device's list or the dead list, and
// its voice dropped.
void DeleteBuffer(IDirectSoundBuffer* buffer) {
    --Sound().live;
    delete buffer->impl;
    delete buffer;
}

// The new buffer starts with one reference, which passes to the caller, and is on the device's
// list at once, so a creation that fails later must undo it through Release.
IDirectSoundBuffer* NewBuffer(IDirectSound::Impl& device) {
    auto* buffer = new IDirectSoundBuffer;
    buffer->impl = new IDirectSoundBuffer::Impl;
    buffer->impl->self = buffer;
    buffer->impl->device = &device;
    device.buffers.push_back(buffer);
    ++Sound().live;
    return buffer;
}

// A device has at most one primary at a time. A second request returns the same object with one
// more reference, and its flags are ignored.
HRESULT CreatePrimary(IDirectSound::Impl& device, const DSBUFFERDESC& desc, IDirectSoundBuffer** out) {
    if (desc.dwBufferBytes != 0 || desc.lpwfxFormat) return DSERR_INVALIDPARAM;
    if (device.primary) {
        device.primary->AddRef();
        *out = device.primary;
        return DS_OK;
    }
    IDirectSoundBuffer* buffer = NewBuffer(device);
    IDirectSoundBuffer::Impl& b = *buffer->impl;
    b.primary = true;
    b.flags = desc.dwFlags;
    // The starting format is 8-bit stereo at 22050 Hz: 2 bytes a frame, hence 44100 bytes a
    // second. SetFormat can replace it.
    b.format = WAVEFORMATEX{WAVE_FORMAT_PCM, 2, 22050, 22050 * 2, 2, 8, 0};
    b.frequency = b.format.nSamplesPerSec;
    device.primary = buffer;
    *out = buffer;
    return DS_OK;
}

// All checks and the sample allocation come before NewBuffer, so those failures return with
// nothing to undo.
HRESULT CreateSecondary(IDirectSound::Impl& device, const DSBUFFERDESC& desc, IDirectSoundBuffer** out) {
    if (!desc.lpwfxFormat) return DSERR_INVALIDPARAM;
    WAVEFORMATEX format = ReadFormat(desc.lpwfxFormat);
    if (!ValidPcm(format)) return DSERR_BADFORMAT;
    if (desc.dwBufferBytes < DSBSIZE_MIN || desc.dwBufferBytes > DSBSIZE_MAX) return DSERR_INVALIDPARAM;
    auto data = std::make_shared<SoundData>();
    // The nothrow form gives null rather than an exception, letting the failure be reported as a
    // result code; the trailing parentheses zero the bytes.
    data->bytes.reset(new (std::nothrow) BYTE[desc.dwBufferBytes]());
    if (!data->bytes) return DSERR_OUTOFMEMORY;
    data->size = desc.dwBufferBytes;
    IDirectSoundBuffer* buffer = NewBuffer(device);
    IDirectSoundBuffer::Impl& b = *buffer->impl;
    b.flags = desc.dwFlags;
    b.format = format;
    b.data = std::move(data);
    b.frequency = format.nSamplesPerSec;
    if (!GiveVoice(b)) {
        buffer->Release();
        return DSERR_OUTOFMEMORY;
    }
    *out = buffer;
    return DS_OK;
}

}  // namespace

int LiveSoundBufferCount() { return Sound().live; }

// ---- Device ----

HRESULT DirectSoundCreate(GUID* guid, IDirectSound** out, void* outer) {
    if (!out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (outer) return DSERR_INVALIDPARAM;
    // Only the default device, a null guid, is offered. With audio turned off the test stops
    // before the output is asked whether it is ready.
    if (CurrentOptions().audioNone || guid || !sound::OutputReady()) return DSERR_NODRIVER;
    auto* device = new IDirectSound;
    device->impl = new IDirectSound::Impl;
    device->impl->self = device;
    *out = device;
    return DS_OK;
}

HRESULT IDirectSound::SetCooperativeLevel(HWND hwnd, DWORD level) {
    if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY || !IsWindow(hwnd)) return DSERR_INVALIDPARAM;
    impl->hwnd = hwnd;
    impl->level = level;
    return DS_OK;
}

HRESULT IDirectSound::CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out, void* outer) {
    if (!desc || !out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (outer) return DSERR_INVALIDPARAM;
    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) return CreatePrimary(*impl, *desc, out);
    return CreateSecondary(*impl, *desc, out);
}

// Makes a second buffer over the same samples: data written through either is shared by both.
// Flags, format, volume, pan and frequency are copied, while the play state and position start
// afresh. The original must belong to this device and cannot be its primary.
HRESULT IDirectSound::DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** out) {
    if (!original || !out) return DSERR_INVALIDPARAM;
    *out = nullptr;
    const IDirectSoundBuffer::Impl* from = original->impl;
    if (Dead(from) || from->device != impl || from->primary) return DSERR_INVALIDPARAM;
    IDirectSoundBuffer* copy = NewBuffer(*impl);
    IDirectSoundBuffer::Impl& b = *copy->impl;
    b.flags = from->flags;
    b.format = from->format;
    b.data = from->data;
    b.volume = from->volume;
    b.pan = from->pan;
    b.frequency = from->frequency;
    if (!GiveVoice(b)) {
        copy->Release();
        return DSERR_OUTOFMEMORY;
    }
    *out = copy;
    return DS_OK;
}

DWORD IDirectSound::AddRef() { return ++impl->refs; }

DWORD IDirectSound::Release() {
    if (--impl->refs > 0) return impl->refs;
    // Callers may still hold these buffers, so they are orphaned rather than deleted. A null
    // device makes their other methods fail, and each is freed by its own last Release, which
    // looks for it on the dead list.
    for (IDirectSoundBuffer* buffer : impl->buffers) {
        buffer->impl->device = nullptr;
        DropVoice(*buffer->impl);
        buffer->impl->playing = false;
        Sound().deadBuffers.push_back(buffer);
    }
    delete impl;
    delete this;
    return 0;
}

// ---- Buffers: play state and position ----

// Every call first lets a clocked output catch up, so that it acts at the
// clock's present time.

HRESULT IDirectSoundBuffer::Play(DWORD reserved, DWORD priority, DWORD flags) {
    if (Dead(impl)) return DSERR_GENERIC;
    // A primary can only be played looping.
    if (impl->primary && !(flags & DSBPLAY_LOOPING)) return DSERR_INVALIDPARAM;
    sound::Service();
    impl->playing = true;
    // Calling this on a buffer that is already playing updates its looping mode too.
    impl->looping = (flags & DSBPLAY_LOOPING) != 0;
    if (Voiced(impl)) sound::PlayVoice(impl->voice, impl->looping);
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Stop() {
    if (Dead(impl)) return DSERR_GENERIC;
    sound::Service();
    impl->playing = false;
    if (Voiced(impl)) sound::StopVoice(impl->voice);
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetStatus(DWORD* status) {
    if (Dead(impl)) return DSERR_GENERIC;
    if (!status) return DSERR_INVALIDPARAM;
    sound::Service();
    // A buffer played once stops at its end, back at the start.
    if (impl->playing && Voiced(impl) && !sound::VoicePlaying(impl->voice)) impl->playing = false;
    *status = impl->playing ? DSBSTATUS_PLAYING | (impl->looping ? DSBSTATUS_LOOPING : 0) : 0;
    return DS_OK;
}

// Takes a byte offset, but the voice moves in whole frames. With 4-byte frames, position 10
// becomes frame 2, and GetCurrentPosition then reads back 8 if the voice has not moved.
HRESULT IDirectSoundBuffer::SetCurrentPosition(DWORD position) {
    if (Dead(impl)) return DSERR_GENERIC;
    if (impl->primary) return DSERR_INVALIDCALL;
    if (position >= impl->data->size) return DSERR_INVALIDPARAM;
    sound::Service();
    impl->position = position;
    if (Voiced(impl)) sound::SetVoicePosition(impl->voice, position / impl->format.nBlockAlign);
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetCurrentPosition(DWORD* play, DWORD* write) {
    if (Dead(impl)) return DSERR_GENERIC;
    sound::Service();
    // Without a usable voice the last stored position is reported.
    if (Voiced(impl)) impl->position = sound::VoicePosition(impl->voice) * impl->format.nBlockAlign;
    if (play) *play = impl->position;
    // Play and write cursors are reported as the same place; either pointer may be null.
    if (write) *write = impl->position;
    return DS_OK;
}

// ---- Controls ----

HRESULT IDirectSoundBuffer::SetVolume(LONG volume) {
    if (Dead(impl)) return DSERR_GENERIC;
    if (!(impl->flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    sound::Service();
    impl->volume = volume;
    ApplyGain(*impl);
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetVolume(LONG* volume) {
    if (Dead(impl)) return DSERR_GENERIC;
    if (!volume) return DSERR_INVALIDPARAM;
    if (!(impl->flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    *volume = impl->volume;
    return DS_OK;
}

// Works as SetVolume does: both values go through ApplyGain, since left and right gains depend on
// volume and pan together.
HRESULT IDirectSoundBuffer::SetPan(LONG pan) {
    if (Dead(impl)) return DSERR_GENERIC;
    if (!(impl->flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    sound::Service();
    impl->pan = pan;
    ApplyGain(*impl);
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetPan(LONG* pan) {
    if (Dead(impl)) return DSERR_GENERIC;
    if (!pan) return DSERR_INVALIDPARAM;
    if (!(impl->flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    *pan = impl->pan;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::SetFrequency(DWORD frequency) {
    if (Dead(impl)) return DSERR_GENERIC;
    if (impl->primary || !(impl->flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    // The special value is replaced by the format's own rate before the range check, which
    // therefore applies to the real rate.
    if (frequency == DSBFREQUENCY_ORIGINAL) frequency = impl->format.nSamplesPerSec;
    if (frequency < DSBFREQUENCY_MIN || frequency > DSBFREQUENCY_MAX) return DSERR_INVALIDPARAM;
    sound::Service();
    impl->frequency = frequency;
    if (Voiced(impl)) sound::SetVoiceRate(impl->voice, frequency);
    return DS_OK;
}

HRESULT IDirectSoundBuffer::GetFrequency(DWORD* frequency) {
    if (Dead(impl)) return DSERR_GENERIC;
    if (!frequency) return DSERR_INVALIDPARAM;
    if (impl->primary || !(impl->flags & DSBCAPS_CTRLFREQUENCY)) return DSERR_CONTROLUNAVAIL;
    *frequency = impl->frequency;
    return DS_OK;
}

// Only the primary can change format. The values are recorded here and no voice is touched; a
// secondary keeps the format it was created with.
HRESULT IDirectSoundBuffer::SetFormat(const WAVEFORMATEX* format) {
    if (Dead(impl)) return DSERR_GENERIC;
    if (!impl->primary) return DSERR_INVALIDCALL;
    if (!format) return DSERR_INVALIDPARAM;
    WAVEFORMATEX f = ReadFormat(format);
    if (!ValidPcm(f)) return DSERR_BADFORMAT;
    impl->format = f;
    impl->frequency = f.nSamplesPerSec;
    return DS_OK;
}

// ---- Data ----

HRESULT IDirectSoundBuffer::Lock(DWORD offset, DWORD bytes, void** ptr1, DWORD* bytes1,
                                 void** ptr2, DWORD* bytes2, DWORD flags) {
    if (Dead(impl)) return DSERR_GENERIC;
    if (impl->primary) return DSERR_PRIOLEVELNEEDED;
    if (!ptr1 || !bytes1) return DSERR_INVALIDPARAM;
    DWORD size = impl->data->size;
    if (flags & DSBLOCK_FROMWRITECURSOR) offset = impl->position;
    if (flags & DSBLOCK_ENTIREBUFFER) bytes = size;
    if (offset >= size || bytes == 0 || bytes > size) return DSERR_INVALIDPARAM;
    BYTE* base = impl->data->bytes.get();
    // In a buffer of 1000 bytes, offset 900 with 300 bytes gives 100 at the end and then 200 from
    // the start.
    DWORD first = std::min(bytes, size - offset);
    *ptr1 = base + offset;
    *bytes1 = first;
    // A caller that does not pass both second-part pointers gets only the stretch up to the end,
    // with bytes1 telling its length.
    bool wraps = bytes > first && ptr2 && bytes2;
    if (ptr2) *ptr2 = wraps ? base : nullptr;
    if (bytes2) *bytes2 = wraps ? bytes - first : 0;
    return DS_OK;
}

// Checks only that both stretches lie within the samples; nothing is copied, since Lock gave
// direct access.
HRESULT IDirectSoundBuffer::Unlock(void* ptr1, DWORD bytes1, void* ptr2, DWORD bytes2) {
    if (Dead(impl)) return DSERR_GENERIC;
    if (impl->primary) return DSERR_PRIOLEVELNEEDED;
    const BYTE* base = impl->data->bytes.get();
    std::size_t size = impl->data->size;
    auto inside = [&](const void* p, DWORD n) {
        // A null second pointer is accepted only with a length of 0, matching what Lock returns
        // when nothing wraps.
        if (!p) return n == 0;
        const BYTE* b = static_cast<const BYTE*>(p);
        return b >= base && std::size_t(b - base) + n <= size;
    };
    if (!ptr1 || !inside(ptr1, bytes1) || !inside(ptr2, bytes2)) return DSERR_INVALIDPARAM;
    return DS_OK;
}

HRESULT IDirectSoundBuffer::Restore() { return Dead(impl) ? DSERR_GENERIC : DS_OK; }

DWORD IDirectSoundBuffer::AddRef() { return ++impl->refs; }

// On the last reference the buffer leaves whichever list holds it, then gives up its voice and
// samples, then is freed. The device pointer must be used before impl is deleted.
DWORD IDirectSoundBuffer::Release() {
    if (--impl->refs > 0) return impl->refs;
    if (Dead(impl)) {
        auto& dead = Sound().deadBuffers;
        dead.erase(std::remove(dead.begin(), dead.end(), this), dead.end());
    } else {
        auto& list = impl->device->buffers;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        // Clearing this lets the next CreatePrimary make a new primary instead of returning a
        // deleted one.
        if (impl->device->primary == this) impl->device->primary = nullptr;
    }
    DropVoice(*impl);
    DeleteBuffer(this);
    return 0;
}

}  // namespace pf
