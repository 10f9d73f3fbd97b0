// The playback controls of a sound object's buffers, and the records of the
// volume, pan and frequency set on each.
#include <algorithm>

#include "el/sound/sound.h"
#include "el/sound/sound_internal.h"

namespace elSound {

namespace {

// DirectSound's units: hundredths of a decibel for volume and pan, hertz for frequency. Volume can
// only attenuate, so 0 is the loudest.
constexpr long VolumeMin = -10000, VolumeMax = 0, PanMax = 10000;
constexpr long FrequencyMin = 100, FrequencyMax = 100000;

// Callers test this before they touch SoundTable, so a bad slot or a missing sound device makes
// each control do nothing.
bool SlotOk(int slot) { return SoundAvailable && slot >= 0 && slot < SoundCount; }

// The buffer a play starts: the index, or the cursor's (which then moves on).
template <typename Action>
void Start(int slot, int index, Action action) {
    if (!SlotOk(slot)) return;
    SoundSlot& s = SoundTable[slot];
    // Taking turns lets a sound overlap itself: with three buffers, successive plays use 0, 1, 2
    // and 0 again. The cursor moves on even when its buffer is null.
    int b = index >= 0 ? index : s.Cursor;
    if (b >= 0 && b < SoundBuffersMax && s.Buffers[b]) action(s.Buffers[b]);
    if (index < 0) {
        s.Cursor += 1;
        if (s.Cursor == s.BufferCount) s.Cursor = 0;
    }
}

// Stop and pause: the index, or every buffer.
template <typename Action>
void EachPlaying(int slot, int index, Action action) {
    if (!SlotOk(slot)) return;
    SoundSlot& s = SoundTable[slot];
    // An index gives a range of one buffer; if it lies beyond SoundBuffersMax, the loop does not
    // run.
    int from = index >= 0 ? index : 0, to = index >= 0 ? index + 1 : UsedBuffers(s);
    for (int b = from; b < to && b < SoundBuffersMax; ++b)
        if (s.Buffers[b]) action(s.Buffers[b]);
}

// The value controls: the index, -2 the cursor's buffer, other negatives every
// buffer. The record changes even where no buffer is held.
template <typename Rule>
void EachValue(int slot, int index, Rule rule) {
    if (!SlotOk(slot)) return;
    SoundSlot& s = SoundTable[slot];
    // The cursor's buffer is the one the next play with a negative index will start, not the one
    // started last, so -2 prepares a sound before it is played.
    int from = index >= 0 ? index : index == -2 ? s.Cursor : 0;
    int to = index >= 0 || index == -2 ? from + 1 : UsedBuffers(s);
    for (int b = std::max(from, 0); b < to && b < SoundBuffersMax; ++b) rule(s, b);
}

void Volume(int slot, int index, long (*next)(long record, long value), long value) {
    EachValue(slot, index, [&](SoundSlot& s, int b) {
        // The clamped value is what gets recorded, so later steps count from the limit: -9900 with
        // a step of -5 gives -10000, and a step of 1 then gives -9900.
        s.Volume[b] = std::int32_t(std::clamp(next(s.Volume[b], value), VolumeMin, VolumeMax));
        if (s.Buffers[b]) s.Buffers[b]->SetVolume(s.Volume[b]);
    });
}

void Pan(int slot, int index, long (*next)(long record, long value), long value) {
    EachValue(slot, index, [&](SoundSlot& s, int b) {
        s.Pan[b] = std::int32_t(std::clamp(next(s.Pan[b], value), -PanMax, PanMax));
        if (s.Buffers[b]) s.Buffers[b]->SetPan(s.Pan[b]);
    });
}

// The rule also receives the slot, because two of the three frequency rules start from its
// BaseFrequency.
void Frequency(int slot, int index, long (*next)(const SoundSlot& s, long record, long value),
               long value, bool clamp) {
    EachValue(slot, index, [&](SoundSlot& s, int b) {
        long f = next(s, s.Frequency[b], value);
        // ResetFrequency passes clamp as false, so the base frequency is restored exactly as
        // stored.
        s.Frequency[b] = std::int32_t(clamp ? std::clamp(f, FrequencyMin, FrequencyMax) : f);
        if (s.Buffers[b]) s.Buffers[b]->SetFrequency(DWORD(s.Frequency[b]));
    });
}

// Steps and values come in hundreds of units: a volume step of -5 is -500, or 5 decibels quieter.
long Add(long record, long value) { return record + value * 100; }
long Put(long, long value) { return value * 100; }
// Takes the value in raw units, as PanLeft and PanRight need for the full 10000.
long Fixed(long, long value) { return value; }
long AddHz(const SoundSlot&, long record, long value) { return record + value * 100; }
// The value is a distance from the base, not a frequency: with a base of 22050, 10 gives 23050 and
// 0 gives the base itself.
long FromBase(const SoundSlot& s, long, long value) { return s.BaseFrequency + value * 100; }
long Base(const SoundSlot& s, long, long) { return s.BaseFrequency; }

}  // namespace

void Play(int slot, int index) {
    Start(slot, index, [](IDirectSoundBuffer* b) {
        // Play on a buffer that is already sounding would not restart it, so it is stopped and
        // rewound first.
        b->Stop();
        b->SetCurrentPosition(0);
        b->Play(0, 0, 0);
    });
}

void PlayLoop(int slot, int index) {
    Start(slot, index, [](IDirectSoundBuffer* b) {
        b->Stop();
        b->SetCurrentPosition(0);
        b->Play(0, 0, DSBPLAY_LOOPING);
    });
}

void Stop(int slot, int index) {
    EachPlaying(slot, index, [](IDirectSoundBuffer* b) {
        b->Stop();
        // DirectSound keeps the position when a buffer stops; without the rewind, a later Pause
        // call would resume in the middle.
        b->SetCurrentPosition(0);
    });
}

// Works as a toggle for each buffer on its own, going by its status at that moment.
void Pause(int slot, int index) {
    EachPlaying(slot, index, [](IDirectSoundBuffer* b) {
        // Starts at 0 so that a failed GetStatus counts as not playing.
        DWORD status = 0;
        b->GetStatus(&status);
        if (status & DSBSTATUS_PLAYING) b->Stop();
        else b->Play(0, 0, 0);  // resumes where it stopped, once
    });
}

void AddVolume(int slot, int step, int index) { Volume(slot, index, Add, step); }
// Useful values run from -100 to 0: -20 records -2000, and anything above 0 is clamped to 0.
void SetVolume(int slot, int value, int index) { Volume(slot, index, Put, value); }
void ResetVolume(int slot, int index) { Volume(slot, index, Fixed, 0); }
void AddPan(int slot, int step, int index) { Pan(slot, index, Add, step); }
void SetPan(int slot, int value, int index) { Pan(slot, index, Put, value); }
void CenterPan(int slot, int index) { Pan(slot, index, Fixed, 0); }
void PanLeft(int slot, int index) { Pan(slot, index, Fixed, -PanMax); }
void PanRight(int slot, int index) { Pan(slot, index, Fixed, PanMax); }
void AddFrequency(int slot, int step, int index) { Frequency(slot, index, AddHz, step, true); }
void SetFrequency(int slot, int value, int index) { Frequency(slot, index, FromBase, value, true); }
void ResetFrequency(int slot, int index) { Frequency(slot, index, Base, 0, false); }

}  // namespace elSound
