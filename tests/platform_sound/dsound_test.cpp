// The sound device: creation, primary and secondary buffers, locks, controls.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/dsound.h"
#include "platform/run.h"
#include "platform/testing.h"

namespace {

// A mono 16-bit frame takes 2 bytes, so the block align is 2 and the byte rate is twice the sample
// rate: 44100 for 22050.
WAVEFORMATEX Mono16(DWORD rate = 22050) {
    return WAVEFORMATEX{WAVE_FORMAT_PCM, 1, rate, rate * 2, 2, 16, 0};
}

// A buffer accepts changes of volume, pan and frequency just for the controls named in its flags;
// the default asks for all three. The format is passed by pointer and must be valid during the
// call. A failed creation is recorded and returns null.
IDirectSoundBuffer* MakeBuffer(IDirectSound* ds, DWORD bytes, WAVEFORMATEX* format,
                                   DWORD flags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY |
                                                     DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME) {
    DSBUFFERDESC d{};
    d.dwSize = sizeof d;
    d.dwFlags = flags;
    d.dwBufferBytes = bytes;
    d.lpwfxFormat = format;
    IDirectSoundBuffer* b = nullptr;
    EXPECT_EQ(ds->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
    return b;
}

TEST(SoundDevice, NoDeviceWhenAudioIsOff) {
    pf::Options options;
    options.audioNone = true;
    ASSERT_TRUE(pf::Start(options));
    // Starts as a non-null value that is never dereferenced, so the check below proves that the
    // failing call clears the pointer.
    IDirectSound* ds = reinterpret_cast<IDirectSound*>(1);
    EXPECT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DSERR_NODRIVER);
    EXPECT_EQ(ds, nullptr);
    pf::Shutdown();
}

TEST(SoundDevice, PrimaryBufferIsSharedAndHoldsNoData) {
    IDirectSound* ds = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    DSBUFFERDESC d{};
    d.dwSize = sizeof d;
    d.dwFlags = DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer *a = nullptr, *b = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&d, &a, nullptr), DS_OK);
    ASSERT_EQ(ds->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
    // Both calls give the same object, with a reference for each: the releases below return 1 and
    // then 0.
    EXPECT_EQ(a, b);
    void* p = nullptr;
    DWORD n = 0;
    // Writing to the primary buffer needs a higher cooperative level, which this test never sets.
    EXPECT_EQ(a->Lock(0, 4, &p, &n, nullptr, nullptr, 0), DSERR_PRIOLEVELNEEDED);
    // The primary buffer has no size of the caller's choosing, so a non-zero byte count is an
    // invalid parameter.
    d.dwBufferBytes = 100;
    IDirectSoundBuffer* bad = nullptr;
    EXPECT_EQ(ds->CreateSoundBuffer(&d, &bad, nullptr), DSERR_INVALIDPARAM);
    EXPECT_EQ(a->Release(), 1u);
    EXPECT_EQ(b->Release(), 0u);
    ds->Release();
    EXPECT_EQ(pf::LiveSoundBufferCount(), 0);
}

TEST(SoundDevice, LockWrapsAroundTheEnd) {
    IDirectSound* ds = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    WAVEFORMATEX f = Mono16();
    IDirectSoundBuffer* b = MakeBuffer(ds, 100, &f);
    void *p1 = nullptr, *p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    // A range that does not reach past the end comes back in one part, and the second pointer is
    // null.
    ASSERT_EQ(b->Lock(0, 100, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(n1, 100u);
    EXPECT_EQ(p2, nullptr);
    // Marks the whole buffer, so the wrapped lock below can prove that its second part is the same
    // memory.
    std::memset(p1, 0x5A, n1);
    ASSERT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    void* start = p1;

    // From offset 80 there are 20 bytes up to the end of the 100; the other 30 continue at the
    // start of the buffer.
    ASSERT_EQ(b->Lock(80, 50, &p1, &n1, &p2, &n2, 0), DS_OK);
    EXPECT_EQ(static_cast<unsigned char*>(p1) - static_cast<unsigned char*>(start), 80);
    EXPECT_EQ(n1, 20u);
    EXPECT_EQ(p2, start);
    EXPECT_EQ(n2, 30u);
    EXPECT_EQ(*static_cast<unsigned char*>(p2), 0x5A);
    EXPECT_EQ(b->Unlock(p1, n1, p2, n2), DS_OK);
    // More bytes than the buffer holds cannot have been locked.
    EXPECT_EQ(b->Unlock(p1, 500, nullptr, 0), DSERR_INVALIDPARAM);

    // Offsets run from 0 to 99, so one equal to the size is refused, and so is a length of 101
    // even from offset 0.
    EXPECT_EQ(b->Lock(100, 1, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Lock(0, 101, &p1, &n1, &p2, &n2, 0), DSERR_INVALIDPARAM);
    // With this flag the length argument is ignored: 0 still locks the full 100 bytes.
    ASSERT_EQ(b->Lock(0, 0, &p1, &n1, &p2, &n2, DSBLOCK_ENTIREBUFFER), DS_OK);
    EXPECT_EQ(n1, 100u);
    // The device goes before its buffer. The buffer object stays valid and answers calls with an
    // error, and its own reference still has to be released.
    ds->Release();
    EXPECT_EQ(b->Play(0, 0, 0), DSERR_GENERIC);  // the device is gone
    b->Release();
}

TEST(SoundDevice, PlayStateAndControls) {
    IDirectSound* ds = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    WAVEFORMATEX f = Mono16(11025);
    IDirectSoundBuffer* b = MakeBuffer(ds, 64, &f);
    // A value GetStatus would not give, so the zero below is known to have been written.
    DWORD status = 99;
    ASSERT_EQ(b->GetStatus(&status), DS_OK);
    EXPECT_EQ(status, 0u);
    b->Play(0, 0, DSBPLAY_LOOPING);
    b->GetStatus(&status);
    EXPECT_EQ(status, DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
    b->Stop();
    b->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(b->SetCurrentPosition(10), DS_OK);
    // Positions run from 0 to 63 in a 64-byte buffer. The refused call leaves the position at 10,
    // as read below.
    EXPECT_EQ(b->SetCurrentPosition(64), DSERR_INVALIDPARAM);
    DWORD play = 0;
    b->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 10u);

    EXPECT_EQ(b->SetVolume(-2500), DS_OK);
    // Volume is an attenuation from -10000 to 0, so 1 is just above the top. The other refused
    // values are also one step outside their range: pan runs from -10000 to 10000 and frequency
    // starts at 100.
    EXPECT_EQ(b->SetVolume(1), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetPan(10000), DS_OK);
    EXPECT_EQ(b->SetPan(-10001), DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetFrequency(44100), DS_OK);
    EXPECT_EQ(b->SetFrequency(99), DSERR_INVALIDPARAM);
    LONG volume = 0, pan = 0;
    DWORD frequency = 0;
    b->GetVolume(&volume);
    b->GetPan(&pan);
    b->GetFrequency(&frequency);
    // Read after the refused calls, so this also shows that a bad value leaves the earlier setting
    // alone.
    EXPECT_EQ(volume, -2500);
    EXPECT_EQ(pan, 10000);
    EXPECT_EQ(frequency, 44100u);
    // Goes back to the rate of the format the buffer was created with, 11025, not to the value set
    // before.
    b->SetFrequency(DSBFREQUENCY_ORIGINAL);
    b->GetFrequency(&frequency);
    EXPECT_EQ(frequency, 11025u);

    // A duplicate shares the data and starts with the same controls, stopped.
    b->Play(0, 0, 0);
    IDirectSoundBuffer* copy = nullptr;
    ASSERT_EQ(ds->DuplicateSoundBuffer(b, &copy), DS_OK);
    copy->GetVolume(&volume);
    EXPECT_EQ(volume, -2500);
    copy->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    void *p1 = nullptr, *q1 = nullptr;
    DWORD n1 = 0;
    b->Lock(0, 4, &p1, &n1, nullptr, nullptr, 0);
    copy->Lock(0, 4, &q1, &n1, nullptr, nullptr, 0);
    // Equal addresses show that both buffers use one block of sample memory.
    EXPECT_EQ(p1, q1);
    // A duplicate counts as a live buffer although it shares its data.
    EXPECT_EQ(pf::LiveSoundBufferCount(), 2);
    copy->Release();
    b->Release();
    EXPECT_EQ(pf::LiveSoundBufferCount(), 0);

    // Created without control flags, so even the valid volume 0 is refused.
    IDirectSoundBuffer* plain = MakeBuffer(ds, 16, &f, DSBCAPS_STATIC);
    EXPECT_EQ(plain->SetVolume(0), DSERR_CONTROLUNAVAIL);
    plain->Release();
    ds->Release();
}

TEST(SoundDevice, BadFormatsAreRefused) {
    IDirectSound* ds = nullptr;
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    // The block align must be channels times bytes per sample: the stereo 16-bit entry needs 4 and
    // states 2.
    WAVEFORMATEX formats[] = {
        {2, 1, 22050, 44100, 2, 16, 0},            // not PCM
        {WAVE_FORMAT_PCM, 3, 22050, 0, 6, 16, 0},  // three channels
        {WAVE_FORMAT_PCM, 1, 22050, 0, 1, 12, 0},  // 12 bits
        {WAVE_FORMAT_PCM, 1, 50, 100, 2, 16, 0},   // rate too low
        {WAVE_FORMAT_PCM, 2, 22050, 0, 2, 16, 0},  // block align wrong
    };
    for (WAVEFORMATEX& f : formats) {
        DSBUFFERDESC d{};
        d.dwSize = sizeof d;
        d.dwBufferBytes = 64;
        d.lpwfxFormat = &f;
        // Starts as null and must still be null after the refusal.
        IDirectSoundBuffer* b = nullptr;
        EXPECT_EQ(ds->CreateSoundBuffer(&d, &b, nullptr), DSERR_BADFORMAT);
        EXPECT_EQ(b, nullptr);
    }
    WAVEFORMATEX f = Mono16();
    DSBUFFERDESC d{};
    d.dwSize = sizeof d;
    // One whole frame of a good format, but less than the smallest buffer DirectSound allows. The
    // error is therefore the one for a bad parameter, not for a bad format.
    d.dwBufferBytes = 2;
    d.lpwfxFormat = &f;
    IDirectSoundBuffer* b = nullptr;
    EXPECT_EQ(ds->CreateSoundBuffer(&d, &b, nullptr), DSERR_INVALIDPARAM);
    ds->Release();
}

}  // namespace
