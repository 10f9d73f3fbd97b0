// The sound device: creation, primary and secondary buffers, locks, controls.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/dsound.h"
#include "platform/run.h"

namespace {

// Tests the sound interface by its result codes, pointers and reported state, without listening to
// output. A format from Mono16 goes into MakeBuffer, and the resulting buffer is locked, played or
// adjusted and then queried. Mono16 keeps its fields consistent: one 16-bit channel takes 2 bytes
// per sample, so 22050 Hz gives 44100 bytes per second. Later steps in a test often rely on values
// left by earlier ones, so calls can't be freely reordered.
pf::WAVEFORMATEX Mono16(pf::DWORD rate = 22050) {
    return pf::WAVEFORMATEX{pf::WAVE_FORMAT_PCM, 1, rate, rate * 2, 2, 16, 0};
}

// The default flags grant the frequency, pan and volume controls; a caller that passes its own
// flags gets only what it names. A failed creation is recorded and null is returned.
pf::IDirectSoundBuffer* MakeBuffer(pf::IDirectSound* ds, pf::DWORD bytes, pf::WAVEFORMATEX* format,
                                   pf::DWORD flags = pf::DSBCAPS_STATIC | pf::DSBCAPS_CTRLFREQUENCY |
                                                     pf::DSBCAPS_CTRLPAN | pf::DSBCAPS_CTRLVOLUME) {
    pf::DSBUFFERDESC d{};
    d.dwSize = sizeof d;
    d.dwFlags = flags;
    d.dwBufferBytes = bytes;
    d.lpwfxFormat = format;
    pf::IDirectSoundBuffer* b = nullptr;
    EXPECT_EQ(ds->CreateSoundBuffer(&d, &b, nullptr), pf::DS_OK);
    return b;
}

TEST(SoundDevice, NoDeviceWhenAudioIsOff) {
    pf::Options options;
    options.audioNone = true;
    ASSERT_TRUE(pf::Start(options));
    // The output starts as a non-null dummy, so the null check proves that the failing call
    // cleared it. It must never be dereferenced.
    pf::IDirectSound* ds = reinterpret_cast<pf::IDirectSound*>(1);
    EXPECT_EQ(pf::DirectSoundCreate(nullptr, &ds, nullptr), pf::DSERR_NODRIVER);
    EXPECT_EQ(ds, nullptr);
    pf::Shutdown();
}

TEST(SoundDevice, PrimaryBufferIsSharedAndHoldsNoData) {
    pf::IDirectSound* ds = nullptr;
    ASSERT_EQ(pf::DirectSoundCreate(nullptr, &ds, nullptr), pf::DS_OK);
    pf::DSBUFFERDESC d{};
    d.dwSize = sizeof d;
    d.dwFlags = pf::DSBCAPS_PRIMARYBUFFER;
    pf::IDirectSoundBuffer *a = nullptr, *b = nullptr;
    ASSERT_EQ(ds->CreateSoundBuffer(&d, &a, nullptr), pf::DS_OK);
    ASSERT_EQ(ds->CreateSoundBuffer(&d, &b, nullptr), pf::DS_OK);
    // Asking twice gives the same object with one more reference, which is why the releases below
    // return 1 and then 0.
    EXPECT_EQ(a, b);
    void* p = nullptr;
    pf::DWORD n = 0;
    EXPECT_EQ(a->Lock(0, 4, &p, &n, nullptr, nullptr, 0), pf::DSERR_PRIOLEVELNEEDED);
    // The size of a primary buffer isn't the caller's to choose, so a non-zero one is refused.
    d.dwBufferBytes = 100;
    pf::IDirectSoundBuffer* bad = nullptr;
    EXPECT_EQ(ds->CreateSoundBuffer(&d, &bad, nullptr), pf::DSERR_INVALIDPARAM);
    EXPECT_EQ(a->Release(), 1u);
    EXPECT_EQ(b->Release(), 0u);
    ds->Release();
    EXPECT_EQ(pf::LiveSoundBufferCount(), 0);
}

TEST(SoundDevice, LockWrapsAroundTheEnd) {
    pf::IDirectSound* ds = nullptr;
    ASSERT_EQ(pf::DirectSoundCreate(nullptr, &ds, nullptr), pf::DS_OK);
    pf::WAVEFORMATEX f = Mono16();
    pf::IDirectSoundBuffer* b = MakeBuffer(ds, 100, &f);
    void *p1 = nullptr, *p2 = nullptr;
    pf::DWORD n1 = 0, n2 = 0;
    // The range ends exactly at the buffer's end, so there is no second part and its pointer is
    // null.
    ASSERT_EQ(b->Lock(0, 100, &p1, &n1, &p2, &n2, 0), pf::DS_OK);
    EXPECT_EQ(n1, 100u);
    EXPECT_EQ(p2, nullptr);
    // The fill value is looked for again through the wrapped pointer of the next lock.
    std::memset(p1, 0x5A, n1);
    ASSERT_EQ(b->Unlock(p1, n1, p2, n2), pf::DS_OK);
    // Kept because the next lock overwrites p1.
    void* start = p1;

    // The range runs to 130, 30 bytes past the end. The first part gets the 20 bytes from 80 to 99
    // and the second the 30 bytes from the start.
    ASSERT_EQ(b->Lock(80, 50, &p1, &n1, &p2, &n2, 0), pf::DS_OK);
    EXPECT_EQ(static_cast<unsigned char*>(p1) - static_cast<unsigned char*>(start), 80);
    EXPECT_EQ(n1, 20u);
    EXPECT_EQ(p2, start);
    EXPECT_EQ(n2, 30u);
    EXPECT_EQ(*static_cast<unsigned char*>(p2), 0x5A);
    EXPECT_EQ(b->Unlock(p1, n1, p2, n2), pf::DS_OK);
    EXPECT_EQ(b->Unlock(p1, 500, nullptr, 0), pf::DSERR_INVALIDPARAM);

    // Offsets run from 0 to 99, so 100 is already outside, even for one byte. A length may reach
    // 100 but not 101.
    EXPECT_EQ(b->Lock(100, 1, &p1, &n1, &p2, &n2, 0), pf::DSERR_INVALIDPARAM);
    EXPECT_EQ(b->Lock(0, 101, &p1, &n1, &p2, &n2, 0), pf::DSERR_INVALIDPARAM);
    // The flag replaces the given length of 0 with the whole buffer.
    ASSERT_EQ(b->Lock(0, 0, &p1, &n1, &p2, &n2, pf::DSBLOCK_ENTIREBUFFER), pf::DS_OK);
    EXPECT_EQ(n1, 100u);
    // The device goes first here. The buffer object outlives it, answers with an error and still
    // needs its own release.
    ds->Release();
    EXPECT_EQ(b->Play(0, 0, 0), pf::DSERR_GENERIC);  // the device is gone
    b->Release();
}

TEST(SoundDevice, PlayStateAndControls) {
    pf::IDirectSound* ds = nullptr;
    ASSERT_EQ(pf::DirectSoundCreate(nullptr, &ds, nullptr), pf::DS_OK);
    pf::WAVEFORMATEX f = Mono16(11025);
    pf::IDirectSoundBuffer* b = MakeBuffer(ds, 64, &f);
    // A start value of 99 shows that the call really writes the zero.
    pf::DWORD status = 99;
    ASSERT_EQ(b->GetStatus(&status), pf::DS_OK);
    EXPECT_EQ(status, 0u);
    b->Play(0, 0, pf::DSBPLAY_LOOPING);
    b->GetStatus(&status);
    EXPECT_EQ(status, pf::DSBSTATUS_PLAYING | pf::DSBSTATUS_LOOPING);
    b->Stop();
    b->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(b->SetCurrentPosition(10), pf::DS_OK);
    // Valid positions in 64 bytes are 0 to 63. The refused call leaves the position at 10, as the
    // read below shows.
    EXPECT_EQ(b->SetCurrentPosition(64), pf::DSERR_INVALIDPARAM);
    pf::DWORD play = 0;
    b->GetCurrentPosition(&play, nullptr);
    EXPECT_EQ(play, 10u);

    // Volume is an attenuation in hundredths of a decibel: -2500 is 25 dB down, and nothing above
    // 0 is allowed. Each accepted value here is followed by a refused one, and the reads below
    // must still find the accepted value.
    EXPECT_EQ(b->SetVolume(-2500), pf::DS_OK);
    EXPECT_EQ(b->SetVolume(1), pf::DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetPan(10000), pf::DS_OK);
    EXPECT_EQ(b->SetPan(-10001), pf::DSERR_INVALIDPARAM);
    EXPECT_EQ(b->SetFrequency(44100), pf::DS_OK);
    EXPECT_EQ(b->SetFrequency(99), pf::DSERR_INVALIDPARAM);
    pf::LONG volume = 0, pan = 0;
    pf::DWORD frequency = 0;
    b->GetVolume(&volume);
    b->GetPan(&pan);
    b->GetFrequency(&frequency);
    EXPECT_EQ(volume, -2500);
    EXPECT_EQ(pan, 10000);
    EXPECT_EQ(frequency, 44100u);
    // This constant returns to the rate of the buffer's format, 11025, not to the last rate set.
    b->SetFrequency(pf::DSBFREQUENCY_ORIGINAL);
    b->GetFrequency(&frequency);
    EXPECT_EQ(frequency, 11025u);

    // A duplicate shares the data and starts with the same controls, stopped.
    b->Play(0, 0, 0);
    // The source is playing at this point, so the copy's zero status shows that the play state
    // isn't inherited.
    pf::IDirectSoundBuffer* copy = nullptr;
    ASSERT_EQ(ds->DuplicateSoundBuffer(b, &copy), pf::DS_OK);
    copy->GetVolume(&volume);
    EXPECT_EQ(volume, -2500);
    copy->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    void *p1 = nullptr, *q1 = nullptr;
    pf::DWORD n1 = 0;
    b->Lock(0, 4, &p1, &n1, nullptr, nullptr, 0);
    copy->Lock(0, 4, &q1, &n1, nullptr, nullptr, 0);
    // Equal addresses prove the shared memory. Both buffers can be locked at once, yet each counts
    // as a live buffer of its own.
    EXPECT_EQ(p1, q1);
    EXPECT_EQ(pf::LiveSoundBufferCount(), 2);
    copy->Release();
    b->Release();
    EXPECT_EQ(pf::LiveSoundBufferCount(), 0);

    // Created without control flags. The volume of 0 is in range, so the refusal comes from the
    // missing control.
    pf::IDirectSoundBuffer* plain = MakeBuffer(ds, 16, &f, pf::DSBCAPS_STATIC);
    EXPECT_EQ(plain->SetVolume(0), pf::DSERR_CONTROLUNAVAIL);
    plain->Release();
    ds->Release();
}

TEST(SoundDevice, BadFormatsAreRefused) {
    pf::IDirectSound* ds = nullptr;
    ASSERT_EQ(pf::DirectSoundCreate(nullptr, &ds, nullptr), pf::DS_OK);
    // The three-channel row has a block align of 6 that matches its channels. In the last row two
    // 16-bit channels need 2 * 2 = 4 bytes per block, not 2.
    pf::WAVEFORMATEX formats[] = {
        {2, 1, 22050, 44100, 2, 16, 0},            // not PCM
        {pf::WAVE_FORMAT_PCM, 3, 22050, 0, 6, 16, 0},  // three channels
        {pf::WAVE_FORMAT_PCM, 1, 22050, 0, 1, 12, 0},  // 12 bits
        {pf::WAVE_FORMAT_PCM, 1, 50, 100, 2, 16, 0},   // rate too low
        {pf::WAVE_FORMAT_PCM, 2, 22050, 0, 2, 16, 0},  // block align wrong
    };
    for (pf::WAVEFORMATEX& f : formats) {
        pf::DSBUFFERDESC d{};
        d.dwSize = sizeof d;
        // The play state test creates a buffer of this size, so the error here points to the
        // format.
        d.dwBufferBytes = 64;
        d.lpwfxFormat = &f;
        pf::IDirectSoundBuffer* b = nullptr;
        EXPECT_EQ(ds->CreateSoundBuffer(&d, &b, nullptr), pf::DSERR_BADFORMAT);
        EXPECT_EQ(b, nullptr);
    }
    pf::WAVEFORMATEX f = Mono16();
    pf::DSBUFFERDESC d{};
    d.dwSize = sizeof d;
    // The format is valid this time; 2 bytes hold a single sample, which is too small for a buffer
    // and gives a different error.
    d.dwBufferBytes = 2;
    d.lpwfxFormat = &f;
    pf::IDirectSoundBuffer* b = nullptr;
    EXPECT_EQ(ds->CreateSoundBuffer(&d, &b, nullptr), pf::DSERR_INVALIDPARAM);
    ds->Release();
}

}  // namespace
